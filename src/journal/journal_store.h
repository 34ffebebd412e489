#pragma once
// Where the journal's records are kept. The embedded store is a SQLite file
// of the backups folder; a store on a database server shared by several
// benches implements the same interface.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "journal/journal_record.h"

namespace px3::journal {

// A store that cannot be opened, read or written: which file (or server)
// and why, in French; what() says both, "FILE : reason". `busy`: another
// program held the journal longer than px3 waits for it, and may let it go
// soon.
class JournalError : public std::runtime_error {
 public:
  JournalError(std::string where, std::string reason, bool busy = false)
      : std::runtime_error(where + " : " + reason),
        where_(std::move(where)),
        reason_(std::move(reason)),
        busy_(busy) {}
  const std::string& where() const { return where_; }
  const std::string& reason() const { return reason_; }
  bool busy() const { return busy_; }

 private:
  std::string where_;
  std::string reason_;
  bool busy_;
};

// Which records to list; an empty field does not filter. Each filter given
// is one condition on the store's index for it.
struct JournalQuery {
  std::string serial = {};
  std::string since = {};  // UTC, ISO 8601: records started at or after it
  std::string until = {};  // UTC, ISO 8601: records started before it
  std::string bench = {};
  std::string lot = {};   // a fleet's id, or its first characters (lower-case hexadecimal)
  std::string file = {};  // a file name: the file or the copy of the record, any letter case
  std::optional<Operation> operation = {};
  // kInterrupted or kUnfinished: every "interrompu"; kRunning: "en cours".
  std::optional<Outcome> outcome = {};
};

// The first text after every text that starts with `prefix` (byte order):
// with `prefix`, the range a prefix search looks in; empty for no end.
inline std::string PrefixEnd(std::string prefix) {
  while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xff) prefix.pop_back();
  if (!prefix.empty()) prefix.back() = static_cast<char>(prefix.back() + 1);
  return prefix;
}

// Given each record found, in order; returns false to stop there.
using RecordVisitor = std::function<bool(const JournalRecord&)>;

class JournalStore {
 public:
  virtual ~JournalStore() = default;
  // Writes the record, replacing the one with the same id: the start of an
  // operation and its end are two saves of one record, and a record saved
  // twice is kept once. A completed record is never replaced by one without
  // an end (a late copy of its start).
  virtual void Save(const JournalRecord& record) = 0;
  // The records the query matches, newest first, each given to `visit` as
  // it is read: memory stays the same whatever the journal's size. An
  // unfinished record reads kRunning while its holder runs.
  virtual void Each(const JournalQuery& query, const RecordVisitor& visit) = 0;
  // The same, gathered (for a few records: a set's, a fleet's).
  std::vector<JournalRecord> Find(const JournalQuery& query) {
    std::vector<JournalRecord> found;
    Each(query, [&found](const JournalRecord& record) {
      found.push_back(record);
      return true;
    });
    return found;
  }
};

}  // namespace px3::journal
