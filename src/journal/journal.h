#pragma once
// The journal as the operations use it: each conversation with a set gets
// a record written when it starts and completed when it ends. The journal
// never holds up the work: a journal that cannot be opened or written is
// reported (once for each different problem) and the operation goes on;
// one another program holds is waited for kJournalWaitMs at most, the
// record then kept beside it and written there by the next save of this
// px3 or of the next ("journal occupé : enregistrement différé"). A journal
// file removed or replaced while px3 writes it (its -wal deleted) is said,
// opened again and the record written again.
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "image/eeprom_image.h"
#include "journal/journal_record.h"
#include "journal/journal_store.h"
#include "journal/pg_journal.h"

namespace px3::journal {

// What every record of a run shares: the line to the set, the program and
// who runs it.
struct JournalSource {
  std::string device = {};      // "sim" or the device path
  std::string deviceById = {};  // its /dev/serial/by-id name, when it has one
  std::string version = {};
  std::string login = {};
  std::string host = {};
  std::string bench = {};  // PX3_BENCH; empty: the host's name
  std::string lot = {};    // the fleet's id, for the records of a fleet's run
};

// The source of this run: px3's version, the user, the host, the bench
// (`bench`, PX3_BENCH, or the host when empty), and the device with its
// by-id name.
JournalSource RunSource(const std::string& device, const std::string& bench = {});

// A journal that could not be written: which file and why (French, UTF-8).
// For the shared journal, the server (password masked): the record went to
// the local journal instead.
struct JournalProblem {
  std::string file = {};
  std::string reason = {};
  bool sharedAway = false;
  // The journal was busy: the record is kept beside it, to be written later.
  bool deferred = false;
  // The file was removed underneath (its log): opened again, the record
  // written again.
  bool reopened = false;
  // The record was written without the hash of its image: SHA-256 could
  // not be had (libcrypto missing); `reason` says why.
  bool unhashed = false;
  // "journal non écrit : FILE : reason", for the shared journal
  // "journal partagé injoignable, noté sur ce poste : SERVER : reason",
  // "journal occupé : enregistrement différé : FILE",
  // "journal rouvert : FILE : reason", or
  // "journal sans empreinte SHA-256 : FILE : reason"
  std::string Text() const;
};

inline constexpr std::time_t kServerRetrySeconds = 30;
// The longest the bench journal is waited for when another program holds it.
inline constexpr int kJournalWaitMs = 250;

struct JournalOptions {
  // journal.sqlite of the backups folder.
  std::filesystem::path file = {};
  // Told of each problem, once as long as it stays the same.
  std::function<void(const JournalProblem&)> report = {};
  std::function<std::time_t()> now = [] { return std::time(nullptr); };
  // Opens the store; by default the SQLite file, for writing.
  std::function<std::unique_ptr<JournalStore>(const std::filesystem::path&)> open = {};
  // The shared journal's connection string (PX3_JOURNAL, --journal); empty
  // for the local journal alone. While the server cannot be reached, the
  // records go to the local journal (journal sync sends them later); after
  // a failure it is tried again kServerRetrySeconds later.
  std::string server = {};
  // Opens the shared journal; by default on the PostgreSQL server, whose
  // schema it makes with these steps after the journal's (the tables other
  // subsystems keep there: fleet::QueueSchemaSteps).
  std::function<std::unique_ptr<JournalStore>(const std::string&)> openServer = {};
  ServerSteps serverSteps = {};
};

class JournalEntry;

// What is known of an operation when it starts.
struct EntryStart {
  std::string serial = {};          // six digits, or empty
  std::string device = {};          // when not the source's
  std::filesystem::path file = {};  // the file programmed, verified or read into
  // A programming's backup read from the set just before (a fleet reads it
  // apart), and the set type it holds.
  std::filesystem::path copy = {};
  std::string setType = {};
};

class Journal {
 public:
  Journal(JournalOptions options, JournalSource source);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // The record of an operation that starts now, written at once.
  JournalEntry Start(Operation operation, const EntryStart& start = {});

  const std::filesystem::path& file() const { return options_.file; }
  // Another file from the next save on (the backups folder, once known).
  void SetFile(std::filesystem::path file);
  // The shared journal from the next operation on (empty: the local one).
  void SetServer(std::string server);

 private:
  friend class JournalEntry;
  // Saves on the server while `onServer`, which turns false when it cannot
  // be reached: the rest of the operation goes to the local journal.
  void Save(const JournalRecord& record, bool& onServer);
  void SaveLocally(const JournalRecord& record);
  void Defer(const JournalRecord& record, const JournalError& error);
  void ServerFailed();
  void Report(const JournalProblem& problem);
  // The image's hash, or empty (and said) when SHA-256 cannot be had.
  std::string Hash(const EepromImage& image);

  JournalOptions options_;
  JournalSource source_;
  std::string holder_;  // this run of px3
  std::unique_ptr<JournalStore> store_;
  std::unique_ptr<JournalStore> server_;
  std::time_t serverRetryAt_ = 0;  // the server is not tried before then
  std::string lastProblem_;
};

// One operation's record, saved at its start, when a copy of the set is
// made (a crash afterwards keeps the backup's name) and at its end; a
// record destroyed before Finish (px3 stopped mid-way) ends "interrompu".
// The image facts are saved with the next of these.
class JournalEntry {
 public:
  JournalEntry(Journal& journal, JournalRecord record);
  ~JournalEntry();
  JournalEntry(JournalEntry&& other) noexcept;
  JournalEntry& operator=(JournalEntry&&) = delete;
  JournalEntry(const JournalEntry&) = delete;
  JournalEntry& operator=(const JournalEntry&) = delete;

  // The image sent to the set or compared with it: its hash.
  void SetImageSent(const EepromImage& image);
  // An image read from the set: the set type, and the hash when nothing
  // was sent (a read, a factory programming).
  void SetImageRead(const EepromImage& image);
  // The backup or read copy made, saved at once.
  void SetCopy(const std::filesystem::path& copy);
  void Finish(Outcome outcome, const std::string& reason = {});

  const JournalRecord& record() const { return record_; }

 private:
  Journal* journal_;
  JournalRecord record_;
  bool sent_ = false;
  bool onServer_ = true;
};

// The hash of an image as the journal keeps it: the SHA-256 of its .PX3
// text, which is what sha256sum gives for the file px3 saves.
std::string ImageSha256(const EepromImage& image);
// The set type an image holds: VE40, VU80, ZA160, RI450, or "PX XXX".
std::string SetTypeName(const EepromImage& image);
// A new record id, unique across benches (128 random bits as a UUID).
std::string NewRecordId();

}  // namespace px3::journal
