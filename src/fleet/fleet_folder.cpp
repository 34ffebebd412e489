/*
 * Writes a prepared fleet to a folder and reads it back: one .PX3 file a set, and a plan.toml that
 * lists them with their digests. WriteFleet builds everything in a locked neighbouring ".tmp"
 * folder, streaming the sets as they come, and renames it into place at the end, so the target
 * name does not show a half-written fleet. ReadFleet takes plan.toml through a fast line reader
 * or, failing that, toml++, and accepts it when its digest matches what was read. The set files
 * themselves are checked apart, by ReadSetImage or CheckSetFiles.
 */
#include "fleet/fleet_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <thread>

#include <toml++/toml.h>

#include "fields/toml_text.h"
#include "fleet/set_recognition.h"
#include "image/config_file.h"
#include "journal/journal.h"
#include "journal/sha256.h"
#include "platform/files/regular_file.h"
#include "platform/text/error_text.h"

namespace px3::fleet {
namespace {

namespace fs = std::filesystem;

// Left in the folder being written, and locked while it is: a folder that
// holds it unlocked is what a killed preparation left.
constexpr std::string_view kPreparingMark = ".px3-preparation";
// The sets' entries of plan.toml while they are written.
constexpr std::string_view kEntriesName = ".plan-postes";

// A set's file: far larger than any; a plan of a very large fleet (some
// 190 bytes a set), small enough to hold.
constexpr std::size_t kMaxSetFileBytes = 64 * 1024;
constexpr std::size_t kMaxPlanBytes = 64 * 1024 * 1024;

// toml++ does the quoting, so a path with a quote or a backslash stays valid TOML. A text it
// cannot write as a plain literal string takes another form, which ReadPlanAsWritten leaves to the
// toml++ reader.
std::string Quoted(const std::string& text) {
  std::ostringstream out;
  out << toml::value<std::string>(text);
  return out.str();
}

// The digest of plan.toml, over what it says one line a fact: each set in
// order, then the fleet's own facts and the number of sets.
class PlanDigester {
 public:
  // Hashed as it comes, so a large fleet is digested without being held. WriteFleet and PlanDigest
  // both go through here: changing a byte of this form makes ReadFleet refuse the fleets already
  // prepared.
  void Add(const FleetSet& set) {
    ++sets_;
    sha_.Add(set.serial + " " + set.file + " " + set.sha256 + " " + set.contents + " " +
             std::to_string(set.line) + "\n");
  }
  // To be called once, after the last set: it adds its own lines to the running hash, so a second
  // call would give another digest. The folder's path is left out, which lets a fleet be moved or
  // renamed and still match.
  std::string Hex(const Fleet& fleet) {
    std::string columns;
    for (const std::string& key : fleet.columns) columns += " " + key;
    sha_.Add("px3 lot\nmodele " + fleet.templateFile + "\nmodele_sha256 " + fleet.templateSha256 +
             "\nplan " + fleet.planFile + "\nplan_sha256 " + fleet.planSha256 + "\ncolonnes" +
             columns + "\npartage " + (fleet.shared ? "1" : "0") + "\nbail " +
             std::to_string(fleet.leaseSeconds) + "\npostes " + std::to_string(sets_) + "\n");
    return sha_.Hex();
  }
  std::size_t sets() const { return sets_; }

 private:
  journal::Sha256 sha_;
  std::size_t sets_ = 0;
};

// The keys of the table's columns as a TOML array of literal strings.
std::string ColumnsLine(const std::vector<std::string>& keys) {
  std::string line = "colonnes = [";
  for (std::size_t i = 0; i < keys.size(); ++i) line += (i ? ", " : "") + Quoted(keys[i]);
  return line + "]\n";
}

// The values go between quotes without escaping, so the serial number must hold no quote or line
// break. The form is the one ReadPlanAsWritten recognises line by line; another spacing would send
// each opening through the slower reader.
std::string Entry(const FleetSet& set) {
  return "\n[[poste]]\nserie = '" + set.serial + "'\nfichier = '" + set.file + "'\nsha256 = '" +
         set.sha256 + "'\ncontenu = '" + set.contents + "'\nligne = " + std::to_string(set.line) +
         "\n";
}

// Writes a new file of the folder being prepared; the folder's syncing at
// the end puts it on the disk. Empty, or why not (French).
std::string WriteNew(const fs::path& path, std::string_view bytes) {
  // O_EXCL refuses a name that is already there, so a serial number given twice fails here instead
  // of overwriting the first set's file.
  const FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!file.valid()) return SystemErrorText(errno);
  // write may take just part of the bytes, or be interrupted by a signal before taking any; the
  // loop goes on with what is left. A return of 0 is reported as EIO, so the loop cannot spin.
  while (!bytes.empty()) {
    const ssize_t n = write(file.get(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return SystemErrorText(n < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// The folder being prepared, held under its mark's lock; removed with what
// it holds unless Keep was called.
class PreparingFolder {
 public:
  explicit PreparingFolder(fs::path path) : path_(std::move(path)) {}
  ~PreparingFolder() {
    // made_ is set only after this object's own mkdir, so a folder that belongs to another
    // preparation is not removed here.
    if (made_ && !kept_) {
      std::error_code ignored;
      fs::remove_all(path_, ignored);
    }
  }
  PreparingFolder(const PreparingFolder&) = delete;
  PreparingFolder& operator=(const PreparingFolder&) = delete;

  // Makes the folder; what a killed preparation left there is removed
  // first (`cleared` then names it). Empty, or why not (French).
  std::string Make(std::string& cleared) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(path_, error))) {
      // Anything under this name, even a dangling link, must first prove to be an abandoned
      // preparation.
      if (std::string why = ClearLeftover(); !why.empty()) return why;
      cleared = path_.string();
    }
    if (!path_.parent_path().empty()) fs::create_directories(path_.parent_path(), error);
    // mkdir rather than create_directories, because it fails when the folder exists: of two
    // preparations starting together, one gets the folder and the other an error.
    if (mkdir(path_.c_str(), 0755) != 0)
      return "dossier impossible à créer " + path_.string() + " : " + SystemErrorText(errno);
    // Set before the mark is made, so that a failure with the mark still has the folder removed.
    made_ = true;
    mark_ = FileDescriptor(open((path_ / kPreparingMark).c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    // The lock lasts as long as mark_ stays open. The kernel drops it when the process dies, which
    // is how ClearLeftover tells a killed preparation from a running one.
    if (!mark_.valid() || flock(mark_.get(), LOCK_EX | LOCK_NB) != 0)
      return "écriture impossible dans " + path_.string() + " : " + SystemErrorText(errno);
    return {};
  }

  // On the disk, then renamed to `target` (absent, or an empty folder).
  std::string MoveTo(const fs::path& target) {
    // syncfs flushes the whole file system that holds the mark, which covers the set files and
    // plan.toml without an fsync for each. It must come before the rename, or a power cut could
    // leave the final name on incomplete files.
    if (syncfs(mark_.get()) != 0)
      return "écriture impossible dans " + path_.string() + " : " + SystemErrorText(errno);
    // rename replaces an empty folder but refuses one that holds something, so a target filled
    // since TargetProblem looked at it is not lost.
    if (rename(path_.c_str(), target.c_str()) != 0) {
      // Saved at once, since building the message could change errno.
      const int error = errno;
      if (error == ENOTEMPTY || error == EEXIST)
        return target.string() + " n'est pas vide : choisissez un dossier neuf ou videz-le";
      return "impossible de renommer " + path_.string() + " en " + target.string() + " : " +
             SystemErrorText(error);
    }
    // From here the folder lives under its final name, and the destructor has nothing left to
    // remove.
    kept_ = true;
    std::error_code ignored;
    // The mark goes after the rename, so that up to then a killed preparation can still be
    // recognised. One that stays behind does not hinder ReadFleet, which does not look at it.
    fs::remove(target / kPreparingMark, ignored);
    // The rename is an entry of the parent folder, so that folder is synced as well; a bare name
    // such as "lot" has "." for parent. A failure here is not reported: the fleet is already in
    // place.
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (const FileDescriptor dir(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        dir.valid())
      fsync(dir.get());
    return {};
  }

  const fs::path& path() const { return path_; }

 private:
  std::string ClearLeftover() {
    // A folder without the mark is not px3's to delete, so it is refused and left alone.
    // O_NOFOLLOW keeps a link from passing for the mark.
    const FileDescriptor mark(open((path_ / kPreparingMark).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!mark.valid())
      return path_.string() + " existe et n'est pas un dossier de préparation de px3 : "
                              "retirez-le ou choisissez un autre dossier";
    // The lock is then held through the removal, so another preparation cannot clear the same
    // leftover at the same time.
    if (flock(mark.get(), LOCK_EX | LOCK_NB) != 0)
      return "une autre préparation écrit déjà ce lot (" + path_.string() + ")";
    std::error_code error;
    fs::remove_all(path_, error);
    if (error)
      return "dossier d'une préparation interrompue impossible à retirer " + path_.string() +
             " : " + SystemErrorText(error.value());
    return {};
  }

  fs::path path_;
  FileDescriptor mark_;
  bool made_ = false;
  bool kept_ = false;
};

// Whether `target` may receive the fleet: absent, or an empty folder.
std::string TargetProblem(const fs::path& target) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(target, error);
  if (!fs::exists(status)) return {};
  if (!fs::is_directory(status)) return target.string() + " existe et n'est pas un dossier";
  // Tested before the emptiness, so that a folder holding a fleet gets the more precise message.
  if (fs::exists(target / kPlanFileName, error))
    return target.string() + " tient déjà un lot (plan.toml) ; choisissez un autre dossier";
  if (!fs::is_empty(target, error))
    return target.string() + " n'est pas vide : choisissez un dossier neuf ou videz-le";
  return {};
}

// 64 lower-case hexadecimal digits, as journal::Sha256Hex writes them.
bool IsSha256Hex(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::optional<std::string> ReadWhole(const fs::path& path, std::size_t limit,
                                     std::string& problem) {
  WholeFile read = ReadWholeRegularFile(path, limit);
  if (!read.bytes) problem = std::move(read.reason);
  return std::move(read.bytes);
}

}  // namespace

const FleetSet* Fleet::Find(std::string_view serial) const {
  // The index is a shortcut that can fall behind the sets. A hit is checked against the set it
  // points to, and a stale one falls through to the plain search. A serial absent from the index
  // is taken as absent from the fleet, so Index must be called again after sets are added or
  // renamed.
  if (serialIndex && serialIndex->size() <= sets.size()) {
    const auto at = serialIndex->find(std::string(serial));
    if (at == serialIndex->end()) return nullptr;
    if (at->second < sets.size() && sets[at->second].serial == serial) return &sets[at->second];
  }
  for (const FleetSet& set : sets)
    if (set.serial == serial) return &set;
  return nullptr;
}

void Fleet::Index() {
  auto index = std::make_shared<std::unordered_map<std::string, std::size_t>>();
  index->reserve(sets.size());
  // emplace keeps the first of two equal serials, which leaves the index smaller than the sets;
  // ReadFleet relies on this to find duplicates.
  for (std::size_t i = 0; i < sets.size(); ++i) index->emplace(sets[i].serial, i);
  // A new map replaces the pointer instead of changing the old map, which copies of this fleet may
  // still share.
  serialIndex = std::move(index);
}

// Depends on the serial numbers, the file digests and their order. The same sets prepared with
// another template path, sharing or lease keep the same identifier.
std::string Fleet::Id() const {
  std::string described;
  for (const FleetSet& set : sets) described += set.serial + " " + set.sha256 + "\n";
  return journal::Sha256Hex(described);
}

// Must feed the digester as WriteFleet does, sets first in their order and the fleet's facts last,
// or no fleet would match its own plan.
std::string PlanDigest(const Fleet& fleet) {
  PlanDigester digest;
  for (const FleetSet& set : fleet.sets) digest.Add(set);
  return digest.Hex(fleet);
}

// Placed beside the target, because rename works within one file system. A trailing slash leaves
// the path without a file name: "lots/mars/" takes "mars" and "lots" from its parent path and
// gives "lots/mars.tmp", the same as "lots/mars".
fs::path PreparingFolderOf(const fs::path& folder) {
  const fs::path clean = folder.lexically_normal();
  const fs::path name = clean.has_filename() ? clean.filename() : clean.parent_path().filename();
  const fs::path parent = clean.has_filename() ? clean.parent_path() : clean.parent_path().parent_path();
  return parent / (name.string() + ".tmp");
}

FleetWrite WriteFleet(const fs::path& folder, const EachSet& each,
                      const fs::path& templateFile, const std::string& templateBytes,
                      const fs::path& planFile, const std::string& planBytes,
                      const FleetWriteOptions& options) {
  FleetWrite result;
  if (std::string problem = TargetProblem(folder); !problem.empty()) return {.problem = problem};
  // From here each return before MoveTo succeeds leaves the cleaning to this object's destructor.
  PreparingFolder preparing(PreparingFolderOf(folder));
  if (std::string problem = preparing.Make(result.cleared); !problem.empty()) {
    result.problem = std::move(problem);
    return result;
  }
  // The folder is the final one, not the temporary one. The lease is 0 for an unshared fleet
  // because plan.toml then has no "bail" line, and the digest computed on reading has to come out
  // the same.
  Fleet fleet{.folder = folder,
              .templateFile = templateFile.string(),
              .templateSha256 = journal::Sha256Hex(templateBytes),
              .planFile = planFile.string(),
              .planSha256 = journal::Sha256Hex(planBytes),
              .sets = {},
              .columns = {},
              .shared = options.shared,
              .leaseSeconds = options.shared ? options.leaseSeconds : 0,
              .serialIndex = {}};
  // The sets' entries go to a file of their own as the sets come; plan.toml
  // is made of them at the end, once the table's columns are known.
  PlanDigester digest;
  const fs::path entriesPath = preparing.path() / kEntriesName;
  std::ofstream entries(entriesPath, std::ios::binary | std::ios::trunc);
  // The caller's function hands over the sets one by one and returns the table's columns at the
  // end; a false from this lambda tells it to stop.
  const std::optional<std::vector<std::string>> columns = each([&](const PreparedSet& set) {
    // Once a write has failed or a stop was asked, further sets are refused even if the caller
    // goes on, so the first problem is the one reported.
    if (!result.problem.empty() || result.stopSignal != 0) return false;
    if ((result.stopSignal = options.stopSignal()) != 0) return false;
    const std::string name = set.serial + ".PX3";
    const std::string text = FormatConfigText(set.image);
    if (std::string why = WriteNew(preparing.path() / name, text); !why.empty()) {
      result.problem = "écriture impossible de " + (folder / name).string() + " : " + why;
      return false;
    }
    // The digest is that of the text just written, so CheckSetFiles can compare a file's bytes
    // without parsing them.
    const FleetSet written{.serial = set.serial,
                           .file = name,
                           .sha256 = journal::Sha256Hex(text),
                           .contents = ContentsDigest(set.image),
                           .line = set.line};
    digest.Add(written);
    entries << Entry(written);
    return true;
  });
  // Catches a stop that came after the last set, without replacing a signal already noted.
  if (result.stopSignal == 0) result.stopSignal = options.stopSignal();
  if (!columns || !result.ok()) return result;
  fleet.columns = *columns;
  // Closed so that its buffered text is in the file before it is read back into plan.toml below.
  entries.close();
  const fs::path planPath = preparing.path() / kPlanFileName;
  std::ofstream plan(planPath, std::ios::binary | std::ios::trunc);
  plan << "# Lot de postes préparé par px3 fleet prepare : ce qui appartient au lot.\n"
       << "modele = " << Quoted(fleet.templateFile) << "\nmodele_sha256 = '"
       << fleet.templateSha256 << "'\nplan = " << Quoted(fleet.planFile) << "\nplan_sha256 = '"
       << fleet.planSha256 << "'\n" << ColumnsLine(fleet.columns);
  if (fleet.shared) plan << "partage = true\nbail = " << fleet.leaseSeconds << "\n";
  // Skipped without sets: inserting an empty stream buffer sets the failure bit of plan, and the
  // check below would report a write error.
  if (digest.sets() > 0) plan << std::ifstream(entriesPath, std::ios::binary).rdbuf();
  // The digest is finished here, once the columns are in the fleet. The count lets ReadFleet say
  // how many sets are gone instead of just that something changed.
  plan << "\n[controle]\npostes = " << digest.sets() << "\nempreinte = '" << digest.Hex(fleet)
       << "'\n";
  plan.close();
  std::error_code removed;
  fs::remove(entriesPath, removed);
  // A stream remembers a failed write or close, so one test after both are closed covers all that
  // was written to them.
  if (!plan || !entries) {
    result.problem = "écriture impossible de " + (folder / kPlanFileName).string() + " : " +
                     SystemErrorText(EIO);
    return result;
  }
  // The caller's last chance to refuse: everything is written, but still under the temporary name,
  // so a problem here discards it all.
  if (std::string problem = options.beforeKeeping(); !problem.empty()) {
    result.problem = std::move(problem);
    return result;
  }
  if (std::string problem = preparing.MoveTo(folder); !problem.empty()) {
    result.problem = std::move(problem);
    return result;
  }
  // Filled in only once the fleet is in place; after a failure the count is not set.
  result.sets = digest.sets();
  return result;
}

FleetWrite WriteFleet(const fs::path& folder, const std::vector<PreparedSet>& sets,
                      const fs::path& templateFile, const std::string& templateBytes,
                      const fs::path& planFile, const std::string& planBytes,
                      const FleetWriteOptions& options) {
  return WriteFleet(
      folder,
      [&](const std::function<bool(const PreparedSet&)>& take)
          -> std::optional<std::vector<std::string>> {
        // A refused set ends the list with no columns, which the other WriteFleet takes as an
        // unfinished preparation.
        for (const PreparedSet& set : sets)
          if (!take(set)) return std::nullopt;
        return options.columns;
      },
      templateFile, templateBytes, planFile, planBytes, options);
}

namespace {

// What plan.toml says, before it is checked.
struct PlanText {
  Fleet fleet;
  std::optional<std::int64_t> count;
  std::optional<std::string> digest;
};

// plan.toml as WriteFleet writes it, line by line, without building a
// document: a fleet of 100 000 sets opens in a fraction of a second. Any
// line of another form (the file written otherwise, or edited) gives
// nothing: toml++ reads it then.
std::optional<PlanText> ReadPlanAsWritten(const std::string& plainText) {
  PlanText plan;
  // The section the current line belongs to. A key is accepted only in its own section, so
  // "sha256" at the top, for instance, hands the whole text to toml++.
  enum class In { kTop, kSet, kControl } in = In::kTop;
  std::size_t at = 0;
  while (at < plainText.size()) {
    std::size_t end = plainText.find('\n', at);
    // A last line without a line break is still read.
    if (end == std::string::npos) end = plainText.size();
    const std::string_view line(plainText.data() + at, end - at);
    at = end + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line == "[[poste]]") {
      plan.fleet.sets.emplace_back();
      in = In::kSet;
      continue;
    }
    if (line == "[controle]") {
      in = In::kControl;
      continue;
    }
    const std::size_t equals = line.find(" = ");
    // Split at the first " = ", so a path that contains " = " stays whole in the value.
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 3);
    if (key == "colonnes" && in == In::kTop) {
      // ['key', 'key']: literal strings apart by ", ".
      if (value.size() < 2 || value.front() != '[' || value.back() != ']') return std::nullopt;
      std::string_view rest = value.substr(1, value.size() - 2);
      // Each turn takes one quoted key and the ", " after it: "'a', 'b'" gives a, leaves "'b'",
      // then gives b. An empty list gives no column.
      while (!rest.empty()) {
        if (rest.size() < 2 || rest.front() != '\'') return std::nullopt;
        const std::size_t close = rest.find('\'', 1);
        if (close == std::string_view::npos) return std::nullopt;
        plan.fleet.columns.emplace_back(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        if (rest.empty()) break;
        if (rest.substr(0, 2) != ", ") return std::nullopt;
        rest.remove_prefix(2);
      }
      continue;
    }
    // A literal string without quotes in it, or a whole number.
    std::optional<std::string> text;
    std::optional<std::int64_t> number;
    // A quote inside the value means it is not one plain literal string; it is left to toml++
    // rather than cut wrongly.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'' &&
        value.substr(1, value.size() - 2).find('\'') == std::string_view::npos) {
      text = std::string(value.substr(1, value.size() - 2));
    } else if (!value.empty() && value.size() <= 12 &&
               value.find_first_not_of("0123456789") == std::string_view::npos) {
      // At most 12 digits reach this point, so the conversion cannot overflow. Signs, underscores
      // and decimals go to toml++.
      number = std::stoll(std::string(value));
    } else if (value != "true" || key != "partage" || in != In::kTop) {
      // The one bare word accepted is the true of "partage" at the top, as WriteFleet leaves the
      // line out of an unshared fleet.
      return std::nullopt;
    }
    Fleet& fleet = plan.fleet;
    if (in == In::kTop) {
      if (key == "modele" && text) fleet.templateFile = *text;
      else if (key == "modele_sha256" && text) fleet.templateSha256 = *text;
      else if (key == "plan" && text) fleet.planFile = *text;
      else if (key == "plan_sha256" && text) fleet.planSha256 = *text;
      else if (key == "partage") fleet.shared = true;
      else if (key == "bail" && number) fleet.leaseSeconds = static_cast<int>(*number);
      else return std::nullopt;
    } else if (in == In::kSet) {
      // There is a last set, because this section is entered only by a "[[poste]]" line, which
      // adds one.
      FleetSet& set = fleet.sets.back();
      if (key == "serie" && text) set.serial = *text;
      else if (key == "fichier" && text) set.file = *text;
      else if (key == "sha256" && text) set.sha256 = *text;
      else if (key == "contenu" && text) set.contents = *text;
      else if (key == "ligne" && number) set.line = static_cast<int>(*number);
      else return std::nullopt;
    } else {
      if (key == "postes" && number) plan.count = number;
      else if (key == "empreinte" && text) plan.digest = text;
      else return std::nullopt;
    }
  }
  return plan;
}

// A whole number of plan.toml, as toml++ reads one: a float is taken only
// within Int's range, where toml++ would convert it without a check.
template <typename Int>
std::optional<Int> WholeNumber(toml::node_view<const toml::node> node) {
  if (const auto* number = node.as_floating_point()) {
    const double value = number->get();
    // The lowest value is a power of two, exact as a double, while the highest of a 64-bit type is
    // not; its negation therefore serves as the upper bound, itself excluded. For a 32-bit int,
    // 2147483647.0 passes and 2147483648.0 does not. Written as a negated test, the condition
    // refuses NaN too.
    const double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    if (!(value >= lowest && value < -lowest)) return std::nullopt;
  }
  return node.value<Int>();
}

// plan.toml in any form TOML allows.
PlanText ReadPlanDocument(const toml::table& plan) {
  // A key that is missing or of the wrong type becomes an empty text, false or 0 rather than an
  // error here; ReadFleet's checks and the digest then judge the result.
  PlanText read;
  Fleet& fleet = read.fleet;
  fleet.templateFile = plan["modele"].value_or(std::string{});
  fleet.templateSha256 = plan["modele_sha256"].value_or(std::string{});
  fleet.planFile = plan["plan"].value_or(std::string{});
  fleet.planSha256 = plan["plan_sha256"].value_or(std::string{});
  fleet.shared = plan["partage"].value_or(false);
  fleet.leaseSeconds = WholeNumber<int>(plan["bail"]).value_or(0);
  if (const toml::array* columns = plan["colonnes"].as_array())
    for (const toml::node& column : *columns)
      if (const auto key = column.value<std::string>()) fleet.columns.push_back(*key);
  if (const toml::array* entries = plan["poste"].as_array())
    for (const toml::node& node : *entries) {
      // Added before the entry is known to be a table, so that a malformed one stays as an empty
      // set, which ReadFleet refuses, instead of vanishing.
      FleetSet& set = fleet.sets.emplace_back();
      if (const toml::table* entry = node.as_table()) {
        set.serial = (*entry)["serie"].value_or(std::string{});
        set.file = (*entry)["fichier"].value_or(std::string{});
        set.sha256 = (*entry)["sha256"].value_or(std::string{});
        set.contents = (*entry)["contenu"].value_or(std::string{});
        set.line = WholeNumber<int>((*entry)["ligne"]).value_or(0);
      }
    }
  // Left empty when the "controle" table or the key is missing; ReadFleet refuses the plan in that
  // case.
  read.count = WholeNumber<std::int64_t>(plan["controle"]["postes"]);
  read.digest = plan["controle"]["empreinte"].value<std::string>();
  return read;
}

}  // namespace

FleetReading ReadFleet(const fs::path& folder) {
  const fs::path planPath = folder / kPlanFileName;
  std::string why;
  const std::optional<std::string> bytes = ReadWhole(planPath, kMaxPlanBytes, why);
  if (!bytes) {
    std::error_code error;
    // Tells a folder that is no fleet from a plan that exists but cannot be read.
    if (!fs::exists(planPath, error))
      return {std::nullopt, folder.string() + " n'est pas un lot préparé (pas de " +
                                std::string(kPlanFileName) + ")"};
    return {std::nullopt, planPath.string() + " illisible : " + why};
  }
  std::optional<PlanText> plan = ReadPlanAsWritten(*bytes);
  if (!plan) {
    // Read as an imported text is, nesting bounded and refusals in French.
    fields::TomlReading parsed = fields::ReadTomlText(*bytes);
    if (const auto* problem = std::get_if<fields::TomlProblem>(&parsed))
      return {std::nullopt, planPath.string() + " illisible : ligne " +
                                std::to_string(problem->line) + " : " + problem->reason};
    plan = ReadPlanDocument(std::get<toml::table>(parsed));
  }
  const auto edited = [&](const std::string& change) {
    return FleetReading{std::nullopt, planPath.string() + " " + change +
                                          " : modifié depuis la préparation du lot ; "
                                          "préparez-le à nouveau"};
  };
  Fleet& fleet = plan->fleet;
  fleet.folder = folder;
  // Checked before the digest: WriteFleet can write a plan without sets, but it does not open as a
  // fleet.
  if (fleet.sets.empty()) return {std::nullopt, planPath.string() + " : aucun poste"};
  for (const FleetSet& set : fleet.sets)
    // Only a file of the folder itself, named after its serial number, and
    // digests as px3 writes them.
    if (!IsSerialNumber(set.serial) || set.file != set.serial + ".PX3" ||
        !IsSha256Hex(set.sha256) || !IsSha256Hex(set.contents))
      return {std::nullopt, planPath.string() + " : poste mal décrit"};
  if (!IsSha256Hex(fleet.templateSha256) || !IsSha256Hex(fleet.planSha256))
    return edited("(une empreinte mal écrite)");
  fleet.Index();
  // Fewer index entries than sets means that a serial number appears twice.
  if (fleet.serialIndex->size() != fleet.sets.size()) return edited("(un numéro deux fois)");
  if (!plan->count || !plan->digest) return edited("sans son empreinte");
  // The digest would catch this too, but the count gives a clearer message: with two of five sets
  // removed, it says 3 sets out of 5.
  if (*plan->count != static_cast<std::int64_t>(fleet.sets.size()))
    return edited("décrit " + std::to_string(fleet.sets.size()) + " postes sur " +
                  std::to_string(*plan->count));
  // Computed from the values read, not from the file's bytes, so comments, spacing or another TOML
  // form do not matter, while a changed value or order does.
  if (*plan->digest != PlanDigest(fleet)) return edited("ne correspond plus à son empreinte");
  return {std::move(fleet), {}};
}

SetImage ReadSetImage(const Fleet& fleet, const FleetSet& set) {
  const fs::path path = fleet.PathOf(set);
  std::string why;
  // Read once: the parsing and the digest below work on the same bytes, even if the file changes
  // meanwhile.
  const std::optional<std::string> bytes = ReadWhole(path, kMaxSetFileBytes, why);
  if (!bytes) return {std::nullopt, "fichier illisible " + path.string() + " : " + why};
  EepromImage image{};
  if (const ConfigReadResult read = ParseConfigText(*bytes, image); !read.ok())
    return {std::nullopt, "fichier illisible " + path.string() + " : " + read.Describe()};
  // As written, or the same configuration saved again in another form.
  if (journal::Sha256Hex(*bytes) != set.sha256 && journal::ImageSha256(image) != set.sha256)
    return {std::nullopt,
            path.string() + " a changé depuis la préparation du lot ; préparez-le à nouveau"};
  return {image, {}};
}

std::vector<std::string> CheckSetFiles(const Fleet& fleet) {
  // A large fleet's files are read by a few threads at once, each a stride
  // of the table; the problems keep the table's order.
  const std::size_t sets = fleet.sets.size();
  // hardware_concurrency may return 0 when it does not know; the clamp makes that 1, and sets the
  // upper limit at 4.
  const std::size_t threads =
      sets < 4000 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::string> found(sets);
  // With 4 threads, the one starting at 1 checks sets 1, 5, 9 and so on. Each index belongs to a
  // single thread, which writes only its own places in found, so no lock is needed.
  const auto check = [&](std::size_t first) {
    for (std::size_t i = first; i < sets; i += threads) {
      const FleetSet& set = fleet.sets[i];
      std::string why;
      const std::optional<std::string> bytes = ReadWhole(fleet.PathOf(set), kMaxSetFileBytes, why);
      // Most files are as written: only the others are read as configurations.
      if (bytes && journal::Sha256Hex(*bytes) == set.sha256) continue;
      // Also reached when the file could not be read or its bytes differ: ReadSetImage reads it
      // again and either accepts the same configuration in another form or words the problem.
      if (SetImage read = ReadSetImage(fleet, set); !read.image) found[i] = std::move(read.problem);
    }
  };
  std::vector<std::thread> others;
  for (std::size_t t = 1; t < threads; ++t) others.emplace_back(check, t);
  // The calling thread takes the first stride itself, so a small fleet is checked without starting
  // a thread.
  check(0);
  // The threads use this function's local variables, so they must all have ended before found is
  // read and before it returns.
  for (std::thread& thread : others) thread.join();
  std::vector<std::string> problems;
  for (std::string& problem : found)
    if (!problem.empty()) problems.push_back(std::move(problem));
  return problems;
}

}  // namespace px3::fleet
