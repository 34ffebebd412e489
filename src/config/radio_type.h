#pragma once
// The radio type and the access code as the "Divers" screen shows and
// changes them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "image/area_type_and_code.h"

namespace px3 {

// The six-character name shown for a type byte: "PX  40", "PX  80",
// "PX 160", "PX 450", or "PX XXX" for no known type.
std::string_view RadioTypeName(std::uint8_t radioType);

// The items of the type list; item k (from 1) is type k - 1.
inline constexpr std::array<std::string_view, 4> kRadioTypeItems = {"VE40", "VU80", "ZA160",
                                                                     "RI450"};

// A type byte brings the band values of that type.
void SetRadioType(std::uint8_t radioType, TypeAndCode& target);
// Choosing item k (1..4) of the type list: the type and its band values.
void SelectRadioType(int item, TypeAndCode& target);

// The two lines of the type window.
std::array<std::string, 2> TypeAndCodeLines(const TypeAndCode& typeAndCode);

// The access code as typed: exactly eight digits.
inline constexpr std::string_view kAccessCodeCharacters = "0123456789";
bool IsAccessCodeEntry(std::string_view entry);
// Takes a typed code when it is a complete entry; an empty or partial one
// (Esc) leaves the code as it was. Returns whether the code changed.
bool ApplyAccessCodeEntry(std::string_view entry, TypeAndCode& target);

}  // namespace px3
