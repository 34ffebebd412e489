#pragma once
// The kinds of values the catalogue is made of, each with the form the
// screens show it in and the limits of the dialog that changes it. The
// catalogue's files build their fields with these.
#include <cstdint>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "fields/field_catalogue.h"

namespace px3::fields {

// Where a field's value lives in the configuration. Getting a value only
// reads through it.
template <class T>
using Access = std::function<T&(RadioConfig&)>;

template <class T>
const T& Read(const Access<T>& access, const RadioConfig& config) {
  return access(const_cast<RadioConfig&>(config));
}

// What every field states about itself.
struct FieldBasics {
  std::string key;
  std::string label;
  std::vector<ReachedBits> reaches;
};

// A field of its own kind: `accepted` says what the set accepts (UTF-8),
// `schema` the same as a JSON Schema.
Field MakeField(FieldBasics basics, std::string accepted,
                std::function<FieldValue(const RadioConfig&)> get,
                std::function<std::string(RadioConfig&, const FieldValue&)> set,
                std::string schema = "{}");

// JSON Schemas of the values: one of a few texts; a text matching a
// regular expression; a whole number from low to high, by `step`; a list of
// such items.
std::string SchemaOfNames(const std::vector<std::string>& names);
std::string SchemaOfPattern(std::string_view pattern);
std::string SchemaOfNumber(int low, int high, int step = 1);
std::string SchemaOfList(const std::string& items, int most, int least = 0);
std::string SchemaOfEither(const std::string& a, const std::string& b);

// Bits [first, first + count) of consecutive whole bytes.
std::vector<ReachedBits> Bytes(std::size_t first, std::size_t count = 1);
std::vector<ReachedBits> Bits(std::size_t index, std::uint8_t mask);
std::vector<ReachedBits> Joined(std::vector<std::vector<ReachedBits>> parts);

// "oui" / "non". `apply` replaces the plain assignment when the screen does
// more than set the flag.
Field YesNoField(FieldBasics basics, Access<bool> access,
                 std::function<void(RadioConfig&, bool)> apply = {});

// A flag shown as one of two names (false first).
Field TwoNamesField(FieldBasics basics, Access<bool> access, std::string falseName,
                    std::string trueName);

// A code shown by name: names[i] is code first + i. A code without a name
// (only an image can hold one) is written raw; a raw value is a name or a
// code from rawLow to rawHigh.
struct Choice {
  std::vector<std::string> names;  // UTF-8
  int first = 0;
  int rawLow = 0;
  int rawHigh = 255;
};
Field ChoiceField(FieldBasics basics, Access<std::uint8_t> access, Choice choice,
                  std::function<void(RadioConfig&, std::uint8_t)> apply = {});

// A byte shown as a number of `unit` (the byte times `factor`), from low to
// high in the byte's own units as the dialog takes them.
struct NumberLimits {
  int low = 0;
  int high = 255;
  int factor = 1;     // 10 for the durations counted in 10 ms
  std::string unit;   // "ms", "s" or empty
};
Field NumberField(FieldBasics basics, Access<std::uint8_t> access, NumberLimits limits,
                  std::function<void(RadioConfig&, std::uint8_t)> apply = {});

// The same, with one byte value meaning "none", shown as `noneText`.
Field NumberOrNoneField(FieldBasics basics, Access<std::uint8_t> access, NumberLimits limits,
                        std::uint8_t noneValue, std::string noneText);

// Shared checks of the value kinds.
std::string ExpectedText(const FieldValue& value, std::string& text);
std::optional<int> NumberOf(const FieldValue& value, int max);
std::string OutOfLimits(int low, int high, const std::string& unit);

}  // namespace px3::fields
