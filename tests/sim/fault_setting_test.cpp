// The faults a user names in PX3_SIM_FAULTS.
#include "sim/fault_setting.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"

namespace px3::sim {
namespace {

// Compares whole lists, so the faults must come out in the order of their entries, with the parts
// an entry leaves out at their defaults.
TEST(FaultSetting, EachEntryGivesItsFault) {
  struct Case {
    const char* text;
    // Members run kind, line, number after #, then the values after =: late=300@lecture#2 gives
    // kLateAnswer, kRead, 2, 300.
    std::vector<Fault> faults;
  };
  // A comma, a space or both part two entries. Without @ the line is kAny and without # the number
  // is 0, so cts-sending=2/30 gives kAny, 0, 2, 30. The address is read as hexadecimal, B800
  // giving 0xB800, while the 300 of late is decimal.
  const Case cases[] = {
      {"", {}},
      {"silent@identification", {{FaultKind::kNoAnswer, LineKind::kIdentification}}},
      {"late=300@lecture#2", {{FaultKind::kLateAnswer, LineKind::kRead, 2, 300}}},
      {"negative@record#3", {{FaultKind::kNegativeAnswer, LineKind::kDataRecord, 3}}},
      {"checksum@read-record#3, nul@reply",
       {{FaultKind::kBadChecksum, LineKind::kReadRecord, 3}, {FaultKind::kNulBytes, LineKind::kReply}}},
      {"cts-receiving=5/200@record", {{FaultKind::kCtsDropReceiving, LineKind::kDataRecord, 0, 5, 200}}},
      {"cts-sending=2/30", {{FaultKind::kCtsDropSending, LineKind::kAny, 0, 2, 30}}},
      {"address=B800@read-record#1", {{FaultKind::kOutsideAddress, LineKind::kReadRecord, 1, 0xB800}}},
      {"long fast=100", {{FaultKind::kLongRecord}, {FaultKind::kFastSending, LineKind::kAny, 0, 100}}},
      {"skip@read-record#2 early-end#31",
       {{FaultKind::kSkippedRecord, LineKind::kReadRecord, 2}, {FaultKind::kEarlyEnd, LineKind::kAny, 31}}},
      {"silent@fin,silent@progdef,silent@prog,silent@ack,silent@read-end",
       {{FaultKind::kNoAnswer, LineKind::kEndOfProgramming}, {FaultKind::kNoAnswer, LineKind::kFactory},
        {FaultKind::kNoAnswer, LineKind::kProgram}, {FaultKind::kNoAnswer, LineKind::kAcknowledgement},
        {FaultKind::kNoAnswer, LineKind::kReadEnd}}},
  };
  for (const Case& c : cases) {
    const FaultSetting setting = ParseFaultSetting(c.text);
    EXPECT_EQ(setting.error, "") << c.text;
    EXPECT_EQ(setting.faults, c.faults) << c.text;
  }
}

// One bad entry spoils the whole setting: for silent,late the error is late alone, and the good
// silent before it is dropped too.
TEST(FaultSetting, AnEntryNotUnderstoodIsNamedAndNothingIsKept) {
  // Each pair is the setting and the entry expected back as the error, spelled as typed. silent#0
  // is refused, while 0 in a parsed fault means that no # was given.
  const char* cases[][2] = {
      {"muet", "muet"},                  // unknown kind
      {"silent,late", "late"},           // a value missing
      {"silent=3", "silent=3"},          // a value where none is taken
      {"skip=2", "skip=2"},
      {"early-end=1", "early-end=1"},
      {"late=x", "late=x"},
      {"late=-5", "late=-5"},
      {"late=-0", "late=-0"},            // digits alone, no sign
      {"cts-sending=2/-0", "cts-sending=2/-0"},
      {"silent#-0", "silent#-0"},
      {"cts-sending=2", "cts-sending=2"},  // no duration
      {"silent@radio", "silent@radio"},  // unknown line
      {"silent#0", "silent#0"},
      {"silent#", "silent#"},
      {"late=99999999", "late=99999999"},
  };
  for (const auto& c : cases) {
    const FaultSetting setting = ParseFaultSetting(c[0]);
    EXPECT_EQ(setting.error, c[1]) << c[0];
    EXPECT_TRUE(setting.faults.empty()) << c[0];
  }
}

}  // namespace
}  // namespace px3::sim
