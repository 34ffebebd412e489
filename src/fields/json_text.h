#pragma once
// Field values and the catalogue as JSON, for scripts (px3 get --json) and
// for editors that check a text against a schema (px3 export --schema).
#include <string>
#include <string_view>
#include <vector>

#include "fields/field_catalogue.h"

namespace px3::fields {

// A value as JSON: a text as a string, a number as a number, a list as an
// array, a raw value as { "brut": ... }.
std::string JsonValue(const FieldValue& value);

// The fields' values as one JSON object, each under its whole key, in the
// order given; one key a line.
std::string FieldsJson(const std::vector<const Field*>& fields, const RadioConfig& config);

// A JSON Schema (draft 4, which TOML editors read) of the text px3 export writes and px3 import
// takes: every section and key, with the values each accepts (types,
// names, ranges) and its label and accepted values as its description, and
// { brut = ... } wherever a value is given raw.
std::string ConfigurationSchema(std::string_view version);

}  // namespace px3::fields
