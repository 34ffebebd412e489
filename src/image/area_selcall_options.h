#pragma once
// The selective-call switches: decoding modes, memorisation, fleets,
// transfer, ring durations, group tone and the abbreviated numbers.
#include <array>
#include <cstdint>
#include <string>

namespace px3 {

inline constexpr int kAbbreviatedNumberCount = 9;
inline constexpr int kFleetCount = 10;
inline constexpr int kCallMemoryFlags = 8;
inline constexpr std::uint8_t kNoChannel = 255;

struct AbbreviatedNumber {
  bool defined = false;
  std::uint8_t channel = 0;            // 1..18, 255 = none
  std::string relayDigits = "     ";   // 5 characters, 'F' = no digit
  std::string callDigits = "     ";
  std::uint8_t relayVariableCount = 0;  // variable tones of the relay sequence
  std::uint8_t callVariableCount = 0;   // variable tones of the call sequence
  std::uint8_t relayDigitCount = 0;
  std::uint8_t callDigitCount = 0;
};

struct SelectiveCallOptions {
  bool selectiveCallsPresent = false;
  bool decodeTelephoneMode = false;
  bool decodeIdentityOnly = false;
  bool decodeDuringCom = false;
  bool groupCall = false;
  bool generalCall = false;
  bool telephoneModeCall = false;
  std::uint8_t endOfComSuite = 0;  // 0 no, 1 systematic, 2 on HP key
  bool pttSuiteOutOfCom = false;
  bool pttSuiteInCom = false;
  bool fleetsInNetwork = false;  // derived: the fleet sequence has tones
  bool fleetCall = false;
  std::array<bool, kFleetCount> fleetMembership{};  // fleets 0..9
  bool transferAllowed = false;  // derived: the transfer flag byte is not 0
  std::uint8_t transferChannel = 1;
  std::uint8_t individualRingDuration = 1;  // seconds
  std::uint8_t collectiveRingDuration = 1;
  std::uint8_t emissionCallTempo = 1;  // 10 ms units
  char groupTone = '0';
  // Flag k is callMemory[k - 1].
  std::array<bool, kCallMemoryFlags> callMemory{};
  // Number n is abbreviatedNumbers[n - 1].
  std::array<AbbreviatedNumber, kAbbreviatedNumberCount> abbreviatedNumbers{};
};

}  // namespace px3
