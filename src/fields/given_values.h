#pragma once
// Values given by key (after KEY= on px3 set, in an imported text, in the
// cells of a channel plan or of a fleet's table), all taken by one rule:
// each value is stored exactly as given, or the whole is refused, with the
// key, the value and what the value needs. A value is set as the screens
// set it, in the catalogue's order whatever the order it was given in; then
// the configuration is saved and loaded again, and each value must read
// back as it was set. What follows from a value is derived, as the screens
// derive it: a frequency given to a channel makes it present.
#include <string>
#include <vector>

#include "config/configuration.h"
#include "fields/field_value.h"

namespace px3::fields {

struct GivenValue {
  std::string key;
  FieldValue value;
  int line = 0;    // where the text gives it, from 1; 0 when no text does
  int column = 0;  // from 1; 0 when unknown
  // Not given but following from what was (the channel of a row made
  // present): taken without being checked.
  bool derived = false;
};

struct ValueProblem {
  int line = 0;
  int column = 0;
  std::string key;
  std::string value;   // as given, written as in a TOML text; empty for none
  std::string reason;  // French
  // "canal.05.present = "oui" : ..."
  std::string Describe() const;
};

struct GivenOptions {
  // Goes on past a refused value, so that every problem is named at once.
  bool allProblems = false;
};

// Sets `given` on the configuration. Refused (at the first problem, or
// with all of them): the configuration is left as it was.
std::vector<ValueProblem> ApplyGivenValues(const std::vector<GivenValue>& given,
                                           Configuration& configuration,
                                           const GivenOptions& options = {});

// The configuration the values make, those refused left out, unchecked:
// which bits the values leave to others.
RadioConfig WithGivenValues(const std::vector<GivenValue>& given, const RadioConfig& config);

}  // namespace px3::fields
