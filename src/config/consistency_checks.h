#pragma once
// The consistency checks run before a set is programmed: combinations of the
// configuration that the set cannot work with. The checks run in a fixed
// order and the first failure is the one reported, so the technician sees at
// most one problem per attempt. No screens: check_alert.h shows the failure.
#include <optional>
#include <string_view>
#include <vector>

#include "image/radio_config.h"

namespace px3 {

// A failed check: its number (1..24) and the two lines of its alert, in
// code page 437.
struct CheckFailure {
  int number = 0;
  std::string_view line1;
  std::string_view line2;
  friend bool operator==(const CheckFailure&, const CheckFailure&) = default;
};

// The first check the configuration fails, or nothing when all pass. Reads
// the configuration only.
std::optional<CheckFailure> FirstFailedCheck(const RadioConfig& config);

// The channel (1..18) a failed check is about, so that a message can name
// it: the first channel whose frequencies do not fit (check 3), the
// preferred channel (4), the transfer channel (7); nothing for the other
// checks.
std::optional<int> ChannelOfFailedCheck(const RadioConfig& config, int checkNumber);

// Every check the configuration fails, in the order they run (without
// selective calls, the checks that need them do not run).
std::vector<CheckFailure> FailedChecks(const RadioConfig& config);

// The checks that look at the channel plan: no channel, frequencies, the
// preferred channel, scanning, the transfer channel, abbreviated numbers.
bool IsChannelCheck(int number);

// True when every sequence named by the first `count` entries of train t
// (1..10) exists and has a tone; an entry outside 1..12 spoils the train.
bool TrainIsValid(const RadioConfig& config, int train);
// True when sequence `number` (1..12) exists and has a tone.
bool SequenceHasTones(const RadioConfig& config, int number);
// Compares the tones of regular sequences a and b (1..8) at the positions
// where a's tone is fixed and, unless onlyFirst, b's tone is fixed too; true
// when some compared position differs.
bool FixedTonesDiffer(const RadioConfig& config, int a, int b, bool onlyFirst);

}  // namespace px3
