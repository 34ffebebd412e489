#include "journal/deferred_records.h"

#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"
#include "platform/process/process_identity.h"

namespace px3::journal {
namespace {

constexpr std::string_view kHeader = "px3 enregistrement différé 1";
constexpr std::string_view kKept = ".enr";
// A record taken by a px3 to be written: "ID~HOLDER.pris", HOLDER that
// px3's identity with '_' for its spaces, so that one it never finished
// (killed meanwhile) is taken again.
constexpr std::string_view kTaken = ".pris";
constexpr std::uintmax_t kMostBytes = 64 * 1024;

// The fields of a record by name, in the order they are written.
struct Field {
  std::string_view name;
  std::string JournalRecord::*member;
};

constexpr std::array kFields = {
    Field{"id", &JournalRecord::id},          Field{"started", &JournalRecord::started},
    Field{"ended", &JournalRecord::ended},    Field{"device", &JournalRecord::device},
    Field{"device_by_id", &JournalRecord::deviceById},
    Field{"file", &JournalRecord::file},      Field{"sha256", &JournalRecord::sha256},
    Field{"set_type", &JournalRecord::setType},
    Field{"serial", &JournalRecord::serial},  Field{"reason", &JournalRecord::reason},
    Field{"copy", &JournalRecord::copy},      Field{"version", &JournalRecord::version},
    Field{"login", &JournalRecord::login},    Field{"host", &JournalRecord::host},
    Field{"bench", &JournalRecord::bench},    Field{"lot", &JournalRecord::lot},
    Field{"holder", &JournalRecord::holder},
};

// A value on one line: '\' before '\', and \n, \r for the line ends.
std::string Escaped(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// A file name made of the id alone: its letters, digits and '-' kept, any
// other byte as two hexadecimal digits after '_'.
std::string NameOf(const std::string& id) {
  std::string name;
  for (const char c : id) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
        (byte >= 'A' && byte <= 'Z') || c == '-') {
      name += c;
    } else {
      constexpr std::string_view kHex = "0123456789abcdef";
      name += '_';
      name += kHex[byte >> 4];
      name += kHex[byte & 0xf];
    }
  }
  return name;
}

std::string Holder() {
  std::string holder = ThisProcessIdentity();
  for (char& c : holder)
    if (c == ' ') c = '_';
  return holder;
}

// Whether a taken file was taken by a px3 that is gone.
bool TakenByAGoneRun(const std::string& stem) {
  const std::size_t tilde = stem.find('~');
  if (tilde == std::string::npos) return true;
  std::string holder = stem.substr(tilde + 1);
  for (char& c : holder)
    if (c == '_') c = ' ';
  return StateOfProcess(holder) != ProcessState::kRunning;
}

std::optional<std::string> Contents(const std::filesystem::path& path) {
  RegularFileReader reader(path, kMostBytes);
  if (!reader.isOpen()) return std::nullopt;
  std::string text;
  for (std::string line; reader.ReadLine(line, kMostBytes);) text += line + "\n";
  if (reader.failed()) return std::nullopt;
  return text;
}

}  // namespace

std::string DeferredText(const JournalRecord& record) {
  std::string text(kHeader);
  text += "\noperation=" + std::string(OperationCode(record.operation));
  text += "\noutcome=" + std::string(OutcomeCode(record.outcome));
  for (const Field& field : kFields)
    text += "\n" + std::string(field.name) + "=" + Escaped(record.*field.member);
  return text + "\n";
}

std::optional<JournalRecord> RecordOfDeferredText(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) return std::nullopt;
  JournalRecord record;
  bool hasOperation = false;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const std::string_view name = std::string_view(line).substr(0, equals);
    const auto value = Unescaped(std::string_view(line).substr(equals + 1));
    if (!value) return std::nullopt;
    if (name == "operation") {
      const auto operation = OperationFromCode(*value);
      if (!operation) return std::nullopt;
      record.operation = *operation;
      hasOperation = true;
      continue;
    }
    if (name == "outcome") {
      record.outcome = OutcomeFromCode(*value);
      continue;
    }
    bool known = false;
    for (const Field& field : kFields) {
      if (field.name != name) continue;
      record.*field.member = *value;
      known = true;
    }
    if (!known) return std::nullopt;
  }
  if (!hasOperation || record.id.empty() || record.started.empty()) return std::nullopt;
  return record;
}

DeferredRecords::DeferredRecords(const std::filesystem::path& journalFile)
    : folder_(journalFile.string() + "-differes") {}

std::string DeferredRecords::Keep(const JournalRecord& record) {
  const std::filesystem::path file = folder_ / (NameOf(record.id) + std::string(kKept));
  std::string reason;
  // Twice: another px3 that wrote the last record kept removes the folder
  // once empty, perhaps between its making and the write here.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return SystemErrorText(error.value());
    const FileWriteResult written = WriteFileAtomically(file, DeferredText(record));
    if (written.ok()) return {};
    reason = written.reason;
  }
  return reason;
}

void DeferredRecords::WriteEach(const std::function<void(const JournalRecord&)>& write) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder_, error);
  if (error) return;  // none kept (the usual case: no folder)
  std::vector<std::filesystem::path> files;
  for (const auto& entry : entries) files.push_back(entry.path());
  const std::string holder = Holder();
  for (const std::filesystem::path& file : files) {
    const std::string name = file.filename().string();
    std::filesystem::path taken;
    if (file.extension() == kKept) {
      // Taken under a name of this px3's own first, so that a record kept
      // again meanwhile (its newer state) is a new file, left for later.
      taken = folder_ / (file.stem().string() + "~" + holder + std::string(kTaken));
      std::filesystem::rename(file, taken, error);
      if (error) continue;  // another px3 took it
    } else if (file.extension() == kTaken && TakenByAGoneRun(file.stem().string())) {
      taken = file;
    } else {
      continue;
    }
    const auto text = Contents(taken);
    const auto record = text ? RecordOfDeferredText(*text) : std::nullopt;
    if (!record) continue;  // not a record: left as it is
    try {
      write(*record);
    } catch (...) {
      // Given back for the next time, unless a newer state is there now.
      const std::filesystem::path back = folder_ / (NameOf(record->id) + std::string(kKept));
      if (std::filesystem::exists(back, error)) {
        std::filesystem::remove(taken, error);
      } else {
        std::filesystem::rename(taken, back, error);
      }
      throw;
    }
    std::filesystem::remove(taken, error);
  }
  std::filesystem::remove(folder_, error);  // only when empty
}

std::size_t DeferredRecords::Count() const {
  std::error_code error;
  std::size_t count = 0;
  std::filesystem::directory_iterator entries(folder_, error);
  if (error) return 0;
  for (const auto& entry : entries)
    if (entry.path().extension() == kKept || entry.path().extension() == kTaken) ++count;
  return count;
}

}  // namespace px3::journal
