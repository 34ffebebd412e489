#include "platform/process/user_identity.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <vector>

namespace px3 {

std::string LoginName() {
  const uid_t uid = ::getuid();
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name)
    return found->pw_name;
  return std::to_string(uid);
}

std::string HostName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return {};
  return name.data();
}

}  // namespace px3
