/*
 * Turns operations and outcomes into display words and stored codes, and reads codes and typed
 * words back. Going out, the NameOf overloads pick a row from one table for each enum. Coming
 * back, a code is compared exactly, while a typed word first goes through Plain and is looked up
 * in a separate table of unaccented words. The other helpers normalise a lot id or a file name and
 * match or word an outcome. Only constant tables are shared, so calls may come in any order.
 */
#include "journal/journal_record.h"

#include <array>
#include <string>
#include <utility>

namespace px3::journal {
namespace {

struct OperationName {
  Operation operation;
  std::string_view code;
  std::string_view text;
};

// The longest text, "programmation", has 13 characters, just what the listing's operation column
// holds; a longer one would be cut there.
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

// kUnfinished stays first because NameOf falls back to the first row. Its text is also
// kInterrupted's, so a text alone does not identify an outcome.
constexpr std::array kOutcomes = {
    OutcomeName{Outcome::kUnfinished, "", "interrompu"},
    OutcomeName{Outcome::kSucceeded, "succeeded", "réussi"},
    OutcomeName{Outcome::kFailed, "failed", "échec"},
    OutcomeName{Outcome::kAbandoned, "abandoned", "abandonné"},
    OutcomeName{Outcome::kEndNotConfirmed, "end-not-confirmed", "fin non confirmée"},
    OutcomeName{Outcome::kVerifyDifferent, "verify-different", "vérification différente"},
    OutcomeName{Outcome::kInterrupted, "interrupted", "interrompu"},
    OutcomeName{Outcome::kRunning, "", "en cours"},
};

// A typed word as the words are compared: ASCII lower case, the accented
// letters of the journal's words without their accent, '-' for a space or
// a dot, no '-' twice nor at either end.
std::string Plain(std::string_view word) {
  std::string plain;
  // Adds nothing at the start or after another dash: "prog. défaut" gets its dash from the dot,
  // none from the space, and ends as "prog-defaut".
  const auto dash = [&plain] {
    if (!plain.empty() && plain.back() != '-') plain += '-';
  };
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    // In UTF-8 these letters are 0xC3 and a second byte: "é" is C3 A9, so both bytes give one 'e'.
    // Other accented letters pass through byte by byte.
    if (c == 0xC3 && i + 1 < word.size()) {
      const auto next = static_cast<unsigned char>(word[i + 1]);
      // é è ê ë É È Ê Ë
      if ((next >= 0xA8 && next <= 0xAB) || (next >= 0x88 && next <= 0x8B)) {
        plain += 'e';
        ++i;
        continue;
      }
    }
    if (c == ' ' || c == '.' || c == '_' || c == '-') {
      dash();
    } else if (c >= 'A' && c <= 'Z') {
      plain += static_cast<char>(c - 'A' + 'a');
    } else {
      plain += static_cast<char>(c);
    }
  }
  // A separator at the end has left one dash; "lecture " would otherwise become "lecture-" and
  // match no word.
  if (!plain.empty() && plain.back() == '-') plain.pop_back();
  return plain;
}

struct Word {
  std::string_view word;
  int value;
};

// The words must be written as Plain returns them, or no typed text can equal them. "prog-defaut"
// is there so that the displayed "prog. défaut" can be typed too.
constexpr std::array kOperationWords = {
    Word{"lecture", static_cast<int>(Operation::kRead)},
    Word{"programmation", static_cast<int>(Operation::kProgram)},
    Word{"verification", static_cast<int>(Operation::kVerify)},
    Word{"defaut", static_cast<int>(Operation::kFactory)},
    Word{"prog-defaut", static_cast<int>(Operation::kFactory)},
};

constexpr std::array kOutcomeWords = {
    Word{"reussi", static_cast<int>(Outcome::kSucceeded)},
    Word{"echec", static_cast<int>(Outcome::kFailed)},
    Word{"abandonne", static_cast<int>(Outcome::kAbandoned)},
    Word{"fin-non-confirmee", static_cast<int>(Outcome::kEndNotConfirmed)},
    Word{"verification-differente", static_cast<int>(Outcome::kVerifyDifferent)},
    Word{"interrompu", static_cast<int>(Outcome::kInterrupted)},
    Word{"en-cours", static_cast<int>(Outcome::kRunning)},
};

// Only a whole word matches, not a beginning of one. Values travel as int so that one template
// serves both enums; the caller casts back to the enum its table was built from.
template <std::size_t N>
std::optional<int> FindWord(const std::array<Word, N>& words, std::string_view typed) {
  const std::string plain = Plain(typed);
  for (const Word& word : words)
    if (word.word == plain) return word.value;
  return std::nullopt;
}

// Returns a reference into a constant table, so the views taken from it stay valid. A value
// without a row reads as the first one, so a new enumerator needs its own row.
const OperationName& NameOf(Operation operation) {
  for (const OperationName& name : kOperations)
    if (name.operation == operation) return name;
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

Outcome OutcomeFromCode(std::string_view code) {
  // Two rows have an empty code. Skipping it here sends an empty code to kUnfinished whatever the
  // row order, and kRunning never comes out of a stored code.
  for (const OutcomeName& name : kOutcomes)
    if (!code.empty() && name.code == code) return name.outcome;
  return Outcome::kUnfinished;
}

std::optional<Operation> OperationFromWord(std::string_view word) {
  const auto found = FindWord(kOperationWords, word);
  if (!found) return std::nullopt;
  return static_cast<Operation>(*found);
}

std::optional<Outcome> OutcomeFromWord(std::string_view word) {
  const auto found = FindWord(kOutcomeWords, word);
  if (!found) return std::nullopt;
  return static_cast<Outcome>(*found);
}

std::optional<std::string> LotFromWord(std::string_view word) {
  if (word.size() < 4 || word.size() > 64) return std::nullopt;
  std::string lot;
  for (const char c : word) {
    if (c >= '0' && c <= '9') {
      lot += c;
    } else if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
      // Setting bit 0x20 lowers an ASCII letter: 'A' (0x41) becomes 'a' (0x61), and a lower-case
      // letter already has it.
      lot += static_cast<char>(c | 0x20);
    } else {
      return std::nullopt;
    }
  }
  return lot;
}

// Kept in step with kOperationWords by hand; the second spelling "prog-defaut" is accepted but not
// listed.
std::string_view OperationWords() { return "lecture, programmation, verification, defaut"; }

std::string_view OutcomeWords() {
  return "reussi, echec, abandonne, interrompu, en-cours, fin-non-confirmee, "
         "verification-differente";
}

bool OutcomeMatches(Outcome outcome, Outcome wanted) {
  const auto interrupted = [](Outcome o) {
    return o == Outcome::kInterrupted || o == Outcome::kUnfinished;
  };
  // Wanting either interrupted kind accepts both; kRunning, though also without a stored code,
  // matches only itself.
  if (interrupted(wanted)) return interrupted(outcome);
  return outcome == wanted;
}

std::string OutcomeWithReason(const JournalRecord& record) {
  std::string text(OutcomeText(record.outcome));
  // The reason is added whatever the outcome, not just for a failure.
  if (!record.reason.empty()) text += " : " + record.reason;
  return text;
}

// "/tmp/Radio.PX3" gives "radio.px3", and a path ending in '/' gives an empty key. Bytes outside A
// to Z stay as they are, so "É" and "é" remain different.
std::string FileNameKey(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace px3::journal
