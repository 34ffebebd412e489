// The simulated radio as a serial device: its handshake, its pacing and its
// EEPROM file.
#include "sim/simulated_radio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "link/srecord_format.h"
#include "image/config_file.h"
#include "sim_link_fixture.h"

namespace px3::testing {
namespace {

// Records what the radio tells the driver, with the time.
class RecordingHandler : public SerialEvents {
 public:
  explicit RecordingHandler(VirtualClock& clock) : clock_(clock) {}
  void ByteReceived(std::uint8_t byte) override {
    bytes += static_cast<char>(byte);
    byteTimes.push_back(clock_.Now());
  }
  void CtsChanged(bool cts) override { ctsChanges.push_back({clock_.Now(), cts}); }

  std::string bytes;
  std::vector<Clock::Ms> byteTimes;
  std::vector<std::pair<Clock::Ms, bool>> ctsChanges;

 private:
  VirtualClock& clock_;
};

class SimulatedRadioTest : public ::testing::Test {
 protected:
  void WriteLine(const std::string& line) {
    radio.SetRts(true);
    clock.Delay(4);
    for (char c : line) {
      ASSERT_TRUE(radio.WaitTransmitterEmpty());
      radio.WriteByte(static_cast<std::uint8_t>(c));
    }
    radio.SetRts(false);
  }

  ScratchDir scratch;
  sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "PROGDEF.PX3"};
  VirtualClock clock;
  sim::SimulatedRadio radio{clock, std::make_unique<VirtualScheduler>(clock), files};
  RecordingHandler handler{clock};
};

TEST_F(SimulatedRadioTest, RaisesCtsForALineAndAnswersAt9600Baud) {
  radio.SetEventHandler(&handler);
  EXPECT_FALSE(radio.Cts());
  radio.SetRts(true);
  clock.Delay(1);
  EXPECT_TRUE(radio.Cts());  // in answer to RTS
  radio.SetRts(false);
  clock.Delay(1);
  EXPECT_TRUE(radio.Cts());  // still taking the line

  WriteLine("S0vaDUZ V2.01\r");
  clock.Delay(50);
  EXPECT_EQ(handler.bytes, "S0OK\n");
  // CTS: on for the line, off once it is taken, on to answer, off after.
  ASSERT_EQ(handler.ctsChanges.size(), 4u);
  EXPECT_TRUE(handler.ctsChanges[2].second);
  EXPECT_LE(handler.ctsChanges[2].first, handler.byteTimes.front());
  EXPECT_FALSE(handler.ctsChanges[3].second);
  EXPECT_GE(handler.ctsChanges[3].first, handler.byteTimes.back());
  // Five bytes at 1.04 ms each, on a clock counting whole milliseconds.
  const Clock::Ms answerTime = handler.byteTimes.back() - handler.ctsChanges[2].first;
  EXPECT_GE(answerTime, 5);
  EXPECT_LE(answerTime, 6);
  EXPECT_EQ(radio.stats().bytesWithoutRts, 5);  // nobody answered its CTS here
}

TEST_F(SimulatedRadioTest, WithoutFilesItHoldsAnErasedEepromAndKeepsWhatIsProgrammed) {
  EepromImage erased;
  erased.fill(0xFF);
  EXPECT_EQ(radio.eeprom(), erased);

  EepromImage source;
  source.fill(0x3C);
  WriteLine("S0PROG\r");
  WriteLine(BuildDataRecord(source, 8, 0xB608));
  clock.Delay(50);
  EXPECT_EQ(radio.eeprom()[8], 0x3C);
  EepromImage stored{};
  ASSERT_TRUE(ReadConfigFile(files.eeprom, stored).ok());
  EXPECT_EQ(stored, radio.eeprom());
}

// An EEPROM file that is a FIFO or /dev/zero does not hold the set's start
// (nor feed it without end): it holds its factory programming instead.
TEST(SimulatedRadioFiles, AnOddEepromFileGivesTheFactoryProgramming) {
  for (const char* kind : {"fifo", "zero"}) {
    ScratchDir scratch;
    sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "PROGDEF.PX3"};
    EepromImage factory;
    factory.fill(0x21);
    ASSERT_TRUE(WriteConfigFile(files.factory, factory).ok());
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(mkfifo(files.eeprom.c_str(), 0644), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", files.eeprom);
    }
    VirtualClock clock;
    sim::SimulatedRadio radio{clock, std::make_unique<VirtualScheduler>(clock), files};
    EXPECT_EQ(radio.eeprom(), factory) << kind;
  }
}

TEST_F(SimulatedRadioTest, NulBytesAreSentWhenAsked) {
  radio.SetEventHandler(&handler);
  radio.AddFault({sim::FaultKind::kNulBytes, sim::LineKind::kReply});
  WriteLine("S0vaDUZ V2.01\r");
  clock.Delay(50);
  EXPECT_EQ(handler.bytes, std::string("S\0" "0\0O\0K\0\n\0", 10));
}

TEST_F(SimulatedRadioTest, EventsStopWhenTheHandlerIsRemoved) {
  radio.SetEventHandler(&handler);
  WriteLine("S0vaDUZ V2.01\r");
  radio.SetEventHandler(nullptr);
  clock.Delay(50);
  EXPECT_TRUE(handler.bytes.empty());
}

}  // namespace
}  // namespace px3::testing
