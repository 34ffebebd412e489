/*
 * Carries the characters of an std::ostream to a descriptor and opens outputs that must be written
 * in place. Characters gather in the buffer until it fills or is flushed; then overflow or sync
 * calls Send, which passes them to WriteWhole. The first error is kept and stops later sends, and
 * OutputErrorOf finds it again from a plain stream. The buffer does not close its descriptor,
 * which must stay open until the buffer is destroyed.
 */
#include "platform/files/output_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>

namespace px3 {

DescriptorOutputBuffer::DescriptorOutputBuffer(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// A failure in this last send can reach nobody: a caller who needs the result must flush and read
// error() before the end.
DescriptorOutputBuffer::~DescriptorOutputBuffer() { Send(); }

bool DescriptorOutputBuffer::Send() {
  const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // Only the pointers are reset; the pending bytes stay in place for the write below. After a
  // failure they are dropped, so the buffer cannot stay full.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (pending.empty()) return error_ == 0;
  // After a failure nothing more is sent: what follows would be cut anyway.
  if (error_ != 0) return false;
  error_ = WriteWhole(fd_, pending);
  return error_ == 0;
}

DescriptorOutputBuffer::int_type DescriptorOutputBuffer::overflow(int_type c) {
  if (!Send()) return traits_type::eof();
  // Send has just emptied the buffer, so the character that did not fit has room now. With eof
  // there is none to store, and the call is only a flush.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorOutputBuffer::sync() { return Send() ? 0 : -1; }

int OutputErrorOf(const std::ostream& os) {
  const auto* buffer = dynamic_cast<const DescriptorOutputBuffer*>(os.rdbuf());
  return buffer ? buffer->error() : 0;
}

int WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A write of nothing without an error would otherwise repeat for ever.
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

namespace {

// A path that names one of the program's own descriptors (/dev/stderr,
// /dev/fd/3, /proc/self/fd/3): written through that descriptor, so that
// the shell's redirection (appending, a position in the file) holds.
std::optional<int> OwnDescriptor(const std::filesystem::path& path) {
  const std::string text = path.lexically_normal().string();
  if (text == "/dev/stdout") return STDOUT_FILENO;
  if (text == "/dev/stderr") return STDERR_FILENO;
  for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (text.rfind(folder, 0) != 0) continue;
    const std::string number = text.substr(folder.size());
    int fd = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
    // The digits must reach the end of the text: "/dev/fd/3" gives 3, while "/dev/fd/3x" stops at
    // the x and is treated as an ordinary path.
    if (error == std::errc{} && end == number.data() + number.size() && !number.empty()) return fd;
  }
  return std::nullopt;
}

}  // namespace

bool IsStraightOutput(const std::filesystem::path& path) {
  if (OwnDescriptor(path)) return true;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

OpenedOutput OpenStraightOutput(const std::filesystem::path& path) {
  OpenedOutput opened;
  // A duplicate is handed out, so closing it leaves the program's own descriptor open, while both
  // share one file position and the append flag.
  if (const auto own = OwnDescriptor(path))
    opened.file = FileDescriptor(::fcntl(*own, F_DUPFD_CLOEXEC, 0));
  else
    opened.file = FileDescriptor(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!opened.file.valid()) opened.error = errno;
  return opened;
}

}  // namespace px3
