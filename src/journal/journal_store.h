#pragma once
// Where the journal's records are kept. The embedded store is a SQLite file
// of the backups folder; a store on a database server shared by several
// benches implements the same interface.
#include <stdexcept>
#include <string>
#include <vector>

#include "journal/journal_record.h"

namespace px3::journal {

// A store that cannot be opened, read or written: which file (or server)
// and why, in French; what() says both, "FILE : reason".
class JournalError : public std::runtime_error {
 public:
  JournalError(std::string where, std::string reason)
      : std::runtime_error(where + " : " + reason),
        where_(std::move(where)),
        reason_(std::move(reason)) {}
  const std::string& where() const { return where_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string where_;
  std::string reason_;
};

// Which records to list; an empty field does not filter.
struct JournalQuery {
  std::string serial = {};
  std::string since = {};  // UTC, ISO 8601: records started at or after it
  std::string file = {};   // a file name: the file or the copy of the record, any letter case
};

class JournalStore {
 public:
  virtual ~JournalStore() = default;
  // Writes the record, replacing the one with the same id: the start of an
  // operation and its end are two saves of one record, and a record saved
  // twice is kept once.
  virtual void Save(const JournalRecord& record) = 0;
  // The records the query matches, newest first.
  virtual std::vector<JournalRecord> Find(const JournalQuery& query) = 0;
};

}  // namespace px3::journal
