#pragma once
// A fuzz input as the lines a set sends: each up to and including its line
// feed; the last one may lack it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace px3::fuzz {

inline std::vector<std::string> SplitLines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < size; ++i) {
    line += static_cast<char>(data[i]);
    if (data[i] == '\n') {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace px3::fuzz
