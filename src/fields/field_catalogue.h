#pragma once
// The named fields of a configuration: every value a technician edits on the
// screens under one stable key (lower case, French words, dots), with its
// label as the screens show it, its value written as the screens show it and
// the limits of the screen's dialog. The text forms (export, import, get,
// set, channel plans) all read this one table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fields/field_value.h"
#include "image/radio_config.h"

namespace px3::fields {

// Bits of one image byte.
struct ReachedBits {
  std::size_t index;
  std::uint8_t mask;
};

struct Field {
  std::string key;      // "canal.03.emission"
  std::string section;  // the key up to its last dot: "canal.03"
  std::string name;     // the key after it: "emission"
  std::string label;    // UTF-8, as the screens show it
  std::string accepted; // UTF-8: the values the screens accept ("1 à 18", "oui ou non")
  // The values the screens accept as a JSON Schema of the TOML value (a raw
  // value aside): {"type": "string", "enum": ["oui", "non"]}.
  std::string schema = "{}";
  // The value of the configuration, raw when the screens could not give it.
  std::function<FieldValue(const RadioConfig&)> get;
  // Sets the field as the screens do (with their side effects on other
  // values); an empty result, or why the value is refused (French). A raw
  // value is checked only against what the image can hold.
  std::function<std::string(RadioConfig&, const FieldValue&)> set;
  // The image bits that a change of this field changes once encoded (each of
  // them for some value).
  std::vector<ReachedBits> reaches;
  // Bits it may change besides, through what the screens redo after it (the
  // display layouts rebuilt when a symbol's length follows new variable
  // tones), depending on the rest of the configuration.
  std::vector<ReachedBits> mayReach;
  // Why a value this field took would not be read back as given once the
  // configuration is saved and loaded (French, the configuration as the
  // command left it): what the value follows, and what to give with it.
  // Empty for a field whose values always read back.
  std::function<std::string(const RadioConfig&)> whyNotKept;
  // Whether the value `given`, set in `edited`, is taken as a save writes it
  // though `loaded` (that save loaded again) reads it otherwise: a layout
  // whose symbols overlap, as only an image holds one, loses in a save the
  // places of the symbols it hides, as on the screens; and the telephone
  // layout is read back over the standard one.
  std::function<bool(const FieldValue& given, const RadioConfig& edited, const RadioConfig& loaded)>
      takenAsSaved;
};

// Every field, in the order of the menu tree: "Divers", "Canaux",
// "Appel Sélectif" (its options, sequences, inter-sequences, trains, tempos,
// call-back, memorisation, abbreviated numbers), "Fonctionnalités",
// "Affichage". Fields are set in this order, so a field whose screen also
// changes others (the transfer, the fleets, a sequence's tones) comes before
// them.
const std::vector<Field>& Catalogue();

// The field of a key, or nullptr.
const Field* FindField(std::string_view key);

// The fields that reach some of `bits` of byte `index`, in the catalogue's
// order.
std::vector<const Field*> FieldsReaching(std::size_t index, std::uint8_t bits);

// The fields whose key is `prefix` or starts with `prefix` followed by a dot.
std::vector<const Field*> FieldsUnder(std::string_view prefix);

}  // namespace px3::fields
