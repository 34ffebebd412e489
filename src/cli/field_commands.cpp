/*
 * Moves configurations between their file form and editable text: TOML, single keys and channel
 * plan CSV. Commands that edit load the file into a LoadedConfig, change its decoded fields in
 * memory and call WriteEdited only once the whole input has been accepted, so a refused value
 * leaves the file as it was. Import instead builds a new image from the TOML text and the factory
 * image. Messages go to streams.err and results to streams.out or the chosen output.
 */
#include "cli/field_commands.h"

#include <iostream>
#include <iterator>
#include <ostream>

#include "config/consistency_checks.h"
#include "cli/config_loading.h"
#include "cli/shipped_data.h"
#include "fields/channel_plan_csv.h"
#include "fields/config_toml.h"
#include "fields/field_catalogue.h"
#include "config/configuration.h"
#include "image/config_file.h"
#include "platform/files/atomic_file.h"
#include "platform/text/cp437.h"
#include "platform/files/regular_file.h"

namespace px3::cli {
namespace {

// A text px3 reads whole (a TOML configuration, a channel plan): far larger
// than any of them, small enough to hold.
constexpr std::size_t kMaxTextBytes = 4 * 1024 * 1024;

// Appends what it reads to `text`, so callers pass an empty string. The limit is inclusive:
// 4194304 bytes are accepted, 4194305 are refused.
bool ReadText(const std::string& name, std::string& text, CommandStreams streams) {
  std::string reason;
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (text.size() <= kMaxTextBytes) return true;
    reason = "plus de 4 Mo";
  } else if (OpenedFile opened = OpenRegularFileForReading(name, kMaxTextBytes); opened.ok()) {
    // The callback answers false once the text passes the limit. An error of 0 therefore does not
    // prove that the text is whole, and the size is tested again below.
    const int error = ReadChunks(opened.file, [&](std::string_view chunk) {
      text.append(chunk);
      return text.size() <= kMaxTextBytes;
    });
    if (error == 0 && text.size() <= kMaxTextBytes) return true;
    // A system error takes precedence over the size as the reason given.
    reason = error != 0 ? SystemErrorText(error) : "plus de 4 Mo";
  } else {
    reason = opened.Reason();
  }
  streams.err << "px3 : fichier illisible " << name << " : " << reason << "\n";
  return false;
}

bool WriteOutput(const Output& out, const std::string& bytes, CommandStreams streams) {
  if (!out || *out == "-") {
    streams.out << bytes << std::flush;
    // The stream's state after the flush decides the result, so a failed write to standard output
    // is reported to the caller.
    return static_cast<bool>(streams.out);
  }
  const FileWriteResult written = WriteFileAtomically(*out, bytes);
  if (written.ok()) return true;
  streams.err << "px3 : écriture impossible de " << *out << " : " << written.reason << "\n";
  return false;
}

bool ReadImage(const std::filesystem::path& file, EepromImage& image, CommandStreams streams) {
  const ConfigReadResult read = ReadConfigFile(file, image);
  if (read.ok()) return true;
  streams.err << "px3 : fichier illisible " << file.string() << " : " << read.Describe() << "\n";
  return false;
}

// Converts first, then strips blanks from both ends; a line made only of blanks becomes empty.
// Tabs and other white space stay.
std::string Trimmed(std::string_view cp437) {
  std::string text = Cp437ToUtf8(cp437);
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The checks that now fail (those `keep` selects), on the message stream.
void SayFailedChecks(const RadioConfig& config, bool (*keep)(int), CommandStreams streams) {
  for (const CheckFailure& failure : FailedChecks(config)) {
    // A null `keep` selects all the checks.
    if (keep != nullptr && !keep(failure.number)) continue;
    streams.err << "px3 : contrôle " << failure.number << " non passé : " << Trimmed(failure.line1);
    if (!failure.line2.empty()) streams.err << " " << Trimmed(failure.line2);
    streams.err << "\n";
  }
}

// Writes an edited configuration to OUT (FILE itself without -o, "-" for
// standard output), then says which of the checks `which` keeps (all for
// null) the configuration the screens would now decode fails.
int WriteEdited(LoadedConfig& loaded, const std::filesystem::path& file, const Output& out,
                bool (*which)(int), CommandStreams streams) {
  // The edits live in loaded.config until here. Encoding them with the image they came from gives
  // the bytes to write.
  loaded.image = Configuration(loaded.image, loaded.config).Encoded();
  const std::filesystem::path target = out ? std::filesystem::path(*out) : file;
  if (out && *out == "-") {
    streams.out << FormatConfigText(loaded.image) << std::flush;
  } else if (const FileWriteResult written = WriteConfigFile(target, loaded.image); !written.ok()) {
    streams.err << "px3 : écriture impossible de " << target.string() << " : " << written.reason
                << "\n";
    return kUnreadable;
  }
  // The image is decoded afresh, so the checks judge what was written rather than the fields as
  // they were set. Their failures are messages only: the command still succeeds.
  SayFailedChecks(Configuration(loaded.image).config(), which, streams);
  return kSuccess;
}

}  // namespace

std::optional<EepromImage> ShippedFactoryImage(CommandStreams streams) {
  const auto data = ShippedDataDirectory(RunningProgramPath());
  EepromImage image{};
  // Without a data directory the && stops before the dereference. A missing directory and an
  // unreadable file both end in the message below.
  if (data && ReadConfigFile(*data / "PROGDEF.PX3", image).ok()) return image;
  streams.err << "px3 : configuration d'usine livrée introuvable (PROGDEF.PX3) ; réinstallez px3\n";
  return std::nullopt;
}

int ExportCommand(const std::filesystem::path& file, const EepromImage& factory, const Output& out,
                  CommandStreams streams) {
  EepromImage image{};
  if (!ReadImage(file, image, streams)) return kUnreadable;
  // The factory image goes to ExportText with the file's own, as ImportText needs it for the way
  // back.
  return WriteOutput(out, fields::ExportText(image, factory), streams) ? kSuccess : kUnreadable;
}

int ImportCommand(const std::string& text, const EepromImage& factory, const Output& out,
                  CommandStreams streams) {
  std::string toml;
  if (!ReadText(text, toml, streams)) return kUnreadable;
  const fields::ImportResult result = fields::ImportText(toml, factory);
  // No image means that the text was refused; `problem` then says why, and returning here keeps
  // the output untouched.
  if (!result.image) {
    streams.err << "px3 import : " << text << " : " << result.problem.Describe()
                << " ; rien n'est écrit\n";
    return kUnreadable;
  }
  // Goes through WriteOutput, so without -o the new configuration is printed on standard output.
  // SetCommand differs: it then writes back to its input file.
  return WriteOutput(out, FormatConfigText(*result.image), streams) ? kSuccess : kUnreadable;
}

int GetCommand(const std::filesystem::path& file, const std::vector<std::string>& keys,
               CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  std::vector<const fields::Field*> chosen;
  // The pointers are used after this loop, so Catalogue() must give fields that outlive it.
  if (keys.empty())
    for (const fields::Field& f : fields::Catalogue()) chosen.push_back(&f);
  for (const std::string& key : keys) {
    // A key may select several fields. An unknown one ends the command before any value is
    // printed, even if earlier keys were good.
    const auto under = fields::FieldsUnder(key);
    if (under.empty()) {
      streams.err << "px3 get : clé inconnue « " << key << " »\n";
      return kUnreadable;
    }
    // Fields keep the order of the keys, and nothing removes duplicates: a key given twice is
    // printed twice.
    chosen.insert(chosen.end(), under.begin(), under.end());
  }
  // One key named in full: its value alone, for a script.
  if (keys.size() == 1 && chosen.size() == 1 && chosen[0]->key == keys[0]) {
    // The comparison with the full key matters: a broader key that happens to select one field
    // gets the "key = value" form below.
    streams.out << fields::PlainText(chosen[0]->get(loaded.config)) << "\n";
    return kSuccess;
  }
  for (const fields::Field* f : chosen)
    streams.out << f->key << " = " << fields::PlainText(f->get(loaded.config)) << "\n";
  return kSuccess;
}

int SetCommand(const std::filesystem::path& file, const std::vector<std::string>& assignments,
               const Output& out, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  for (const std::string& assignment : assignments) {
    // The first equals sign splits the assignment, so "a=b=c" gives key "a" and value "b=c".
    const std::size_t equals = assignment.find('=');
    // Without an equals sign `equals` is npos and substr returns the whole text, which the message
    // then names.
    const std::string key = assignment.substr(0, equals);
    const fields::Field* field = fields::FindField(key);
    std::string problem;
    // This test must stay first: with npos, equals + 1 would wrap to 0 and the whole text would be
    // parsed as the value.
    if (equals == std::string::npos) {
      problem = "CLE=VALEUR attendu";
    } else if (field == nullptr) {
      problem = "clé inconnue";
    } else if (const auto value = fields::ParsePlainText(assignment.substr(equals + 1))) {
      // set returns its objection as text, and an empty string means that the value was taken.
      problem = field->set(loaded.config, *value);
    } else {
      problem = "valeur mal formée";
    }
    // Earlier assignments have changed only `loaded`, so leaving here drops them all.
    if (!problem.empty()) {
      streams.err << "px3 set : " << key << " : " << problem << " ; rien n'est écrit\n";
      return kUnreadable;
    }
  }
  return WriteEdited(loaded, file, out, nullptr, streams);
}

int ChannelsExportCommand(const std::filesystem::path& file, const Output& out,
                          CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  return WriteOutput(out, fields::ChannelPlanCsv(loaded.config), streams) ? kSuccess : kUnreadable;
}

int ChannelsImportCommand(const std::filesystem::path& file, const std::string& plan,
                          const Output& out, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  std::string csv;
  if (!ReadText(plan, csv, streams)) return kUnreadable;
  // A problem ends the command before WriteEdited, so whatever the plan had already changed in
  // memory is dropped.
  if (const auto problem = fields::ApplyChannelPlanCsv(csv, loaded.config)) {
    streams.err << "px3 channels import : " << plan << " : " << problem->Describe()
                << " ; rien n'est écrit\n";
    return kUnreadable;
  }
  // Only failures of channel checks are reported, as the plan edits channels; SetCommand passes
  // null to hear of all of them.
  return WriteEdited(loaded, file, out, IsChannelCheck, streams);
}

}  // namespace px3::cli
