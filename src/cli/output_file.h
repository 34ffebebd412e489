#pragma once
// Where a command puts what it makes (read SORTIE, factory SORTIE, print -o
// SORTIE):
//  - "-" or /dev/stdout: the standard output;
//  - a FIFO, a device such as /dev/null, one of px3's own descriptors
//    (/dev/fd/N): opened when the command starts, before any work, and
//    written as it is, not atomically;
//  - anything else: a regular file, written whole into a new file that
//    replaces the old one only once complete, so a failure loses nothing.
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/files/regular_file.h"

namespace px3::cli {

class OutputFile {
 public:
  // Opens a straight output at once: a FIFO waits here for its reader.
  OutputFile(std::string argument, std::ostream& standardOutput);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False when a straight output could not be opened; problem() says why.
  bool ok() const { return problem_.empty(); }
  // Whether a regular file found at the path when it is written is
  // replaced, or kept as it is (even one made while the command worked).
  enum class Existing { kReplaced, kKept };
  // Writes the whole content; false, with problem() saying why, when it
  // could not be written (existsAlready() when a file kept was there).
  bool Write(std::string_view bytes, Existing existing = Existing::kReplaced);
  const std::string& problem() const { return problem_; }
  bool existsAlready() const { return existsAlready_; }

  // For messages: "la sortie standard", or the path.
  std::string Name() const;
  bool isStandardOutput() const { return standard_; }
  // Written as it is (a FIFO, a device), not replaced by a new file.
  bool isStraight() const { return straight_; }
  const std::string& argument() const { return argument_; }

 private:
  std::string argument_;
  std::ostream& standardOutput_;
  bool standard_ = false;
  bool straight_ = false;
  FileDescriptor file_;
  std::string problem_;
  bool existsAlready_ = false;
};

// An output named on the command line, opened before the work starts:
// false, with why said as `command`'s, when it could not be.
bool OutputOpened(const OutputFile& out, std::string_view command, std::ostream& err);

}  // namespace px3::cli
