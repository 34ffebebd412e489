#pragma once
// Opening the files px3 reads (the factory file, configuration files, the
// help and colour files, the simulated set's EEPROM) so that no name can hold
// it up or feed it without end: the open does not block (a FIFO with no
// writer would wait for one for ever), and only a regular file is kept, never
// a FIFO, a device such as /dev/zero, a socket or a directory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/error_text.h"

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
    kTooLarge,    // larger than any file of its kind
    kFailed,      // any other error of the system
  };
  Outcome outcome = kFailed;
  FileDescriptor file;  // open for reading, blocking reads, when kOpened
  int error = 0;        // the system's error number, otherwise
  std::uintmax_t limit = 0;  // kTooLarge: the most bytes such a file has
  bool ok() const { return outcome == kOpened; }
  // Why it was refused, in French, for messages on standard error.
  std::string Reason() const;
};

inline constexpr std::uintmax_t kAnySize = std::numeric_limits<std::uintmax_t>::max();

// `maxBytes`: a file larger than that is refused at once (kTooLarge),
// without a byte of it read.
OpenedFile OpenRegularFileForReading(const std::filesystem::path& path,
                                     std::uintmax_t maxBytes = kAnySize);

// Reads `file` from where it stands to its end in chunks, each handed to
// `take` until it returns false. 0, or the system's error number when a
// read failed.
int ReadChunks(const FileDescriptor& file, const std::function<bool(std::string_view)>& take);

// A text px3 reads whole (a TOML configuration, a channel plan, a fleet's
// template or table): far larger than any of them, small enough to hold.
inline constexpr std::size_t kMaxWholeTextBytes = 4 * 1024 * 1024;

// What a whole read gave: the bytes, or why there are none (French).
struct WholeFile {
  std::optional<std::string> bytes;
  std::string reason;  // when there are no bytes
};

// The regular file `path` read whole, refused when it holds more than
// `maxBytes` (checked at the open and again as it is read, since it may
// grow meanwhile).
WholeFile ReadWholeRegularFile(const std::filesystem::path& path,
                               std::size_t maxBytes = kMaxWholeTextBytes);

// The same of a stream already open (the standard input), read no further
// than one byte past the cap, so that an endless input is refused there.
WholeFile ReadWholeStream(std::istream& in, std::size_t maxBytes = kMaxWholeTextBytes);

// A regular file read line by line with bounded memory.
class RegularFileReader {
 public:
  explicit RegularFileReader(const std::filesystem::path& path, std::uintmax_t maxBytes = kAnySize);
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  bool isOpen() const { return file_.valid(); }
  // Why the file could not be opened or read (French).
  const std::string& reason() const { return reason_; }
  bool failed() const { return failed_; }

  // Reads the next line into `line`, keeping at most `keep` characters and
  // skipping the rest of it, so memory stays bounded whatever the file
  // holds. The line end (LF, with a CR before it) is not kept. False at the
  // end of the file or on a read error (failed() then says so).
  bool ReadLine(std::string& line, std::size_t keep);

 private:
  bool Fill();

  FileDescriptor file_;
  std::string reason_;
  bool failed_ = false;
  bool atEnd_ = false;
  char buffer_[4096];
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

}  // namespace px3
