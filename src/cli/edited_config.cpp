/*
 * Reads text arguments, writes results and saves edited configurations for the commands, reporting
 * failures through Say. WriteEdited is the last step of an edit: it encodes the fields into the
 * image, writes it, then decodes that image again to run the checks. A failed check is only
 * reported, after the write, and does not change the exit code.
 */
#include "cli/edited_config.h"

#include <iostream>
#include <ostream>

#include "cli/failure.h"
#include "config/consistency_checks.h"
#include "config/configuration.h"
#include "image/config_file.h"
#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"
#include "platform/text/cp437.h"

namespace px3::cli {
namespace {

// The checks that now fail (those `keep` selects), on the message stream.
void SayFailedChecks(const RadioConfig& config, bool (*keep)(int), CommandStreams streams) {
  for (const CheckFailure& failure : FailedChecks(config)) {
    // A null `keep` lets every failure through.
    if (keep != nullptr && !keep(failure.number)) continue;
    std::string text = TrimmedUtf8(Cp437Text(failure.line1));
    if (!failure.line2.empty()) text += " " + TrimmedUtf8(Cp437Text(failure.line2));
    Say(streams.err,
        {.what = "contrôle " + std::to_string(failure.number) + " non passé", .reason = text});
  }
}

}  // namespace

bool ReadTextArgument(const std::string& name, std::string& text, CommandStreams streams) {
  // "-" reads streams.in when the caller supplied one, and falls back to std::cin otherwise.
  const WholeFile read = name == "-" ? ReadWholeStream(streams.in ? *streams.in : std::cin)
                                     : ReadWholeRegularFile(name);
  if (read.bytes) {
    text = *read.bytes;
    return true;
  }
  Say(streams.err, {.what = "fichier illisible", .where = name, .reason = read.reason});
  return false;
}

bool WriteOutput(const Output& out, const std::string& bytes, CommandStreams streams) {
  if (!out || *out == "-") {
    streams.out << bytes << std::flush;
    return static_cast<bool>(streams.out);
  }
  const FileWriteResult written = WriteFileAtomically(*out, bytes);
  // `written` carries the reason for the message, so it is kept rather than reduced to a boolean.
  if (written.ok()) return true;
  Say(streams.err, {.what = "écriture impossible de", .where = *out, .reason = written.reason});
  return false;
}

int WriteEdited(LoadedConfig& loaded, const std::filesystem::path& file, const Output& out,
                bool (*which)(int), CommandStreams streams) {
  // The previous image goes in with the edited fields, and the result replaces it in `loaded`, so
  // the caller's copy changes too.
  loaded.image = Configuration(loaded.image, loaded.config).Encoded();
  const std::filesystem::path target = out ? std::filesystem::path(*out) : file;
  if (out && *out == "-") {
    streams.out << FormatConfigText(loaded.image) << std::flush;
  } else if (const FileWriteResult written = WriteConfigFile(target, loaded.image); !written.ok()) {
    Say(streams.err,
        {.what = "écriture impossible de", .where = target.string(), .reason = written.reason});
    return kUnreadable;
  }
  SayFailedChecks(Configuration(loaded.image).config(), which, streams);
  return kSuccess;
}

}  // namespace px3::cli
