#include "platform/files/drive_probe.h"

#include <stdlib.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>

namespace px3 {

bool ProbeDrive(const std::filesystem::path& directory) {
  // A dot name keeps the scratch file out of the file lists, and mkostemp
  // creates it exclusively under a name nobody else holds.
  std::string path = (directory / ".px3-probe-XXXXXX").string();
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(path.c_str());
  return true;
}

}  // namespace px3
