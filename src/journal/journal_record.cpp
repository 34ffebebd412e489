/*
 * Translates operations and outcomes between enum values, short codes and French texts, with one
 * table for each enum. The text and code accessors read the row NameOf finds, while the FromCode
 * functions search the same tables by code, so a new enum value needs a row for both directions to
 * work. OutcomeWithReason builds on those texts; FileNameKey is independent of the tables.
 */
#include "journal/journal_record.h"

#include <array>
#include <utility>

namespace px3::journal {
namespace {

struct OperationName {
  Operation operation;
  std::string_view code;
  std::string_view text;
};

constexpr std::array kOperations = {
    OperationName{Operation::kRead, "read", "lecture"},
    OperationName{Operation::kProgram, "program", "programmation"},
    OperationName{Operation::kVerify, "verify", "vérification"},
    OperationName{Operation::kFactory, "factory", "prog. défaut"},
};

struct OutcomeName {
  Outcome outcome;
  std::string_view code;
  std::string_view text;
};

// kUnfinished and kInterrupted share a text, so only the code tells them apart. The kUnfinished
// row must stay first, as NameOf falls back on it.
constexpr std::array kOutcomes = {
    OutcomeName{Outcome::kUnfinished, "", "interrompu"},
    OutcomeName{Outcome::kSucceeded, "succeeded", "réussi"},
    OutcomeName{Outcome::kFailed, "failed", "échec"},
    OutcomeName{Outcome::kAbandoned, "abandoned", "abandonné"},
    OutcomeName{Outcome::kEndNotConfirmed, "end-not-confirmed", "fin non confirmée"},
    OutcomeName{Outcome::kVerifyDifferent, "verify-different", "vérification différente"},
    OutcomeName{Outcome::kInterrupted, "interrupted", "interrompu"},
};

const OperationName& NameOf(Operation operation) {
  for (const OperationName& name : kOperations)
    if (name.operation == operation) return name;
  // A value without a row takes the names of kRead.
  return kOperations[0];
}

const OutcomeName& NameOf(Outcome outcome) {
  for (const OutcomeName& name : kOutcomes)
    if (name.outcome == outcome) return name;
  return kOutcomes[0];
}

}  // namespace

std::string_view OperationText(Operation operation) { return NameOf(operation).text; }
std::string_view OperationCode(Operation operation) { return NameOf(operation).code; }
std::string_view OutcomeText(Outcome outcome) { return NameOf(outcome).text; }
std::string_view OutcomeCode(Outcome outcome) { return NameOf(outcome).code; }

std::optional<Operation> OperationFromCode(std::string_view code) {
  for (const OperationName& name : kOperations)
    if (name.code == code) return name.operation;
  return std::nullopt;
}

// An empty or unknown code gives kUnfinished, whereas OperationFromCode reports an unknown code as
// nullopt.
Outcome OutcomeFromCode(std::string_view code) {
  for (const OutcomeName& name : kOutcomes)
    if (!code.empty() && name.code == code) return name.outcome;
  return Outcome::kUnfinished;
}

std::string OutcomeWithReason(const JournalRecord& record) {
  std::string text(OutcomeText(record.outcome));
  if (!record.reason.empty()) text += " : " + record.reason;
  return text;
}

// "/home/x/Poste1.PX3" gives "poste1.px3". Only ASCII capitals change, so accented UTF-8 letters
// keep their bytes and their case; a path ending in a slash gives an empty key.
std::string FileNameKey(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace px3::journal
