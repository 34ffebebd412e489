#pragma once
// Who runs px3 and where, as the journal records it.
#include <string>

namespace px3 {

// The login name of the real user (its number when it has no name).
std::string LoginName();
// The machine's host name; empty when the system gives none.
std::string HostName();

}  // namespace px3
