#pragma once
// Field values from the nodes toml++ reads.
#include <string>
#include <variant>

#include <toml++/toml.h>

#include "fields/field_value.h"

namespace px3::fields {

// A value, or why the node cannot be one (French).
using NodeReading = std::variant<FieldValue, std::string>;

// A string, an integer, a boolean (true is "oui"), a decimal number (its
// shortest text), an array of these, or a table { brut = ... } holding one.
NodeReading ValueOfNode(const toml::node& node);

}  // namespace px3::fields
