#pragma once
// The conditions of a listing's query, written once for the bench journal
// and the shared one: only those asked for, each on the column its index
// starts with, so that the database searches that index, in the listing's
// order, rather than reading every record. What no index decides (whether
// an unfinished record's holder still runs; a file's name in a journal
// older than its columns) is left to the rows read.
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_record.h"
#include "journal/journal_store.h"

namespace px3::journal {

struct QueryConditions {
  std::vector<std::string> conditions;  // to be joined by AND
  std::vector<std::string> values;      // what the placeholders name, in order
  // The name the record's file or its copy has (columns file_name and
  // copy_name), as the placeholder `fileName` names it; the store says how
  // the two are asked. Empty when no file is asked for.
  std::string fileName = {};
  // Left to the rows read: the file's name in a journal without those
  // columns, "interrompu" and "en cours".
  std::string fileNameOfRows = {};
  std::optional<Outcome> outcomeOfRows = {};
};

// `placeholder`: '?' (SQLite, "?1") or '$' (PostgreSQL, "$1"); `columns`:
// whether the journal has the bench, lot and names' columns (an older one
// has not: its host is its bench, it has no lot).
QueryConditions ConditionsOf(const JournalQuery& query, char placeholder, bool columns);

// " WHERE a AND b", or nothing.
std::string WhereClause(const std::vector<std::string>& conditions);

// Whether a record read passes what the conditions left to the rows.
bool PassesTheRest(const JournalRecord& record, const QueryConditions& conditions);

}  // namespace px3::journal
