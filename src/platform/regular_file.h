#pragma once
// Reading a file that must be an ordinary file. The open never waits (a FIFO
// in its place would block it) and anything but a regular file is refused
// (a FIFO, a device such as /dev/zero, a directory), so a read always ends.
#include <cstddef>
#include <filesystem>
#include <string>

namespace px3 {

class RegularFileReader {
 public:
  explicit RegularFileReader(const std::filesystem::path& path);
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // Why the file could not be opened or read (the system's reason).
  const std::string& reason() const { return reason_; }
  bool failed() const { return failed_; }

  // Reads the next line into `line`, keeping at most `keep` characters and
  // skipping the rest of it, so memory stays bounded whatever the file
  // holds. The line end (LF, with a CR before it) is not kept. False at the
  // end of the file or on a read error (failed() then says so).
  bool ReadLine(std::string& line, std::size_t keep);

 private:
  bool Fill();

  int fd_ = -1;
  std::string reason_;
  bool failed_ = false;
  bool atEnd_ = false;
  char buffer_[4096];
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

}  // namespace px3
