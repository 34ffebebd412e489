#include "journal/query_conditions.h"

namespace px3::journal {

QueryConditions ConditionsOf(const JournalQuery& query, char placeholder, bool columns) {
  QueryConditions q;
  const auto value = [&q, placeholder](std::string text) {
    q.values.push_back(std::move(text));
    return std::string(1, placeholder) + std::to_string(q.values.size());
  };
  const auto where = [&q](std::string condition) { q.conditions.push_back(std::move(condition)); };
  if (!query.serial.empty()) where("serial = " + value(query.serial));
  if (!query.since.empty()) where("started >= " + value(query.since));
  if (!query.until.empty()) where("started < " + value(query.until));
  if (!query.bench.empty()) where((columns ? "bench = " : "host = ") + value(query.bench));
  if (!query.lot.empty()) {
    if (!columns) {
      where("0 = 1");  // no record of an older journal is of a lot
    } else if (query.lot.size() == 64) {
      where("lot = " + value(query.lot));
    } else {
      // A prefix: the range of the texts that start with it, in byte order.
      where("lot >= " + value(query.lot));
      if (const std::string end = PrefixEnd(query.lot); !end.empty()) where("lot < " + value(end));
    }
  }
  if (query.operation) where("operation = " + value(std::string(OperationCode(*query.operation))));
  if (query.outcome) {
    // Both kinds of "interrompu", and "en cours", have one key: a record
    // without its outcome reads as interrupted in the index.
    const Outcome wanted = *query.outcome;
    const bool unfinished =
        wanted == Outcome::kRunning || OutcomeMatches(wanted, Outcome::kUnfinished);
    where("coalesce(outcome, 'interrupted') = " +
          value(std::string(OutcomeCode(unfinished ? Outcome::kInterrupted : wanted))));
    if (wanted == Outcome::kRunning) where("ended IS NULL");
    if (unfinished) q.outcomeOfRows = wanted;
  }
  if (const std::string name = FileNameKey(query.file); !name.empty()) {
    if (columns) {
      q.fileName = value(name);
    } else {
      q.fileNameOfRows = name;
    }
  }
  return q;
}

std::string WhereClause(const std::vector<std::string>& conditions) {
  std::string clause;
  for (const std::string& condition : conditions)
    clause += (clause.empty() ? " WHERE " : " AND ") + condition;
  return clause;
}

bool PassesTheRest(const JournalRecord& record, const QueryConditions& conditions) {
  if (conditions.outcomeOfRows && !OutcomeMatches(record.outcome, *conditions.outcomeOfRows))
    return false;
  const std::string& name = conditions.fileNameOfRows;
  return name.empty() || FileNameKey(record.file) == name || FileNameKey(record.copy) == name;
}

}  // namespace px3::journal
