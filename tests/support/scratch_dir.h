#pragma once
// A fresh temporary directory that becomes the current directory for the
// life of the object, as px3 works in its current directory.
#include <filesystem>
#include <string>

namespace px3::testing {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Copies a file of the shipped data directory (PX3_DATA_DIR, else data/).
  void CopyDataFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

std::filesystem::path DataDir();

}  // namespace px3::testing
