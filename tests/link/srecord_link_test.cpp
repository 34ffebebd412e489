// The protocol's lines and its handling of replies and records, against a
// scripted line.
#include "link/srecord_link.h"

#include <gtest/gtest.h>

#include "headless_terminal.h"
#include "link/srecord_format.h"
#include "scripted_line.h"
#include "tui/console.h"
#include "virtual_clock.h"

namespace px3::testing {
namespace {

std::string Record(std::uint8_t count, std::uint16_t address, const std::string& dataHex,
                   int checksumOffset = 0) {
  std::vector<std::uint8_t> data;
  for (std::size_t i = 0; i + 1 < dataHex.size(); i += 2)
    data.push_back(static_cast<std::uint8_t>(std::stoi(dataHex.substr(i, 2), nullptr, 16)));
  const auto checksum =
      static_cast<std::uint8_t>(RecordChecksum(count, address, data.data(), data.size()) + checksumOffset);
  return "S1" + HexByte(count) + HexByte(static_cast<std::uint8_t>(address >> 8)) +
         HexByte(static_cast<std::uint8_t>(address & 0xFF)) + dataHex + HexByte(checksum) + "\r\n";
}

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() { image.fill(0xFF); }

  // Answers "LECTURE" positively, then each acknowledgement with the next of
  // `records`.
  void ServeRead(std::vector<std::string> records) {
    line.SetResponder([this, records = std::move(records), next = std::size_t{0}](
                          const std::string& sent) mutable -> std::string {
      if (sent == "S0LECTURE") return "S0OK\n" + (records.empty() ? "" : records[next++]);
      if (sent == "S0OK" && next < records.size()) return records[next++];
      return "";
    });
  }
  std::vector<std::string> AcknowledgementsSent() {
    std::vector<std::string> acks;
    for (const std::string& l : line.lines())
      if (l == "S0OK" || l == "S0NOOK") acks.push_back(l);
    return acks;
  }

  VirtualClock clock;
  HeadlessTerminal terminal{clock};
  Console console{terminal, clock};
  ScriptedLine line{clock};
  SerialPort port{line, clock};
  EepromImage image{};
  SRecordLink link{port, image, LinkKeyboard::Of(console)};
};

TEST_F(LinkTest, TheLastRecordOfTenBytesIsExactlyTheseBytes) {
  line.SetResponder([](const std::string&) { return "S0OK\n"; });
  link.SendDataRecord(10, 0xB7F3);
  EXPECT_EQ(line.writtenText(), "S10DB7F3" + std::string(20, 'F') + "52\r");
  EXPECT_EQ(line.written().size(), 31u);
  // RTS stays up for the whole record.
  EXPECT_EQ(line.rtsChanges().size(), 2u);
}

TEST_F(LinkTest, ARecordOfSixteenBytesIs43Characters) {
  for (std::size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<std::uint8_t>(i);
  const std::string record = BuildDataRecord(image, 16, 0xB613);
  EXPECT_EQ(record.size(), 43u);
  EXPECT_EQ(record.substr(0, 8), "S113B613");
  EXPECT_EQ(record.back(), '\r');
}

TEST_F(LinkTest, ACommandRaisesAndDropsRtsAroundEveryCharacter) {
  link.SendCommandLine('0', "PROG");
  EXPECT_EQ(line.writtenText(), "S0PROG\r");
  EXPECT_EQ(line.rtsChanges().size(), 2u * 7);
  EXPECT_EQ(line.written().front().at, 2 + 4);
}

TEST_F(LinkTest, NegativeRepliesLeaveARecordWaitingUntilEsc) {
  line.SetResponder([](const std::string&) { return "S0NOOK\nS0X\n\nS0"; });
  terminal.Type(key::Esc);
  link.SendDataRecord(8, 0xB608);
  EXPECT_TRUE(link.linkAborted());
}

TEST_F(LinkTest, EscEndsACommandOnALineThatNeverSends) {
  line.SetTransmitterWedged(true);
  terminal.TypeAt(300, key::Esc);
  link.SendCommandLine('0', "PROG");
  EXPECT_TRUE(link.linkAborted());
  EXPECT_TRUE(line.written().empty());
}

TEST_F(LinkTest, APositiveReplyAfterNegativeOnesEndsTheWait) {
  line.SetResponder([](const std::string&) { return "S0NOOK\n"; });
  clock.ScheduleAt(500, [this] { line.Send("S0OK\n"); });
  link.SendDataRecord(8, 0xB608);
  EXPECT_FALSE(link.linkAborted());
  EXPECT_GE(clock.Now(), 500);
}

// A set that goes on sending, but never a whole line, is silent only once
// its last byte is the limit old.
TEST_F(LinkTest, SilenceIsCountedFromTheLastByteHeard) {
  constexpr Clock::Ms kLimit = 1000;
  link.SetSilenceLimit(kLimit);
  line.SetResponder([](const std::string& sent) -> std::string {
    if (sent == "S0PROG") return "S0OK\n";
    return std::string(600, 'x');  // a byte a millisecond, no line feed
  });
  link.ProgramRadio();
  EXPECT_TRUE(link.linkFailed());
  EXPECT_EQ(link.linkFault(), LinkFault::kSilence);
  const Clock::Ms recordSent = line.written().back().at;
  const Clock::Ms lastByte = recordSent + 600;
  EXPECT_GE(clock.Now() - lastByte, kLimit);
  EXPECT_LE(clock.Now() - lastByte, kLimit + 1);
}

TEST_F(LinkTest, ReplyIsPositiveOnlyByItsThirdCharacterAndLeavesTheNextLineWhole) {
  struct Case {
    std::string bytes;
    bool positive;
    std::string left;
  };
  const Case cases[] = {
      {"S0OK\nnext\n", true, "next\n"},
      {"xxO\n", true, ""},
      {"S0NOOK\nnext\n", false, "next\n"},
      {"OK\nnext\n", false, "next\n"},   // shorter than three characters
      {"\nS0OK\n", false, "S0OK\n"},
      {std::string("S\0\0" "0O\n", 6), true, ""},  // NUL bytes are not characters
      {"S0", false, ""},                 // no third character at all
  };
  for (const Case& c : cases) {
    port.ResetRing(port.receiveRing());
    for (char b : c.bytes) port.PutByte(port.receiveRing(), static_cast<std::uint8_t>(b));
    EXPECT_EQ(link.ReadReply(), c.positive) << c.bytes;
    std::string left;
    while (auto b = port.GetByte(port.receiveRing())) left += static_cast<char>(*b);
    EXPECT_EQ(left, c.left) << c.bytes;
  }
}

TEST_F(LinkTest, ReadStoresRecordsAndAcknowledgesEach) {
  ServeRead({Record(0x07, 0xB600, "01020304"), Record(0x05, 0xB7FC, "AABB"), "S9030000FC\r\n"});
  EepromImage target{};
  link.ReadRadio(target);
  EXPECT_FALSE(link.linkFailed());
  EXPECT_TRUE(link.readComplete());
  EXPECT_EQ(target[0], 0x01);
  EXPECT_EQ(target[3], 0x04);
  EXPECT_EQ(target[508], 0xAA);
  EXPECT_EQ(target[509], 0xBB);
  EXPECT_EQ(AcknowledgementsSent(), (std::vector<std::string>{"S0OK", "S0OK"}));
}

TEST_F(LinkTest, AReadThatEndsAtOnceLeavesTheTargetAlone) {
  ServeRead({"S9030000FC\r\n"});
  EepromImage target;
  target.fill(0x5A);
  const EepromImage before = target;
  link.ReadRadio(target);
  EXPECT_FALSE(link.linkFailed());
  EXPECT_TRUE(link.readComplete());
  EXPECT_EQ(target, before);
}

TEST_F(LinkTest, RefusedRecordsEndTheReadAfterANook) {
  struct Case {
    const char* what;
    std::string record;
  };
  const Case cases[] = {
      {"checksum one off", Record(0x05, 0xB610, "1234", 1)},
      {"18 data bytes", Record(0x15, 0xB610, std::string(36, '7'))},
      {"another type", "S2" + Record(0x05, 0xB610, "1234").substr(2)},
      {"garbage", "\x01\xFF garbage\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServeRead({Record(0x05, 0xB600, "A1A2"), c.record, "S9030000FC\r\n"});
    EepromImage target;
    target.fill(0x11);
    link.ClearLinkFlags();
    const std::size_t linesBefore = line.lines().size();
    port.ResetRing(port.receiveRing());
    link.ReadRadio(target);
    EXPECT_TRUE(link.linkFailed());
    EXPECT_FALSE(link.readComplete());
    EXPECT_EQ(target[0], 0xA1);  // the earlier record stays stored
    EXPECT_EQ(target[1], 0xA2);
    for (std::size_t i = 2; i < kImageSize; ++i) ASSERT_EQ(target[i], 0x11) << i;
    EXPECT_EQ(line.lines().back(), "S0NOOK");
    EXPECT_EQ(line.lines().size() - linesBefore, 3u);  // LECTURE, OK, NOOK
  }
}

TEST_F(LinkTest, BytesAddressedOutsideTheImageAreIgnored) {
  ServeRead({Record(0x13, 0xB7F8, "0102030405060708090A0B0C0D0E0F10"),
             Record(0x13, 0xFFF8, "0102030405060708090A0B0C0D0E0F10"),
             Record(0x05, 0x1000, "AAAA"), "S9030000FC\r\n"});
  EepromImage target;
  target.fill(0x22);
  link.ReadRadio(target);
  EXPECT_FALSE(link.linkFailed());
  for (std::size_t i = 0; i < 504; ++i) ASSERT_EQ(target[i], 0x22) << i;
  for (std::size_t i = 504; i < kImageSize; ++i) EXPECT_EQ(target[i], i - 503) << i;
}

TEST_F(LinkTest, EscDuringAReadAbortsIt) {
  ServeRead({Record(0x05, 0xB600, "A1A2")});  // and then nothing
  terminal.Type(key::Esc);
  EepromImage target{};
  link.ReadRadio(target);
  EXPECT_TRUE(link.linkAborted());
  EXPECT_FALSE(link.linkFailed());
}

TEST_F(LinkTest, OtherKeysDoNotAbort) {
  line.SetResponder([](const std::string&) { return ""; });
  clock.ScheduleAt(300, [this] { line.Send("S0OK\n"); });
  terminal.TypeAt(100, Key::Plain('a'));
  terminal.TypeAt(200, key::F1);
  link.SendDataRecord(8, 0xB608);
  EXPECT_FALSE(link.linkAborted());
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(LinkTest, ARadioWithoutCtsRetriesTheLineUntilEsc) {
  line.SetCts(false);
  terminal.TypeAt(1000, key::Esc);
  link.SendCommandLine('0', "PROG");
  EXPECT_TRUE(link.linkAborted());
  EXPECT_TRUE(line.written().empty());
  EXPECT_GE(clock.Now(), 1000);
}

}  // namespace
}  // namespace px3::testing
