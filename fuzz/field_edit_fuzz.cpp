// Arbitrary bytes as what px3 set and px3 get are given: each line a
// KEY=VALUE, or, after "?", a prefix of keys. Whatever they are: no crash;
// a prefix names only the keys under it, and a whole key itself; refused
// values leave the configuration as it was, with a reason; taken ones read
// back, each as get then prints it, and giving those printed values again
// to the saved file changes nothing a load and save of it would not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "fields/field_catalogue.h"
#include "fields/given_values.h"

namespace px3::fuzz {

// Any image serves as the file the values are given to; one whose bytes all differ.
inline EepromImage FuzzEditedImage() {
  EepromImage image;
  for (std::size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 29 + 3);
  image[0x136] = 3;  // a type with a band, so that frequencies can be given
  return image;
}

inline bool PrefixNamesItsKeys(std::string_view prefix) {
  const std::vector<const fields::Field*> under = fields::FieldsUnder(prefix);
  for (const fields::Field* f : under) {
    const std::string_view key = f->key;
    if (key != prefix && (key.substr(0, prefix.size()) != prefix || key.size() <= prefix.size() ||
                          key[prefix.size()] != '.'))
      return false;
  }
  const fields::Field* whole = fields::FindField(prefix);
  return whole == nullptr || (under.size() == 1 && under[0] == whole);
}

// True when every invariant holds.
inline bool CheckGivenValues(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<fields::GivenValue> given;
  std::size_t start = 0;
  for (int line = 1; start <= text.size(); ++line) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view item = text.substr(start, end - start);
    start = end + 1;
    if (!item.empty() && item.front() == '?') {
      if (!PrefixNamesItsKeys(item.substr(1))) return false;
      continue;
    }
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    if (const auto value = fields::ParsePlainText(item.substr(equals + 1)))
      given.push_back({std::string(item.substr(0, equals)), *value, line, 1});
  }

  Configuration configuration(FuzzEditedImage());
  const EepromImage before = configuration.Image();
  const std::vector<fields::ValueProblem> problems = fields::ApplyGivenValues(given, configuration);
  if (!problems.empty()) {
    for (const fields::ValueProblem& p : problems)
      if (p.reason.empty()) return false;
    return configuration.Image() == before;
  }

  // What get prints of each value, given again to the saved file.
  const EepromImage saved = configuration.Image();
  const EepromImage resaved = Configuration(saved).Image();
  Configuration loaded(saved);
  std::vector<fields::GivenValue> again;
  for (const fields::GivenValue& g : given) {
    const std::string printed = fields::PlainText(fields::FindField(g.key)->get(loaded.config()));
    const auto value = fields::ParsePlainText(printed);
    if (!value) return false;
    again.push_back({g.key, *value, 0, 0});
  }
  if (!fields::ApplyGivenValues(again, loaded).empty()) return false;
  return loaded.Image() == resaved;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckGivenValues(data, size)) std::abort();
  return 0;
}
