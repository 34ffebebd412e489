#pragma once
// The radio type, the access code and the band values that follow from the
// type.
#include <cstdint>
#include <string>

namespace px3 {

// Type byte values; any other value is no known type.
enum RadioType : std::uint8_t { kVE40 = 0, kVU80 = 1, kZA160 = 2, kRI450 = 3 };

inline constexpr std::size_t kAccessCodeLength = 8;

struct TypeAndCode {
  std::uint8_t radioType = 0xFF;
  // Up to 8 characters (code page 437 bytes); decoding always gives 8.
  std::string accessCode;

  // Derived from radioType, never stored in the image. Until a type 0..3 is
  // decoded or chosen they stay zero and empty, so that no frequency is
  // accepted.
  std::uint16_t bandLowMHz = 0;
  std::uint16_t bandHighMHz = 0;
  std::string bandLowText;
  std::string bandHighText;
  std::uint16_t frequencyStepA = 0;  // 10 Hz units
  std::uint16_t frequencyStepB = 0;
};

}  // namespace px3
