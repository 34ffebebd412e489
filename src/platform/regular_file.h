#pragma once
// Opening the files px3 reads (the factory file, configuration files, the
// simulated set's EEPROM) so that no name can hold it up or feed it without
// end: the open does not block (a FIFO with no writer would wait for one
// for ever), and only a regular file is kept, never a FIFO, a device such as
// /dev/zero, a socket or a directory.
#include <filesystem>
#include <string>

#include "platform/error_text.h"

namespace px3 {

// A descriptor closed when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

struct OpenedFile {
  enum Outcome {
    kOpened,
    kMissing,     // no such file
    kForbidden,   // no permission
    kNotRegular,  // a FIFO, a device, a socket or a directory
    kFailed,      // any other error of the system
  };
  Outcome outcome = kFailed;
  FileDescriptor file;  // open for reading, blocking reads, when kOpened
  int error = 0;        // the system's error number, otherwise
  bool ok() const { return outcome == kOpened; }
  // Why it was refused, in French, for messages on standard error.
  std::string Reason() const;
};

OpenedFile OpenRegularFileForReading(const std::filesystem::path& path);

}  // namespace px3
