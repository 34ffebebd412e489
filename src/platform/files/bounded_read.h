#pragma once
// A whole text px3 takes in (a configuration text, a table, a fleet's plan),
// from a file or from the standard input, read no further than such a text
// can be: the read stops at the limit and one byte more, so that no input,
// however large or endless, is held or waited for beyond it.
#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>

namespace px3 {

struct BoundedText {
  enum Outcome {
    kRead,
    kTooLarge,    // more than the limit
    kUnreadable,  // not opened, or the system failed while reading
  };
  Outcome outcome = kUnreadable;
  std::string bytes;   // kRead: the whole text
  std::string reason;  // otherwise, in French
  bool ok() const { return outcome == kRead; }
};

// A regular file (never a FIFO or a device), refused at once when larger.
BoundedText ReadBoundedFile(const std::filesystem::path& path, std::size_t limit);

// A stream (the standard input) to its end, or to the limit and one byte.
BoundedText ReadBoundedStream(std::istream& in, std::size_t limit);

// "4 Mo": a limit as a message says it.
std::string SizeText(std::size_t bytes);

}  // namespace px3
