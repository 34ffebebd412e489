/*
 * Keeps a memory image as text, one decimal byte a line. Reading gives a whole image or nothing;
 * it ignores what follows the number on a line, the CR included, and lines beyond the last
 * address. Writing replaces the old file only once the new one is complete.
 */
#include "sim/image_file.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace px3::sim {

std::optional<EepromImage> ReadImageFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  EepromImage image{};
  std::string line;
  for (std::size_t i = 0; i < kImageSize; ++i) {
    if (!std::getline(in, line)) return std::nullopt;
    std::size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string::npos || line[pos] < '0' || line[pos] > '9') return std::nullopt;
    unsigned value = 0;
    // Masking at each digit gives the number modulo 256 without overflow, however long it is: 300
    // goes 3, 30, then 300 & 255 = 44.
    for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos)
      value = (value * 10 + static_cast<unsigned>(line[pos] - '0')) & 0xFFu;
    image[i] = static_cast<std::uint8_t>(value);
  }
  return image;
}

bool WriteImageFile(const std::filesystem::path& path, const EepromImage& image) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Without the cast a byte would be written as a character, not as a number.
    for (std::uint8_t byte : image) out << static_cast<unsigned>(byte) << "\r\n";
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (!error) return true;
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace px3::sim
