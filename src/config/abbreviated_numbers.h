#pragma once
// The abbreviated numbers' own rules: where typed digits go in the five
// positions of the relay or call sequence, and the line that shows a number
// (which also decides whether the number counts as defined).
#include <string>
#include <string_view>

#include "image/area_selcall_options.h"
#include "config/sequence_ops.h"

namespace px3 {

// Each variable position of `variable` takes the next typed digit, every
// other position 'F' (a variable position left without a digit too).
std::string PlaceDigits(std::string_view typed, const ToneFlags& variable);

// The digits of a text other than 'F', in order.
std::string DigitsShown(std::string_view digits);

// A number is defined once it shows a channel, relay digits or call digits.
bool DefinedAsShown(const AbbreviatedNumber& number);

// "Numéro n : " then the channel, the relay digits from column 23 and the
// call digits from column 37.
std::string AbbreviatedNumberLine(int n, const AbbreviatedNumber& number);

// "NON" on a number: no channel and no digit.
void ClearAbbreviatedNumber(AbbreviatedNumber& number);

}  // namespace px3
