/*
 * Turns a TOML node into a field value by testing its type in turn, and calls itself for array
 * elements and for the inside of a table. A refusal travels up as a string in place of the value.
 */
#include "fields/toml_values.h"

#include <array>
#include <charconv>

namespace px3::fields {

NodeReading ValueOfNode(const toml::node& node) {
  if (const auto* s = node.as_string()) return FieldValue::Text(s->get());
  if (const auto* i = node.as_integer()) return FieldValue::Number(i->get());
  if (const auto* b = node.as_boolean()) return FieldValue::Text(b->get() ? "oui" : "non");
  if (const auto* f = node.as_floating_point()) {
    std::array<char, 64> buffer{};
    // to_chars writes no terminating zero, so the returned end pointer is what bounds the text.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), f->get()).ptr;
    return FieldValue::Text(std::string(buffer.data(), end));
  }
  if (const auto* a = node.as_array()) {
    std::vector<FieldValue> items;
    for (const toml::node& element : *a) {
      NodeReading item = ValueOfNode(element);
      // One refused element refuses the whole array, with that element's reason.
      if (auto* problem = std::get_if<std::string>(&item)) return *problem;
      items.push_back(std::get<FieldValue>(std::move(item)));
    }
    return FieldValue::List(std::move(items));
  }
  if (const auto* t = node.as_table()) {
    const toml::node* inner = t->get("brut");
    if (t->size() != 1 || inner == nullptr || inner->is_table())
      return std::string("table inattendue (seule { brut = ... } est admise)");
    NodeReading value = ValueOfNode(*inner);
    // Only a value is marked raw; a refusal passes through unchanged.
    if (auto* v = std::get_if<FieldValue>(&value)) v->raw = true;
    return value;
  }
  return std::string("date ou heure inattendue");
}

}  // namespace px3::fields
