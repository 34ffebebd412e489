#pragma once
// Text from outside (file names, and reasons that quote them) made safe to
// write to a terminal: a control character in a name could move the cursor
// or change the terminal's settings, so each one (ESC, the other C0 codes,
// DEL and the C1 codes) becomes '?', as on the screens. Line ends and tabs
// stay.
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace px3 {

std::string PrintableText(std::string_view text);
// The same for a text shown inside one line (a name or a reason in a
// listing): its line ends and tabs become '?' too, so it cannot split or
// shift the listing.
std::string PrintableField(std::string_view text);
// PrintableField(text) added at the end of `out` (a listing's line).
void AppendPrintableField(std::string& out, std::string_view text);

// A stream writing to `target` everything it is given, made printable: the
// command line's messages on standard error go through one.
class PrintableStream : public std::ostream {
 public:
  explicit PrintableStream(std::ostream& target);
  ~PrintableStream() override;

 private:
  class Filter : public std::streambuf {
   public:
    explicit Filter(std::ostream& target) : target_(target) {}
    int Flush();

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override { return Flush(); }

   private:
    void Put(char c);
    std::ostream& target_;
    bool afterC2_ = false;  // the first byte of a UTF-8 C1 code may follow
  };
  Filter filter_;
};

}  // namespace px3
