#pragma once
// The seed corpus of a fuzz target (fuzz/corpus/<name>, relative to the
// source tree, where the tests run), for running its entry point as an
// ordinary test.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace px3::testing {

// (file name, bytes) of every seed, in name order.
inline std::vector<std::pair<std::string, std::string>> FuzzSeeds(const std::string& target) {
  std::vector<std::pair<std::string, std::string>> seeds;
  for (const auto& entry : std::filesystem::directory_iterator("fuzz/corpus/" + target)) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back(entry.path().filename().string(),
                       std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

inline const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

}  // namespace px3::testing
