#pragma once
// Configuration files (".PX3"): the 510 bytes of the image as text, one
// unsigned decimal number per line, lines ended by CR LF.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "image/eeprom_image.h"
#include "platform/files/atomic_file.h"

namespace px3 {

// Far more than any configuration text holds before its 510th line ends
// (some 2 600 bytes): past it a text (an endless line on the standard input)
// is refused without reading on.
inline constexpr std::size_t kMaxConfigTextBytes = 1024 * 1024;

// What the command line says of a text read with linesBeyond.
inline constexpr std::string_view kLinesBeyondText = "lignes au-delà de la 510e ignorées";

struct ConfigReadResult {
  enum Status {
    kRead,
    kCannotOpen,  // missing, no permission, or not a regular file
    kIoError,     // the system failed while reading
    kTooShort,    // fewer than 510 lines
    kNotANumber,  // a line that does not start with a number
    kTooLarge,    // more than kMaxConfigTextBytes before its 510th line ends
  };
  Status status = kRead;
  int line = 0;        // kTooShort: lines found; kNotANumber: the bad line, from 1
  std::string reason;  // kCannotOpen, kIoError: the system's reason
  // kRead: the text goes on past its 510th line with more than blanks,
  // which are ignored (two configurations one after the other, say).
  bool linesBeyond = false;
  bool ok() const { return status == kRead; }
  // A French description for messages on standard error.
  std::string Describe() const;
};

// Parses the text of a configuration file into `image`. Each of the first
// 510 lines gives one byte: blanks are skipped, a decimal number is read and
// its low 8 bits kept, the rest of the line is ignored; whatever follows
// line 510 is ignored, though said (linesBeyond). The image changes only
// when the whole text is good.
ConfigReadResult ParseConfigText(std::string_view text, EepromImage& image);

// Reads a configuration file into `image`; the image changes only on success.
ConfigReadResult ReadConfigFile(const std::filesystem::path& path, EepromImage& image);

// Reads a configuration text from a stream (the standard input), only as far
// as its 510th line; the image changes only on success.
ConfigReadResult ReadConfigStream(std::istream& in, EepromImage& image);

// The file text of an image: 510 lines of decimal numbers, each ended by CR LF.
std::string FormatConfigText(const EepromImage& image);

// Saves the image so that a failure of any kind leaves the old file intact.
FileWriteResult WriteConfigFile(const std::filesystem::path& path, const EepromImage& image);

}  // namespace px3
