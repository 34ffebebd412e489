#pragma once
// How the panels write a yes/no setting, without the dialog that asks it.
#include <string>

namespace px3 {

// "oui" or "non".
inline std::string YesNoText(bool flag) { return flag ? "oui" : "non"; }

}  // namespace px3
