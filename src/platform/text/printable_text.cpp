#include "platform/text/printable_text.h"

namespace px3 {
namespace {

bool IsKept(unsigned char c) { return c == '\n' || c == '\r' || c == '\t'; }
bool IsControl(unsigned char c) { return (c < 0x20 && !IsKept(c)) || c == 0x7F; }

// Whether the byte may start something to change: a control, DEL, or the
// first byte of a C1 code.
bool MayChange(unsigned char c) { return c < 0x20 || c == 0x7F || c == 0xC2; }

void AppendPrintable(std::string& shown, std::string_view text, bool lineEndsKept) {
  // Most texts have nothing to change: appended as they are.
  std::size_t first = 0;
  while (first < text.size() && !MayChange(static_cast<unsigned char>(text[first]))) ++first;
  shown.append(text.substr(0, first));
  for (std::size_t i = first; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // U+0080 to U+009F, the C1 codes, are C2 80 to C2 9F in UTF-8.
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        shown += '?';
        ++i;
        continue;
      }
    }
    const bool shownAsIs = !IsControl(c) && (lineEndsKept || !IsKept(c));
    shown += shownAsIs ? static_cast<char>(c) : '?';
  }
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string shown;
  AppendPrintable(shown, text, true);
  return shown;
}

std::string PrintableField(std::string_view text) {
  std::string shown;
  AppendPrintable(shown, text, false);
  return shown;
}

void AppendPrintableField(std::string& out, std::string_view text) {
  AppendPrintable(out, text, false);
}

PrintableStream::PrintableStream(std::ostream& target) : std::ostream(nullptr), filter_(target) {
  rdbuf(&filter_);
}

PrintableStream::~PrintableStream() { filter_.Flush(); }

void PrintableStream::Filter::Put(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (afterC2_) {
    afterC2_ = false;
    if (c >= 0x80 && c <= 0x9F) {
      target_.put('?');
      return;
    }
    target_.put(static_cast<char>(0xC2));
  }
  if (c == 0xC2) {
    afterC2_ = true;
    return;
  }
  target_.put(IsControl(c) ? '?' : ch);
}

int PrintableStream::Filter::Flush() {
  // A C2 at the very end of what was written cannot start a C1 code any more.
  if (afterC2_) {
    afterC2_ = false;
    target_.put(static_cast<char>(0xC2));
  }
  target_.flush();
  return target_ ? 0 : -1;
}

PrintableStream::Filter::int_type PrintableStream::Filter::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  Put(traits_type::to_char_type(c));
  return target_ ? c : traits_type::eof();
}

std::streamsize PrintableStream::Filter::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) Put(s[i]);
  return target_ ? n : 0;
}

}  // namespace px3
