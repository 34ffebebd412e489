/*
 * Shows and edits the type and code of a TypeAndCode in place. A choice in the list goes through
 * SelectRadioType to SetRadioType, which keeps the band values in step with the type byte; a typed
 * code is stored only once IsAccessCodeEntry accepts it.
 */
#include "config/radio_type.h"

#include <algorithm>

#include "image/band_table.h"
#include "platform/text/cp437.h"

namespace px3 {

std::string_view RadioTypeName(std::uint8_t radioType) {
  static constexpr std::array<std::string_view, 4> kNames = {"PX  40", "PX  80", "PX 160",
                                                             "PX 450"};
  return radioType < kNames.size() ? kNames[radioType] : "PX XXX";
}

void SetRadioType(std::uint8_t radioType, TypeAndCode& target) {
  target.radioType = radioType;
  SetBandValues(radioType, target);
}

void SelectRadioType(int item, TypeAndCode& target) {
  // An item outside the list, such as 0, changes nothing. Item 3 sets type byte 2.
  if (item < 1 || item > static_cast<int>(kRadioTypeItems.size())) return;
  SetRadioType(static_cast<std::uint8_t>(item - 1), target);
}

std::array<std::string, 2> TypeAndCodeLines(const TypeAndCode& typeAndCode) {
  return {std::string("Type du poste : "_cp) + std::string(RadioTypeName(typeAndCode.radioType)),
          std::string("Code d'accès  : "_cp) + typeAndCode.accessCode};
}

bool IsAccessCodeEntry(std::string_view entry) {
  return entry.size() == kAccessCodeLength &&
         std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ApplyAccessCodeEntry(std::string_view entry, TypeAndCode& target) {
  if (!IsAccessCodeEntry(entry)) return false;
  target.accessCode = entry;
  // Also true when the typed code equals the stored one.
  return true;
}

}  // namespace px3
