/*
 * Reads and writes the image as text with one number per line. Files, streams and strings all go
 * through ConfigTextParser: pieces of any size are passed to Feed until it returns false or the
 * input ends, then Finish settles the result and hands over the image. Because the parser keeps
 * its state between pieces, a number or line may be split across two of them. Read errors return
 * before Finish, which leaves the caller's image untouched.
 */
#include "image/config_file.h"

#include <array>
#include <cerrno>
#include <istream>

#include "platform/files/regular_file.h"

namespace px3 {
namespace {

// Takes the text in pieces and fills a scratch image line by line, so that
// a file is read only as far as its 510th line, and then as far as
// whatever comes next that is not blank (a few kilobytes of blanks at most).
class ConfigTextParser {
 public:
  // Returns false once the result is settled (all lines read and what
  // follows seen, or a bad line).
  bool Feed(std::string_view piece) {
    for (char c : piece) {
      if (done()) return false;
      // Tested before the byte count, so text after the last needed line never counts towards the
      // size limit.
      if (settled()) {
        LookBeyond(c);
      } else if (++bytes_ > kMaxConfigTextBytes) {
        result_.status = ConfigReadResult::kTooLarge;
      } else {
        Take(c);
      }
    }
    return !done();
  }

  // Ends the text: a last line without a line end still counts.
  ConfigReadResult Finish(EepromImage& image) {
    // Characters since the last line end form a final line. If these are only blanks, EndLine
    // fails it as not a number.
    if (!settled() && state_ != kLineStart) EndLine();
    // Only a result still good can become too short; a bad line keeps its own status and line
    // number.
    if (result_.status == ConfigReadResult::kRead && lines_ < static_cast<int>(kImageSize)) {
      result_.status = ConfigReadResult::kTooShort;
      result_.line = lines_;
    }
    if (result_.ok()) image = scratch_;
    return result_;
  }

 private:
  enum State { kLineStart, kBlanks, kDigits, kRest };

  // While this is false, lines_ is below kImageSize, which keeps the index into scratch_ in range
  // in EndLine.
  bool settled() const {
    return result_.status != ConfigReadResult::kRead || lines_ == static_cast<int>(kImageSize);
  }
  // After a good last line, reading goes on until something other than a blank appears or
  // kBlanksLookedAt blanks have passed.
  bool done() const {
    return settled() && (result_.status != ConfigReadResult::kRead || result_.linesBeyond ||
                         blanksBeyond_ >= kBlanksLookedAt);
  }

  static constexpr std::size_t kBlanksLookedAt = 65536;
  void LookBeyond(char c) {
    // 0x1A is the DOS end-of-file character; a file closed with it is not reported as having
    // further lines.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1A')
      ++blanksBeyond_;
    else
      result_.linesBeyond = true;
  }

  void Take(char c) {
    if (c == '\n') {
      EndLine();
      return;
    }
    switch (state_) {
      case kLineStart:
      case kBlanks:
        if (c == ' ' || c == '\t') {
          state_ = kBlanks;
        } else if (IsDigit(c)) {
          state_ = kDigits;
          AddDigit(c);
        } else {
          Fail();
        }
        break;
      case kDigits:
        // The carriage return of a CR LF pair ends the digits here, so both line endings parse
        // alike. "12.5" gives 12.
        if (IsDigit(c)) AddDigit(c);
        else state_ = kRest;
        break;
      case kRest:
        break;
    }
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  // Reducing at each digit keeps the low 8 bits without overflow however long the number is: 300
  // goes 3, 30, 44.
  void AddDigit(char c) { value_ = (value_ * 10 + static_cast<unsigned>(c - '0')) % 256; }

  void EndLine() {
    // No digit was seen, so an empty line is an error and is not skipped.
    if (state_ != kDigits && state_ != kRest) {
      Fail();
      return;
    }
    scratch_[static_cast<std::size_t>(lines_)] = static_cast<std::uint8_t>(value_);
    ++lines_;
    state_ = kLineStart;
    value_ = 0;
  }

  void Fail() {
    result_.status = ConfigReadResult::kNotANumber;
    // lines_ counts the finished lines, so the bad one is the next.
    result_.line = lines_ + 1;
  }

  EepromImage scratch_{};
  ConfigReadResult result_;
  int lines_ = 0;
  State state_ = kLineStart;
  unsigned value_ = 0;
  std::size_t blanksBeyond_ = 0;
  std::size_t bytes_ = 0;
};

ConfigReadResult SystemFailure(ConfigReadResult::Status status, int error) {
  ConfigReadResult result;
  result.status = status;
  result.reason = SystemErrorText(error);
  return result;
}

}  // namespace

std::string ConfigReadResult::Describe() const {
  switch (status) {
    case kRead: return "lu";
    case kCannotOpen: return "ne peut pas être ouvert : " + reason;
    case kIoError: return "erreur de lecture : " + reason;
    case kTooShort: return "seulement " + std::to_string(line) + " lignes sur 510";
    case kNotANumber: return "la ligne " + std::to_string(line) + " n'est pas un nombre";
    case kTooLarge: return "plus de 1 Mo sans ses 510 lignes";
  }
  return {};
}

ConfigReadResult ParseConfigText(std::string_view text, EepromImage& image) {
  ConfigTextParser parser;
  // The return value is not needed, as the whole text is at hand and Finish reports the outcome.
  parser.Feed(text);
  return parser.Finish(image);
}

ConfigReadResult ReadConfigFile(const std::filesystem::path& path, EepromImage& image) {
  OpenedFile opened = OpenRegularFileForReading(path);
  if (!opened.ok()) {
    ConfigReadResult refused;
    refused.status = ConfigReadResult::kCannotOpen;
    refused.reason = opened.Reason();
    return refused;
  }
  ConfigTextParser parser;
  const int error =
      ReadChunks(opened.file, [&](std::string_view chunk) { return parser.Feed(chunk); });
  if (error != 0) return SystemFailure(ConfigReadResult::kIoError, error);
  return parser.Finish(image);
}

ConfigReadResult ReadConfigStream(std::istream& in, EepromImage& image) {
  ConfigTextParser parser;
  std::array<char, 4096> buffer;
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    // A short last read puts the stream in a failed state but still delivers n characters, so they
    // are parsed before the loop tests the stream again.
    if (n == 0 || !parser.Feed({buffer.data(), n})) break;
  }
  // bad() tells a real read failure from the normal end of input. The stream gives no error
  // number, so EIO supplies the reason.
  if (in.bad()) {
    ConfigReadResult failure;
    failure.status = ConfigReadResult::kIoError;
    failure.reason = SystemErrorText(EIO);
    return failure;
  }
  return parser.Finish(image);
}

std::string FormatConfigText(const EepromImage& image) {
  std::string text;
  // At most three digits plus CR LF per byte: 510 * 5 = 2550 characters, so the text never has to
  // grow.
  text.reserve(kImageSize * 5);
  for (std::uint8_t b : image) {
    text += std::to_string(b);
    text += "\r\n";
  }
  return text;
}

FileWriteResult WriteConfigFile(const std::filesystem::path& path, const EepromImage& image) {
  return WriteFileAtomically(path, FormatConfigText(image));
}

}  // namespace px3
