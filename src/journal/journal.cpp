/*
 * Writes each operation's record to the shared server or to the local file, and turns failures to
 * write into reports. Journal fills the record from the run's source and the facts known at the
 * start; the JournalEntry it returns hands the whole record to Save at its start, at each copy and
 * at its end. Save falls back from server_ to store_. Both stores are opened at the first save
 * that needs them and dropped when their target changes. An entry points to its Journal, which
 * must therefore outlive it.
 */
#include "journal/journal.h"

#include <array>
#include <cstdio>
#include <random>
#include <utility>

#include "image/area_type_and_code.h"
#include "image/codec_type_and_code.h"
#include "image/config_file.h"
#include "journal/deferred_records.h"
#include "journal/journal_time.h"
#include "journal/pg_journal.h"
#include "journal/sha256.h"
#include "journal/sqlite_journal.h"
#include "platform/serial/serial_by_id.h"
#include "platform/files/open_files.h"
#include "platform/process/process_identity.h"
#include "platform/process/user_identity.h"

#ifndef PX3_VERSION
#define PX3_VERSION "0"
#endif

namespace px3::journal {

namespace {

// Frees the recorded path from the working directory: from /home/a, "x/../b.PX3" becomes
// "/home/a/b.PX3". The folding works on the text alone and does not follow symbolic links.
std::string Absolute(const std::filesystem::path& path) {
  return std::filesystem::absolute(path).lexically_normal().string();
}

std::string DeviceByIdName(const std::string& device) {
  return device == "sim" ? std::string() : SerialByIdName(device);
}

// The name of the journal's file (or of its log) removed while this px3
// holds it open; empty when both are there.
std::string RemovedUnderneath(const std::filesystem::path& file) {
  // The log is looked at first, so it is the one named when both are gone.
  for (const std::string& name : {file.string() + "-wal", file.string()})
    if (HeldButRemoved(name)) return std::filesystem::path(name).filename().string();
  return {};
}

}  // namespace

JournalSource RunSource(const std::string& device, const std::string& bench) {
  return {.device = device,
          .deviceById = DeviceByIdName(device),
          .version = PX3_VERSION,
          .login = LoginName(),
          .host = HostName(),
          .bench = bench};
}

Journal::Journal(JournalOptions options, JournalSource source)
    : options_(std::move(options)), source_(std::move(source)), holder_(ThisProcessIdentity()) {
  if (!options_.open) {
    options_.open = [](const std::filesystem::path& file) -> std::unique_ptr<JournalStore> {
      return std::make_unique<SqliteJournalStore>(
          file, JournalAccess::kWrite, SqliteJournalOptions{.busyTimeoutMs = kJournalWaitMs});
    };
  }
  if (!options_.openServer) {
    options_.openServer = [steps = options_.serverSteps](
                              const std::string& server) -> std::unique_ptr<JournalStore> {
      return std::make_unique<PgJournalStore>(server, JournalAccess::kWrite, steps);
    };
  }
}

Journal::~Journal() = default;

JournalEntry Journal::Start(Operation operation, const EntryStart& start) {
  JournalRecord record;
  record.id = NewRecordId();
  // The by-id name is looked up again only for a device other than the source's; otherwise the one
  // found at the start of the run serves.
  if (!start.device.empty() && start.device != source_.device) {
    record.device = start.device;
    record.deviceById = DeviceByIdName(start.device);
  } else {
    record.device = source_.device;
    record.deviceById = source_.deviceById;
  }
  record.operation = operation;
  record.started = IsoUtc(options_.now());
  record.serial = start.serial;
  if (!start.file.empty()) record.file = Absolute(start.file);
  if (!start.copy.empty()) record.copy = Absolute(start.copy);
  record.setType = start.setType;
  record.version = source_.version;
  record.login = source_.login;
  record.host = source_.host;
  record.bench = source_.bench.empty() ? source_.host : source_.bench;
  record.lot = source_.lot;
  record.holder = holder_;
  // The entry's constructor makes the first save, so the record must be complete by here.
  return JournalEntry(*this, std::move(record));
}

// The flag belongs to the entry and is only ever cleared here. Once one state of an operation has
// gone to the local file, its later states follow it there, even if the server answers again
// meanwhile.
void Journal::Save(const JournalRecord& record, bool& onServer) {
  if (options_.server.empty()) onServer = false;
  // A server that failed is left alone for a while: one that does not
  // answer would hold every operation up to its connection timeout.
  if (onServer && !server_ && options_.now() < serverRetryAt_) onServer = false;
  if (onServer) {
    try {
      // Opening is inside the try so that a failed connection takes the same path as a failed
      // write: the server is dropped, the problem reported, and the same record saved locally
      // below.
      if (!server_) server_ = options_.openServer(options_.server);
      server_->Save(record);
      return;
    } catch (const JournalError& error) {
      ServerFailed();
      onServer = false;
      Report({error.where(), error.reason(), true});
    } catch (const std::exception& error) {
      ServerFailed();
      onServer = false;
      Report({options_.server, error.what(), true});
    }
  }
  SaveLocally(record);
}

void Journal::ServerFailed() {
  // Save looks at the retry time only while server_ is null, so the wait depends on this reset.
  // After a failure at second 1000, an entry started at 1029 is written locally and one started at
  // 1030 tries the server.
  server_.reset();
  serverRetryAt_ = options_.now() + kServerRetrySeconds;
}

void Journal::SaveLocally(const JournalRecord& record) {
  try {
    // A store that could not be opened is tried again at the next save:
    // the folder may have been mended meanwhile.
    if (!store_) store_ = options_.open(options_.file);
    store_->Save(record);
    // What SQLite wrote since the file was removed would go with it: the
    // connection let go (its last words reach the file still there, when
    // there is one), the journal opened again and the record written anew.
    const std::string gone = RemovedUnderneath(options_.file);
    if (gone.empty()) return;
    store_.reset();
    store_ = options_.open(options_.file);
    store_->Save(record);
    Report({.file = options_.file.string(),
            .reason = gone + " supprimé pendant l'écriture, enregistrement réécrit",
            .reopened = true});
  } catch (const JournalError& error) {
    // Only a busy journal has its record set aside in a file of its own. After another error the
    // record is just reported, but each save carries the whole record, so a later one that
    // succeeds still writes everything known by then.
    if (error.busy()) return Defer(record, error);
    Report({error.where(), error.reason()});
  } catch (const std::exception& error) {
    Report({options_.file.string(), error.what()});
  }
}

// The kept file is named after the record's id, so a later state of the same operation takes the
// place of the earlier one. If that file cannot be written either, both reasons are joined in one
// report.
void Journal::Defer(const JournalRecord& record, const JournalError& error) {
  // A store that could not even be opened is opened again next time.
  const std::string problem = DeferredRecords(options_.file).Keep(record);
  if (problem.empty()) {
    Report({.file = options_.file.string(), .reason = error.reason(), .deferred = true});
  } else {
    Report({error.where(), error.reason() + " ; enregistrement non gardé : " + problem});
  }
}

void Journal::Report(const JournalProblem& problem) {
  const std::string text = problem.Text();
  // Only the last text is compared: problems A, A, B, A give three reports. A save that succeeds
  // does not clear it.
  if (text == lastProblem_) return;
  lastProblem_ = text;
  if (options_.report) options_.report(problem);
}

void Journal::SetFile(std::filesystem::path file) {
  // An unchanged path keeps the open connection; a new one is opened by the next save.
  if (file == options_.file) return;
  options_.file = std::move(file);
  store_.reset();
}

void Journal::SetServer(std::string server) {
  if (server == options_.server) return;
  options_.server = std::move(server);
  server_.reset();
  // The wait was earned by the former server, so clearing it lets the new one be tried at once.
  serverRetryAt_ = 0;
}

std::string Journal::Hash(const EepromImage& image) {
  // libcrypto is loaded at the first hash: one that is missing leaves the
  // record without its hash, and the work goes on.
  try {
    return ImageSha256(image);
  } catch (const std::exception& error) {
    Report({.file = options_.file.string(), .reason = error.what(), .unhashed = true});
    return {};
  }
}

// The first flag set decides the wording, in this order; sharedAway changes only the opening words
// of the last form.
std::string JournalProblem::Text() const {
  if (deferred) return "journal occupé : enregistrement différé : " + file;
  if (reopened) return "journal rouvert : " + file + " : " + reason;
  if (unhashed) return "journal sans empreinte SHA-256 : " + file + " : " + reason;
  return std::string(sharedAway ? "journal partagé injoignable, noté sur ce poste"
                                : "journal non écrit") +
         " : " + file + " : " + reason;
}

JournalEntry::JournalEntry(Journal& journal, JournalRecord record)
    : journal_(&journal), record_(std::move(record)) {
  journal_->Save(record_, onServer_);
}

// The null pointer left in the other entry keeps its destructor from saving. Otherwise one
// operation would be marked interrupted as soon as its entry was moved.
JournalEntry::JournalEntry(JournalEntry&& other) noexcept
    : journal_(std::exchange(other.journal_, nullptr)),
      record_(std::move(other.record_)),
      sent_(other.sent_),
      onServer_(other.onServer_) {}

JournalEntry::~JournalEntry() {
  // Finish sets the end time, so a finished entry is not saved a second time here.
  if (journal_ && record_.ended.empty()) Finish(Outcome::kInterrupted);
}

void JournalEntry::SetImageSent(const EepromImage& image) {
  record_.sha256 = journal_->Hash(image);
  // From here on SetImageRead leaves the hash alone: reading the set after sending changes only
  // the set type.
  sent_ = true;
}

void JournalEntry::SetImageRead(const EepromImage& image) {
  record_.setType = SetTypeName(image);
  if (!sent_) record_.sha256 = journal_->Hash(image);
}

void JournalEntry::SetCopy(const std::filesystem::path& copy) {
  record_.copy = Absolute(copy);
  journal_->Save(record_, onServer_);
}

void JournalEntry::Finish(Outcome outcome, const std::string& reason) {
  if (!journal_) return;
  record_.outcome = outcome;
  record_.reason = reason;
  record_.ended = IsoUtc(journal_->options_.now());
  journal_->Save(record_, onServer_);
}

// The hash covers the formatted text, not the raw bytes, so a change in what FormatConfigText
// writes changes the hash of an unchanged image.
std::string ImageSha256(const EepromImage& image) { return Sha256Hex(FormatConfigText(image)); }

std::string SetTypeName(const EepromImage& image) {
  constexpr std::array<const char*, 4> kNames = {"VE40", "VU80", "ZA160", "RI450"};
  const std::uint8_t type = image[kRadioTypeIndex];
  // Ties the table to the type codes: its last name must stand at the index kRI450.
  static_assert(kRI450 == kNames.size() - 1);
  // The byte comes straight from the image and may lie beyond the table: 1 gives "VU80", 4 or more
  // gives "PX XXX".
  return type < kNames.size() ? kNames[type] : "PX XXX";
}

std::string NewRecordId() {
  std::random_device random;
  std::array<std::uint8_t, 16> bytes{};
  // Four draws of 32 bits fill the sixteen bytes, lowest byte first: 0x11223344 is stored as 44 33
  // 22 11.
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const std::uint32_t word = random();
    for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  // The two masks fix six bits and leave 122 random ones: 0xab becomes 0x4b here, and 0xff becomes
  // 0xbf in byte 8.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  // The text takes 32 digits, 4 dashes and the final null, 37 characters in all.
  char text[40];
  std::snprintf(text, sizeof text,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

}  // namespace px3::journal
