#pragma once
// Messages and help cut into lines for a terminal: between words, the
// blanks that French puts before ; : ! ? » and after « held to their word.
#include <cstddef>
#include <string>
#include <string_view>

namespace px3 {

// What px3 prints fits a terminal of this many columns.
inline constexpr std::size_t kTextColumns = 80;

// The columns a UTF-8 text takes (one a character).
std::size_t TextColumns(std::string_view utf8);

// `text` cut between words into lines of at most `width` columns, each
// ended by a line feed; the lines after the first start with `indent`
// blanks (counted in the width). A word wider than a line keeps a line of
// its own.
std::string Wrapped(std::string_view text, std::size_t width = kTextColumns,
                    std::size_t indent = 0);

}  // namespace px3
