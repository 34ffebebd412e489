#pragma once
// The serial number of a set as the printout and the journal take it.
#include <algorithm>
#include <string_view>

#include "config/printout_text.h"

namespace px3::cli {

// Exactly six digits.
inline bool IsSerialNumber(std::string_view text) {
  return text.size() == kSerialNumberLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace px3::cli
