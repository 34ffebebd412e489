/*
 * Builds Field objects for the common sorts of value: yes or no, two names, a choice, a number, a
 * number or none. Each builder gives MakeField a getter that turns the stored value into a
 * FieldValue, a setter that does the reverse, and a JSON Schema of what is accepted. A setter
 * returns an empty string on success; otherwise it returns the French reason and has left the
 * configuration untouched. Where a builder takes an apply function and one is given, the setter
 * calls it instead of writing through access.
 */
#include "fields/field_kinds.h"

#include <algorithm>


namespace px3::fields {
namespace {

// Used on both sides of a comparison, so names match whatever their spaces. Only the space
// character is removed, not tabs.
std::string WithoutSpaces(std::string_view text) {
  std::string out = Folded(text);
  std::erase(out, ' ');
  return out;
}

std::string NamesList(const std::vector<std::string>& names) {
  std::string out;
  // Three names read "a, b ou c", two read "a ou b", and one stands alone.
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " ou " : ", ") + names[i];
  return out;
}

}  // namespace

std::string SchemaOfNames(const std::vector<std::string>& names) {
  std::string out = "{\"type\": \"string\", \"enum\": [";
  for (std::size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : ", ") + QuotedText(names[i]);
  return out + "]}";
}

std::string SchemaOfPattern(std::string_view pattern) {
  return "{\"type\": \"string\", \"pattern\": " + QuotedText(pattern) + "}";
}

std::string SchemaOfNumber(int low, int high, int step) {
  std::string out = "{\"type\": \"integer\", \"minimum\": " + std::to_string(low) +
                    ", \"maximum\": " + std::to_string(high);
  // Left out for a step of 1, which every integer satisfies.
  if (step != 1) out += ", \"multipleOf\": " + std::to_string(step);
  return out + "}";
}

std::string SchemaOfList(const std::string& items, int most, int least) {
  return "{\"type\": \"array\", \"items\": " + items + ", \"minItems\": " + std::to_string(least) +
         ", \"maxItems\": " + std::to_string(most) + "}";
}

std::string SchemaOfEither(const std::string& a, const std::string& b) {
  return "{\"anyOf\": [" + a + ", " + b + "]}";
}

Field MakeField(FieldBasics basics, std::string accepted, std::function<FieldValue(const RadioConfig&)> get,
           std::function<std::string(RadioConfig&, const FieldValue&)> set, std::string schema) {
  // mayReach, whyNotKept and takenAsSaved stay empty here.
  Field f;
  f.schema = std::move(schema);
  f.key = basics.key;
  const std::size_t dot = basics.key.rfind('.');
  // A key without a dot gets an empty section and is its own name.
  f.section = dot == std::string::npos ? std::string() : basics.key.substr(0, dot);
  f.name = dot == std::string::npos ? basics.key : basics.key.substr(dot + 1);
  f.label = std::move(basics.label);
  f.accepted = std::move(accepted);
  f.get = std::move(get);
  f.set = std::move(set);
  f.reaches = std::move(basics.reaches);
  return f;
}

std::vector<ReachedBits> Bytes(std::size_t first, std::size_t count) {
  std::vector<ReachedBits> bits;
  for (std::size_t i = 0; i < count; ++i) bits.push_back({first + i, 0xFF});
  return bits;
}

std::vector<ReachedBits> Bits(std::size_t index, std::uint8_t mask) { return {{index, mask}}; }

// Keeps the order of the parts and does not merge entries for the same byte.
std::vector<ReachedBits> Joined(std::vector<std::vector<ReachedBits>> parts) {
  std::vector<ReachedBits> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Returns the problem, or an empty string once `text` is filled; on a list `text` is left as it
// was.
std::string ExpectedText(const FieldValue& value, std::string& text) {
  if (value.kind == FieldValue::kList) return "une valeur seule est attendue, pas une liste";
  text = value.text;
  return {};
}

std::optional<int> NumberOf(const FieldValue& value, int max) {
  if (value.kind == FieldValue::kList) return std::nullopt;
  const auto n = WholeNumber(value.text, max);
  if (!n) return std::nullopt;
  return static_cast<int>(*n);
}

std::string OutOfLimits(int low, int high, const std::string& unit) {
  const std::string u = unit.empty() ? "" : " " + unit;
  return "hors limites : de " + std::to_string(low) + u + " à " + std::to_string(high) + u;
}

Field YesNoField(FieldBasics basics, Access<bool> access, std::function<void(RadioConfig&, bool)> apply) {
  return MakeField(
      std::move(basics), "oui ou non",
      [access](const RadioConfig& c) { return FieldValue::Text(Read(access, c) ? "oui" : "non"); },
      [access, apply](RadioConfig& c, const FieldValue& v) -> std::string {
        std::string text;
        if (auto problem = ExpectedText(v, text); !problem.empty()) return problem;
        const std::string folded = Folded(text);
        if (folded != "oui" && folded != "non") return "oui ou non attendu";
        // An empty std::function tests false, and the value is then written directly through
        // access.
        if (apply)
          apply(c, folded == "oui");
        else
          access(c) = folded == "oui";
        return {};
      },
      SchemaOfNames({"oui", "non"}));
}

Field TwoNamesField(FieldBasics basics, Access<bool> access, std::string falseName,
                    std::string trueName) {
  const std::string accepted = falseName + " ou " + trueName;
  return MakeField(
      std::move(basics), accepted,
      [=](const RadioConfig& c) { return FieldValue::Text(Read(access, c) ? trueName : falseName); },
      [=](RadioConfig& c, const FieldValue& v) -> std::string {
        std::string text;
        if (auto problem = ExpectedText(v, text); !problem.empty()) return problem;
        // The two names must still differ once folded and without spaces, or the second could
        // never be chosen.
        if (WithoutSpaces(text) == WithoutSpaces(falseName))
          access(c) = false;
        else if (WithoutSpaces(text) == WithoutSpaces(trueName))
          access(c) = true;
        else
          return accepted + " attendu";
        return {};
      },
      SchemaOfNames({falseName, trueName}));
}

Field ChoiceField(FieldBasics basics, Access<std::uint8_t> access, Choice choice,
                  std::function<void(RadioConfig&, std::uint8_t)> apply) {
  const std::string accepted = NamesList(choice.names);
  return MakeField(
      std::move(basics), accepted,
      [=](const RadioConfig& c) {
        const int code = Read(access, c);
        // With first = 1, code 3 is names[2]. A code outside the names is returned as a raw
        // number, so that it is shown rather than lost.
        const int i = code - choice.first;
        if (i >= 0 && i < static_cast<int>(choice.names.size()))
          return FieldValue::Text(choice.names[static_cast<std::size_t>(i)]);
        return FieldValue::Number(code).Raw();
      },
      [=](RadioConfig& c, const FieldValue& v) -> std::string {
        std::optional<int> code;
        if (v.kind == FieldValue::kText) {
          for (std::size_t i = 0; i < choice.names.size(); ++i)
            if (WithoutSpaces(v.text) == WithoutSpaces(choice.names[i]))
              code = choice.first + static_cast<int>(i);
        }
        // A raw value is read as a number only when it matched no name, and is held to rawLow and
        // rawHigh instead of the list.
        if (!code && v.raw) {
          code = NumberOf(v, 255);
          if (code && (*code < choice.rawLow || *code > choice.rawHigh))
            return "valeur brute hors limites : de " + std::to_string(choice.rawLow) + " à " +
                   std::to_string(choice.rawHigh);
        }
        if (!code) return accepted + " attendu";
        // The raw path stays within 255 through NumberOf; for the names, first plus the last index
        // must fit in a byte as well.
        const auto byte = static_cast<std::uint8_t>(*code);
        if (apply)
          apply(c, byte);
        else
          access(c) = byte;
        return {};
      },
      SchemaOfNames(choice.names));
}

namespace {

// The byte a shown number stands for, or why it stands for none.
std::string StoredNumber(const FieldValue& v, const NumberLimits& limits, std::uint8_t& stored) {
  // The cap keeps the number well within an int.
  const std::optional<int> shown = NumberOf(v, 1'000'000);
  // Blanks around the number are trimmed before the search, so only one inside it, as in "1 000",
  // gets this message.
  if (!shown && v.kind != FieldValue::kList &&
      TrimmedBlanks(v.text).find_first_of(" \t") != std::string_view::npos)
    return "blanc dans le nombre : des chiffres seulement";
  if (!shown) return "nombre attendu";
  // With a factor of 10, 120 is stored as 12 and 125 is refused. The factor must not be 0.
  if (*shown % limits.factor != 0)
    return "multiple de " + std::to_string(limits.factor) + " " + limits.unit + " attendu";
  const int value = *shown / limits.factor;
  if (v.raw) {
    // A raw value escapes the screen's limits but must fit in one byte: with a factor of 10 the
    // highest is 2550.
    if (value > 255) return "valeur brute hors limites : de 0 à " + std::to_string(255 * limits.factor);
  } else if (value < limits.low || value > limits.high) {
    return OutOfLimits(limits.low * limits.factor, limits.high * limits.factor, limits.unit);
  }
  stored = static_cast<std::uint8_t>(value);
  return {};
}

FieldValue ShownNumber(std::uint8_t stored, const NumberLimits& limits) {
  const FieldValue shown = FieldValue::Number(stored * limits.factor);
  // A byte outside the limits is marked raw, which is the form StoredNumber accepts back for it.
  return stored >= limits.low && stored <= limits.high ? shown : shown.Raw();
}

}  // namespace

Field NumberField(FieldBasics basics, Access<std::uint8_t> access, NumberLimits limits,
                  std::function<void(RadioConfig&, std::uint8_t)> apply) {
  const std::string u = limits.unit.empty() ? "" : " " + limits.unit;
  std::string accepted = "de " + std::to_string(limits.low * limits.factor) + u + " à " +
                         std::to_string(limits.high * limits.factor) + u;
  // The step is named only when it is not 1.
  if (limits.factor != 1) accepted += ", par " + std::to_string(limits.factor) + u;
  return MakeField(
      std::move(basics), accepted,
      [=](const RadioConfig& c) { return ShownNumber(Read(access, c), limits); },
      [=](RadioConfig& c, const FieldValue& v) -> std::string {
        std::uint8_t stored = 0;
        if (auto problem = StoredNumber(v, limits, stored); !problem.empty()) return problem;
        if (apply)
          apply(c, stored);
        else
          access(c) = stored;
        return {};
      },
      SchemaOfNumber(limits.low * limits.factor, limits.high * limits.factor, limits.factor));
}

Field NumberOrNoneField(FieldBasics basics, Access<std::uint8_t> access, NumberLimits limits,
                        std::uint8_t noneValue, std::string noneText) {
  const std::string accepted = noneText + ", ou de " + std::to_string(limits.low) + " à " +
                               std::to_string(limits.high);
  return MakeField(
      std::move(basics), accepted,
      [=](const RadioConfig& c) {
        const std::uint8_t stored = Read(access, c);
        // Tested before the limits, since noneValue may lie outside them and would otherwise be
        // shown as a raw number.
        if (stored == noneValue) return FieldValue::Text(noneText);
        return ShownNumber(stored, limits);
      },
      [=](RadioConfig& c, const FieldValue& v) -> std::string {
        if (v.kind == FieldValue::kText && Folded(v.text) == Folded(noneText)) {
          access(c) = noneValue;
          return {};
        }
        std::uint8_t stored = 0;
        // This compares with the exact wording StoredNumber returns, so the two texts must change
        // together. Other reasons are passed on as they are.
        if (auto problem = StoredNumber(v, limits, stored); !problem.empty())
          return problem == "nombre attendu" ? noneText + " ou un nombre attendu" : problem;
        // A number equal to noneValue is refused, raw or not, because it would be read back as
        // noneText.
        if (stored == noneValue) return OutOfLimits(limits.low, limits.high, limits.unit);
        access(c) = stored;
        return {};
      },
      SchemaOfEither(SchemaOfNames({noneText}), SchemaOfNumber(limits.low, limits.high)));
}

}  // namespace px3::fields
