#pragma once
// The system's error numbers in French words, for px3's messages on standard
// error, which are in French like its screens.
#include <string>

namespace px3 {

std::string SystemErrorText(int error);

}  // namespace px3
