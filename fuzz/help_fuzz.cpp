// Arbitrary bytes as the help file px3aide.hlp. Whatever they are: no crash,
// memory bounded, every range asked for comes back whole, and each line is
// the file's line cut at 45 characters without the CR of a CR LF end (lines
// past the end of the file empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/input_folder.h"
#include "config/help_file.h"

namespace px3::fuzz {

// The lines of the text as the help window should show them.
inline std::vector<std::string> ExpectedHelpLines(std::string_view text) {
  const auto width = static_cast<std::size_t>(kHelpLineWidth);
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view whole = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    std::string line(whole.substr(0, width));
    if (whole.size() <= width && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// True when every invariant holds.
inline bool CheckHelpFile(const std::uint8_t* data, std::size_t size) {
  const auto path = Inputs().Write(kHelpFileName, data, size).string();
  const std::vector<std::string> expected =
      ExpectedHelpLines({reinterpret_cast<const char*>(data), size});
  struct Range {
    int first, last;
  };
  constexpr Range kRanges[] = {{1, 13}, {14, 40}, {7, 7}};
  for (const Range& range : kRanges) {
    const HelpText text = ReadHelpLines(path, range.first, range.last);
    if (!text.ok || text.lines.size() != static_cast<std::size_t>(range.last - range.first + 1))
      return false;
    for (int n = range.first; n <= range.last; ++n) {
      const auto at = static_cast<std::size_t>(n - 1);
      const std::string& want = at < expected.size() ? expected[at] : std::string{};
      if (text.lines[static_cast<std::size_t>(n - range.first)] != want) return false;
    }
  }
  return true;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckHelpFile(data, size)) std::abort();
  return 0;
}
