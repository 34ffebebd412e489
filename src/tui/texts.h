#pragma once
// Small text helpers every screen shares: the items of a list from their
// literals, and numbers right-aligned in a field of fixed width.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

inline std::vector<std::string> Texts(std::initializer_list<std::string_view> texts) {
  return {texts.begin(), texts.end()};
}

// `text` right-aligned in `width` characters; a longer text is kept whole.
inline std::string RightAligned(std::string_view text, std::size_t width) {
  std::string aligned(text.size() < width ? width - text.size() : 0, ' ');
  return aligned.append(text);
}

// A number right-aligned in `width` characters; a longer one takes its room.
inline std::string RightAligned(long long value, std::size_t width) {
  return RightAligned(std::to_string(value), width);
}

}  // namespace px3
