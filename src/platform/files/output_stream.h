#pragma once
// Writing to a file descriptor (standard output above all) through an
// std::ostream that keeps the system's reason for a failure, so that a full
// disk or a closed pipe is reported with its cause instead of being lost in
// a buffer. Writes go out at each flush and whenever the buffer fills.
#include <array>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "platform/files/regular_file.h"

namespace px3 {

class DescriptorOutputBuffer : public std::streambuf {
 public:
  explicit DescriptorOutputBuffer(int fd);
  ~DescriptorOutputBuffer() override;
  DescriptorOutputBuffer(const DescriptorOutputBuffer&) = delete;
  DescriptorOutputBuffer& operator=(const DescriptorOutputBuffer&) = delete;

  // The system's error number of the first write that failed; 0 when none.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Send();

  int fd_;
  int error_ = 0;
  std::array<char, 4096> buffer_{};
};

class DescriptorOutputStream : public std::ostream {
 public:
  explicit DescriptorOutputStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }
  int error() const { return buffer_.error(); }

 private:
  DescriptorOutputBuffer buffer_;
};

// The system's error that made `os` fail, when it writes to a descriptor;
// 0 otherwise (a string stream, or no failure).
int OutputErrorOf(const std::ostream& os);

// Writes all of `bytes` to `fd`; 0, or the system's error number.
int WriteWhole(int fd, std::string_view bytes);

// An output to be written as it is, rather than replaced by a new file: a
// FIFO, a device (/dev/null, a terminal), a socket: anything that exists and
// is neither a regular file nor a folder.
bool IsStraightOutput(const std::filesystem::path& path);

// Opens a straight output for writing. A FIFO waits here for its reader.
struct OpenedOutput {
  FileDescriptor file;
  int error = 0;  // when not opened
};
OpenedOutput OpenStraightOutput(const std::filesystem::path& path);

}  // namespace px3
