// The protocol's lines and its handling of replies and records, against a
// scripted line.
#include "link/srecord_link.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "headless_terminal.h"
#include "link/srecord_format.h"
#include "scripted_line.h"
#include "test_images.h"
#include "typed_escape.h"
#include "virtual_clock.h"

namespace px3::testing {
namespace {

// Builds one S1 line as the radio sends it. The count is the caller's and is not derived from the
// data, so it must be the data bytes plus 3 (two of address, one of checksum): "1234" goes with
// 0x05. A non-zero checksumOffset shifts an otherwise right checksum, which makes a record wrong
// in that field alone.
std::string Record(std::uint8_t count, std::uint16_t address, const std::string& dataHex,
                   int checksumOffset = 0) {
  std::vector<std::uint8_t> data;
  // Two hex digits make a byte. Empty data gives a record without data bytes, which one of the
  // read cases needs.
  for (std::size_t i = 0; i + 1 < dataHex.size(); i += 2)
    data.push_back(static_cast<std::uint8_t>(std::stoi(dataHex.substr(i, 2), nullptr, 16)));
  const auto checksum =
      static_cast<std::uint8_t>(RecordChecksum(count, address, data.data(), data.size()) + checksumOffset);
  return "S1" + HexByte(count) + HexByte(static_cast<std::uint8_t>(address >> 8)) +
         HexByte(static_cast<std::uint8_t>(address & 0xFF)) + dataHex + HexByte(checksum) + "\r\n";
}

// Puts a link on a scripted line under a virtual clock, so replies, keys and timeouts fall at
// exact milliseconds. Tests that loop over cases share one line and one link, and must clear the
// flags and the receive ring between cases themselves.
class LinkTest : public ::testing::Test {
 protected:
  LinkTest() { image.fill(0xFF); }

  // Answers "LECTURE" positively, then each acknowledgement with the next of
  // `records`.
  void ServeRead(std::vector<std::string> records) {
    // The closure owns the records and its own position in them, so each call of ServeRead starts
    // again from the first record.
    line.SetResponder([this, records = std::move(records), next = std::size_t{0}](
                          const std::string& sent) mutable -> std::string {
      // The reply and the first record leave together, so two whole lines can be waiting when the
      // link takes the reply.
      if (sent == "S0LECTURE") return "S0OK\n" + (records.empty() ? "" : records[next++]);
      // Only "S0OK" brings another record. After "S0NOOK", or once the list is used up, the line
      // stays silent.
      if (sent == "S0OK" && next < records.size()) return records[next++];
      return "";
    });
  }
  // The PC's answers to the records, from its `from`th line on.
  std::vector<std::string> AcknowledgementsSent(std::size_t from = 0) {
    // Commands such as "S0LECTURE" are skipped. The line keeps what earlier cases sent, so a
    // looping test passes the line count it took before its own read.
    std::vector<std::string> acks;
    for (std::size_t i = from; i < line.lines().size(); ++i)
      if (const std::string& l = line.lines()[i]; l == "S0OK" || l == "S0NOOK") acks.push_back(l);
    return acks;
  }

  // The order of these members matters: they are constructed in this order, and each one is built
  // from those above it.
  VirtualClock clock;
  HeadlessTerminal terminal{clock};
  ScriptedLine line{clock};
  SerialPort port{line, clock};
  EepromImage image{};
  SRecordLink link{port, image, EscapeTypedOn(terminal)};
};

TEST_F(LinkTest, TheLastRecordOfTenBytesIsExactlyTheseBytes) {
  line.SetResponder([](const std::string&) { return "S0OK\n"; });
  link.SendDataRecord(10, 0xB7F3);
  // The count is 10 + 3 = 0x0D. The sum 0x0D + 0xB7 + 0xF3 + 10 * 0xFF is 2989, whose low byte is
  // 0xAD, and its complement is the final 52. The data are all F because the fixture fills the
  // image with 0xFF.
  EXPECT_EQ(line.writtenText(), "S10DB7F3" + std::string(20, 'F') + "52\r");
  // 2 characters of type, 2 of count, 4 of address, 20 of data, 2 of checksum and the carriage
  // return.
  EXPECT_EQ(line.written().size(), 31u);
  // RTS stays up for the whole record.
  EXPECT_EQ(line.rtsChanges().size(), 2u);
}

TEST_F(LinkTest, ARecordOfSixteenBytesIs43Characters) {
  for (std::size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<std::uint8_t>(i);
  const std::string record = BuildDataRecord(image, 16, 0xB613);
  // 2 + 2 + 4 + 32 + 2 characters and the carriage return; the count in the next check is 16 + 3 =
  // 0x13.
  EXPECT_EQ(record.size(), 43u);
  EXPECT_EQ(record.substr(0, 8), "S113B613");
  EXPECT_EQ(record.back(), '\r');
}

TEST_F(LinkTest, ACommandRaisesAndDropsRtsAroundEveryCharacter) {
  link.SendCommandLine('0', "PROG");
  EXPECT_EQ(line.writtenText(), "S0PROG\r");
  // One rise and one fall for each of the seven characters of "S0PROG\r", where a data record has
  // a single pair for the whole line.
  EXPECT_EQ(line.rtsChanges().size(), 2u * 7);
  // 2 ms before the command starts, then the 4 ms pause that precedes every byte.
  EXPECT_EQ(line.written().front().at, 2 + 4);
}

TEST_F(LinkTest, NegativeRepliesLeaveARecordWaitingUntilEsc) {
  // None of these has an O as its third character: N, X, an empty line, and a piece without its
  // line feed. The Esc typed beforehand is then what ends the wait.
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
  // The refusal comes at once and the acceptance only at 500 ms, so the time checked below shows
  // that the link went on waiting after the refusal.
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
  // PROG has to be accepted, or programming would stop before the first record. The 600 bytes
  // after that record fit in the 999-byte receive ring.
  line.SetResponder([](const std::string& sent) -> std::string {
    if (sent == "S0PROG") return "S0OK\n";
    return std::string(600, 'x');  // a byte a millisecond, no line feed
  });
  link.ProgramRadio();
  EXPECT_TRUE(link.linkFailed());
  EXPECT_EQ(link.linkFault(), LinkFault::kSilence);
  const Clock::Ms recordSent = line.written().back().at;
  const Clock::Ms lastByte = recordSent + 600;
  // Counted from the record itself, the silence would end 1000 ms after it; counted from the last
  // byte it ends about 1600 ms after it.
  EXPECT_GE(clock.Now() - lastByte, kLimit);
  EXPECT_LE(clock.Now() - lastByte, kLimit + 1);
}

TEST_F(LinkTest, ReplyIsPositiveOnlyByItsThirdCharacterAndLeavesTheNextLineWhole) {
  struct Case {
    std::string bytes;
    bool positive;
    std::string left;
  };
  // The NUL case is written as two literals because "\00" would be read as a single octal escape,
  // and its explicit length of 6 keeps the NULs in the string. Without them the reply is "S0O",
  // positive by its third character.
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
    // The bytes go straight into the ring, so no time passes and the reply is read from exactly
    // these bytes.
    for (char b : c.bytes) port.PutByte(port.receiveRing(), static_cast<std::uint8_t>(b));
    EXPECT_EQ(link.ReadReply(), c.positive) << c.bytes;
    std::string left;
    while (auto b = port.GetByte(port.receiveRing())) left += static_cast<char>(*b);
    EXPECT_EQ(left, c.left) << c.bytes;
  }
}

// The records of a read of `image` from index `from` to index `to`
// (exclusive), `size` bytes each (the last one shorter).
std::vector<std::string> Records(const EepromImage& image, std::size_t from, std::size_t to,
                                 std::size_t size = 17) {
  // With the default size the 510 bytes make exactly 30 full records, at 0xB600, 0xB611 and so on
  // up to 0xB7ED. With 16 the last one would hold 14.
  std::vector<std::string> records;
  for (std::size_t at = from; at < to; at += size) {
    const std::size_t n = std::min(size, to - at);
    std::string hex;
    for (std::size_t i = 0; i < n; ++i) hex += HexByte(image[at + i]);
    records.push_back(Record(static_cast<std::uint8_t>(n + 3),
                             static_cast<std::uint16_t>(kImageBaseAddress + at), hex));
  }
  return records;
}

// Joins lists of lines, so that a case can spell out a read as pieces in the order they are sent.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The end line carries no data: count 03, address 0000, and checksum FC, the complement of 03.
const std::string kEnd = "S9030000FC\r\n";

TEST_F(LinkTest, ReadStoresRecordsAndAcknowledgesEach) {
  const EepromImage sent = PatternImage(9);
  ServeRead(Records(sent, 0, kImageSize) + std::vector{kEnd});
  EepromImage target{};
  const ReadResult result = link.ReadRadio(target);
  EXPECT_FALSE(link.linkFailed());
  EXPECT_TRUE(link.readComplete());
  EXPECT_EQ(result, ReadResult{.end = ReadEnd::kComplete});
  EXPECT_EQ(target, sent);
  // One answer for each of the 30 records; the end line gets none.
  EXPECT_EQ(AcknowledgementsSent(), std::vector<std::string>(30, "S0OK"));
}

// A read ends well only with every byte of the image, each once: a record
// left out or an early end fails at the end line (unanswered, no flag: a
// verification still compares what came), a record wholly outside the
// image or a byte sent again with another value is refused at once.
TEST_F(LinkTest, AReadEndsWellOnlyWithEveryByteOnce) {
  const EepromImage sent = PatternImage(9);
  const std::vector<std::string> all = Records(sent, 0, kImageSize);
  EepromImage other = sent;
  // Index 40 is address 0xB628, in the third record (indexes 34 to 50). The complement differs
  // from the original whatever the pattern holds there.
  other[40] = static_cast<std::uint8_t>(~other[40]);
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    ReadResult result;
    std::string lastAnswer;
  };
  // Only the first gap is given as a range, while the count covers all gaps: without the records
  // at 0xB633 and 0xB7ED the range is 0xB633 to 0xB643 and the count 34.
  const auto missing = [](std::uint16_t first, std::uint16_t last, std::size_t count) {
    return ReadResult{.end = ReadEnd::kBytesMissing, .firstMissing = {first, last}, .missingBytes = count};
  };
  const auto refused = [](ReadEnd end, std::uint32_t address = 0) {
    return ReadResult{.end = end, .address = address};
  };
  // In the case past both ends, substr(8, 16) skips the type, count and address of a record and
  // takes its 8 data bytes. The first line thus holds 8 strange bytes from 0xB5F8 and then the
  // image's first 8, and the last line mirrors it. In the overlapping case, indexes 290 to 299
  // arrive twice with equal values, which is no conflict.
  const Case cases[] = {
      {"the end at once", {kEnd}, missing(0xB600, 0xB7FD, 510), ""},
      {"the second record left out",
       std::vector{all[0]} + std::vector(all.begin() + 2, all.end()) + std::vector{kEnd},
       missing(0xB611, 0xB621, 17), "S0OK"},
      {"two records left out",
       std::vector(all.begin(), all.begin() + 3) + std::vector(all.begin() + 4, all.end() - 1) +
           std::vector{kEnd},
       missing(0xB633, 0xB643, 34), "S0OK"},
      {"the end before the last record", std::vector(all.begin(), all.end() - 1) + std::vector{kEnd},
       missing(0xB7ED, 0xB7FD, 17), "S0OK"},
      {"the last byte left out", Records(sent, 0, kImageSize - 1) + std::vector{kEnd},
       missing(0xB7FD, 0xB7FD, 1), "S0OK"},
      {"a record sent twice with the same bytes",
       std::vector(all.begin(), all.begin() + 5) + all + std::vector{kEnd},
       ReadResult{.end = ReadEnd::kComplete}, "S0OK"},
      {"records of other sizes overlapping", Records(sent, 0, 300, 16) + Records(sent, 290, kImageSize, 7) +
                                                 std::vector{kEnd},
       ReadResult{.end = ReadEnd::kComplete}, "S0OK"},
      {"bytes past both ends of the image are left out",
       std::vector{Record(0x13, 0xB5F8, "0102030405060708" + Records(sent, 0, 8, 8)[0].substr(8, 16))} +
           Records(sent, 8, 502) +
           std::vector{Record(0x13, 0xB7F6, Records(sent, 502, kImageSize, 8)[0].substr(8, 16) + "0102030405060708")} +
           std::vector{kEnd},
       ReadResult{.end = ReadEnd::kComplete}, "S0OK"},
      {"an empty record brings nothing", std::vector{Record(0x03, 0xB600, "")} + std::vector{kEnd},
       missing(0xB600, 0xB7FD, 510), "S0OK"},
      {"a byte sent again with another value",
       all + std::vector{Records(other, 34, 51)[0]}, refused(ReadEnd::kConflict, 0xB628), "S0NOOK"},
      {"a record wholly before the image", std::vector{all[0], Record(0x05, 0xB5FE, "AAAA")},
       refused(ReadEnd::kOutsideImage, 0xB5FE), "S0NOOK"},
      {"a record wholly after the image", std::vector{all[0], Record(0x05, 0x1000, "AAAA")},
       refused(ReadEnd::kOutsideImage, 0x1000), "S0NOOK"},
      {"a record running past the last address",
       std::vector{Record(0x13, 0xFFF8, "0102030405060708090A0B0C0D0E0F10")},
       refused(ReadEnd::kOutsideImage, 0xFFF8), "S0NOOK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServeRead(c.lines);
    // A failure flagged by the case before would otherwise still be set when this one is checked.
    link.ClearLinkFlags();
    const std::size_t linesBefore = line.lines().size();
    port.ResetRing(port.receiveRing());
    EepromImage target;
    target.fill(0x11);
    EXPECT_EQ(link.ReadRadio(target), c.result);
    EXPECT_EQ(link.lastRead(), c.result);
    EXPECT_EQ(link.readComplete(), c.result.complete());
    // Only a refused record is a failure of the link; bytes missing at the
    // end are the result's to tell.
    EXPECT_EQ(link.linkFailed(), c.lastAnswer == "S0NOOK");
    const std::vector<std::string> acks = AcknowledgementsSent(linesBefore);
    EXPECT_EQ(acks.empty() ? "" : acks.back(), c.lastAnswer);
    // A refusal ends the read, so there is never a second "S0NOOK".
    EXPECT_EQ(std::count(acks.begin(), acks.end(), "S0NOOK"), c.lastAnswer == "S0NOOK" ? 1 : 0);
    if (c.result.complete()) {
      EXPECT_EQ(target, sent);
    }
  }
}

TEST_F(LinkTest, AReadThatEndsAtOnceFailsAndLeavesTheTargetAlone) {
  ServeRead({kEnd});
  EepromImage target;
  target.fill(0x5A);
  const EepromImage before = target;
  EXPECT_FALSE(link.ReadRadio(target).complete());
  EXPECT_FALSE(link.readComplete());
  EXPECT_EQ(target, before);
}

TEST_F(LinkTest, TheTargetKeepsWhatArrivedBeforeARefusalOrAnEarlyEnd) {
  const EepromImage sent = PatternImage(9);
  const std::vector<std::string> all = Records(sent, 0, kImageSize);
  // An end line, a record outside the image, and one byte 00 for an address already filled. The
  // last is a conflict only as long as the pattern's first byte is not zero.
  for (const std::string& last : {kEnd, Record(0x05, 0x1000, "AAAA"), Record(0x04, 0xB600, "00")}) {
    SCOPED_TRACE(last);
    ServeRead(std::vector(all.begin(), all.begin() + 2) + std::vector{last});
    link.ClearLinkFlags();
    port.ResetRing(port.receiveRing());
    EepromImage target;
    target.fill(0x11);
    EXPECT_FALSE(link.ReadRadio(target).complete());
    // Two records of 17 bytes came first, so indexes 0 to 33 are the radio's and the rest keeps
    // its fill.
    for (std::size_t i = 0; i < kImageSize; ++i) ASSERT_EQ(target[i], i < 34 ? sent[i] : 0x11) << i;
  }
}

TEST_F(LinkTest, RefusedRecordsEndTheReadAfterANook) {
  struct Case {
    const char* what;
    std::string record;
    ReadEnd end;
  };
  // Each record breaks one rule. 18 data bytes (count 0x15) is one more than the 17 that other
  // tests read without trouble, and the S2 line differs from a good record in its type alone.
  const Case cases[] = {
      {"checksum one off", Record(0x05, 0xB610, "1234", 1), ReadEnd::kBadChecksum},
      {"18 data bytes", Record(0x15, 0xB610, std::string(36, '7')), ReadEnd::kTooLong},
      {"another type", "S2" + Record(0x05, 0xB610, "1234").substr(2), ReadEnd::kNotARecord},
      {"garbage", "\x01\xFF garbage\r\n", ReadEnd::kNotARecord},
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
    EXPECT_EQ(link.lastRead().end, c.end);
    EXPECT_EQ(target[0], 0xA1);  // the earlier record stays stored
    EXPECT_EQ(target[1], 0xA2);
    // A refused record stores nothing: the bytes meant for 0xB610 would show at index 16 and
    // after.
    for (std::size_t i = 2; i < kImageSize; ++i) ASSERT_EQ(target[i], 0x11) << i;
    EXPECT_EQ(line.lines().back(), "S0NOOK");
    EXPECT_EQ(line.lines().size() - linesBefore, 3u);  // LECTURE, OK, NOOK
  }
}

TEST_F(LinkTest, EscDuringAReadAbortsIt) {
  ServeRead({Record(0x05, 0xB600, "A1A2")});  // and then nothing
  terminal.Type(key::Esc);
  EepromImage target{};
  link.ReadRadio(target);
  EXPECT_TRUE(link.linkAborted());
  // Stopping by Esc and failing are separate flags, and an abandoned read sets only the first.
  EXPECT_FALSE(link.linkFailed());
}

TEST_F(LinkTest, OtherKeysDoNotAbort) {
  // The line answers nothing by itself, so the "S0OK" at 300 ms is what ends the wait, after both
  // keys have come.
  line.SetResponder([](const std::string&) { return ""; });
  clock.ScheduleAt(300, [this] { line.Send("S0OK\n"); });
  terminal.TypeAt(100, Key::Plain('a'));
  terminal.TypeAt(200, key::F1);
  link.SendDataRecord(8, 0xB608);
  EXPECT_FALSE(link.linkAborted());
  // The keys were taken and dropped, not left waiting for whoever reads the keyboard next.
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(LinkTest, ARadioWithoutCtsRetriesTheLineUntilEsc) {
  line.SetCts(false);
  terminal.TypeAt(1000, key::Esc);
  link.SendCommandLine('0', "PROG");
  EXPECT_TRUE(link.linkAborted());
  EXPECT_TRUE(line.written().empty());
  // A single try without CTS gives up after 54 ms, so lasting until the Esc at 1000 ms takes
  // repeated tries.
  EXPECT_GE(clock.Now(), 1000);
}

}  // namespace
}  // namespace px3::testing
