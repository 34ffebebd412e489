/*
 * Builds the list of fields and searches it by key, by image bit or by key prefix. The searches
 * scan it from start to end and return pointers into it, which stay valid because the list is
 * built once, on first use, and is const.
 */
#include "fields/field_catalogue.h"

#include "fields/catalogue_parts.h"

namespace px3::fields {
namespace {

std::vector<Field> Built() {
  std::vector<Field> fields;
  AddTypeAndCode(fields);
  AddChannels(fields);
  AddSelectiveCalls(fields);
  AddFunctionalities(fields);
  AddDisplay(fields);
  return fields;
}

}  // namespace

const std::vector<Field>& Catalogue() {
  static const std::vector<Field> fields = Built();
  return fields;
}

const Field* FindField(std::string_view key) {
  for (const Field& f : Catalogue())
    if (f.key == key) return &f;
  return nullptr;
}

std::vector<const Field*> FieldsReaching(std::size_t index, std::uint8_t bits) {
  std::vector<const Field*> found;
  for (const Field& f : Catalogue())
    for (const ReachedBits& r : f.reaches)
      if (r.index == index && (r.mask & bits) != 0) {
        // The break keeps a field from being listed twice when several of its entries match.
        found.push_back(&f);
        break;
      }
  return found;
}

std::vector<const Field*> FieldsUnder(std::string_view prefix) {
  std::vector<const Field*> found;
  for (const Field& f : Catalogue()) {
    const std::string_view key = f.key;
    // The dot keeps whole key parts together: "canal.0" does not find "canal.03.emission".
    if (key == prefix || (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix &&
                          key[prefix.size()] == '.'))
      found.push_back(&f);
  }
  return found;
}

}  // namespace px3::fields
