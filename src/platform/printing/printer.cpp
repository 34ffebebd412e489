#include "platform/printing/printer.h"

#include "platform/text/cp437.h"

namespace px3 {
namespace {

// Status lines of a parallel port (the kernel driver's LP_P* bits).
constexpr int kNotBusy = 0x80;    // the busy line, inverted by the port
constexpr int kPaperOut = 0x20;
constexpr int kSelected = 0x10;
constexpr int kNoError = 0x08;    // the error line is active low

}  // namespace

std::string PrintoutAsUtf8(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size() * 2);
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp437[i]);
    if (byte == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') continue;
    if (byte == '\n' || byte == '\f') {
      text += static_cast<char>(byte);
      continue;
    }
    AppendUtf8(text, kCp437ToUnicode[byte]);
  }
  return text;
}

bool ParallelStatusReady(int status) {
  const int lines = kNotBusy | kPaperOut | kSelected | kNoError;
  return (status & lines) == (kNotBusy | kSelected | kNoError);
}

}  // namespace px3
