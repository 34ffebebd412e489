/*
 * Makes a directory with mkdtemp, enters it, and serves file copies, writes and reads by name
 * inside it until the destructor goes back and deletes it.
 */
#include "scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace px3::testing {

std::filesystem::path DataDir() {
  if (const char* dir = std::getenv("PX3_DATA_DIR")) return dir;
  return std::filesystem::path(PX3_SOURCE_DIR) / "data";
}

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "px3-test-XXXXXX").string();
  // mkdtemp rewrites the six X in place, so `pattern` then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch directory");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  // Gives the owner access again, since a test may have taken it away and remove_all could not
  // empty the directory.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::CopyDataFile(const std::string& name) const {
  std::filesystem::copy_file(DataDir() / name, path_ / name,
                             std::filesystem::copy_options::overwrite_existing);
}

void ScratchDir::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string ScratchDir::ReadFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace px3::testing
