// Arbitrary text as lpstat's answers, read for the default destination and
// for whether a destination accepts jobs. The input is a destination name,
// a NUL, then the text (all of it is the text when there is no NUL).
// Whatever it holds: no crash, and
//  - the default destination found is one word, with no blank or line end
//    in it, and found only where lpstat's sentence for it stands;
//    said again in that sentence alone, it is found again;
//  - a destination accepts jobs only when a line of the text starts with
//    its name and " accepting requests"; an empty name never does, and
//    every name does in the line lpstat writes for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/printing/spooler_printer.h"

namespace px3::fuzz {

inline constexpr std::string_view kDefaultSentence = "system default destination:";
inline constexpr std::string_view kAccepting = " accepting requests";

inline bool SomeLineStartsWith(std::string_view text, std::string_view start) {
  for (std::size_t line = 0; line <= text.size();) {
    if (text.substr(line).substr(0, start.size()) == start) return true;
    const std::size_t end = text.find('\n', line);
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return false;
}

// What the reading of the input got wrong; empty when nothing.
inline std::string LpstatProblem(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view name = nul == std::string_view::npos ? std::string_view{} : input.substr(0, nul);
  const std::string_view text = nul == std::string_view::npos ? input : input.substr(nul + 1);

  const std::string found = DefaultDestination(text);
  if (!found.empty()) {
    if (text.find(kDefaultSentence) == std::string_view::npos) return "a destination without the sentence";
    if (found.find_first_of(" \t\r\n") != std::string::npos) return "a blank in the destination";
    if (DefaultDestination(std::string(kDefaultSentence) + " " + found + "\n") != found)
      return "the destination is not found again in its own sentence";
  }

  if (DestinationAccepts(text, name) && (name.empty() || !SomeLineStartsWith(text, std::string(name) + std::string(kAccepting))))
    return "accepting without its line";
  if (!name.empty() && name.find('\n') == std::string_view::npos &&
      !DestinationAccepts(std::string(name) + std::string(kAccepting) + " since Mon 01 Jan\n", name))
    return "the destination's own line is not read as accepting";
  if (!name.empty() && DestinationAccepts(std::string(name) + " not" + std::string(kAccepting) + "\n", name))
    return "a destination not accepting is taken for one that does";
  return {};
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::LpstatProblem(data, size).empty()) std::abort();
  return 0;
}
