#pragma once
// A folder of the fuzz target's own, removed at exit, where each input is
// written as the file px3 would read, so the input goes through the same open
// and read as at run time. It is in memory (/dev/shm) unless TMPDIR names
// another place: on a disk, truncating and rewriting a file for every input
// costs a flush and a discard each time, half of a target's time.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace px3::fuzz {

class InputFolder {
 public:
  InputFolder() : path_(Base() / ("px3-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~InputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  InputFolder(const InputFolder&) = delete;
  InputFolder& operator=(const InputFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The bytes as the file `name` of the folder, replacing what it held.
  std::filesystem::path Write(const std::string& name, const std::uint8_t* data,
                              std::size_t size) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
  }

 private:
  static std::filesystem::path Base() {
    if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0)
      return "/dev/shm";
    return std::filesystem::temp_directory_path();
  }

  std::filesystem::path path_;
};

// The one folder of this process.
inline const InputFolder& Inputs() {
  static const InputFolder folder;
  return folder;
}

}  // namespace px3::fuzz
