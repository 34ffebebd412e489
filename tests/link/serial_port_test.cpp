#include "link/serial_port.h"

#include <gtest/gtest.h>

#include "link/srecord_link.h"
#include "scripted_line.h"
#include "virtual_clock.h"

namespace px3 {
namespace {

using testing::ScriptedLine;
using testing::VirtualClock;

TEST(RingBuffer, HoldsAtMost999BytesAndKeepsItsContentWhenFull) {
  RingBuffer ring;
  for (int i = 0; i < 999; ++i) ASSERT_TRUE(ring.Put(static_cast<std::uint8_t>(i % 250 + 1)));
  EXPECT_FALSE(ring.Put(0x55));
  EXPECT_EQ(ring.size(), 999u);
  for (int i = 0; i < 999; ++i) ASSERT_EQ(ring.Take(), static_cast<std::uint8_t>(i % 250 + 1));
  EXPECT_FALSE(ring.Take().has_value());
}

TEST(RingBuffer, WrapsAroundAndPutsBackInFront) {
  RingBuffer ring;
  for (int round = 0; round < 3; ++round) {
    for (std::uint8_t b = 1; b <= 200; ++b) ring.Put(b);
    for (std::uint8_t b = 1; b <= 200; ++b) ASSERT_EQ(ring.Take(), b);
  }
  ring.Put(2);
  std::uint8_t first = *ring.Take();
  EXPECT_TRUE(ring.PutFront(first));
  EXPECT_EQ(ring.Take(), 2);
  ring.Put(7);
  ring.Clear();
  EXPECT_TRUE(ring.empty());
}

class SerialPortTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  ScriptedLine line{clock};
  SerialPort port{line, clock};
};

TEST_F(SerialPortTest, NulBytesAreNeverDelivered) {
  for (char b : std::string("\0A\0\0B\0", 6)) port.PutByte(port.receiveRing(), static_cast<std::uint8_t>(b));
  EXPECT_EQ(port.GetByte(port.receiveRing()), 'A');
  EXPECT_EQ(port.GetByte(port.receiveRing()), 'B');
  EXPECT_FALSE(port.GetByte(port.receiveRing()).has_value());
}

TEST_F(SerialPortTest, OnlyALineFeedIntoTheReceiveRingSetsLineReceived) {
  port.PutByte(port.transmitRing(), '\n');
  EXPECT_FALSE(port.lineReceived());
  for (std::size_t i = 0; i < RingBuffer::kCapacity; ++i) port.PutByte(port.receiveRing(), 'x');
  EXPECT_TRUE(port.PutByte(port.receiveRing(), '\n'));  // full: dropped, but the line is there
  EXPECT_TRUE(port.lineReceived());
  port.ResetRing(port.receiveRing());
  EXPECT_FALSE(port.lineReceived());
  EXPECT_TRUE(port.receiveRing().empty());
}

TEST_F(SerialPortTest, LinesArrivingTogetherAreCountedOneByOne) {
  for (char b : std::string("S0OK\nS9\n")) port.PutByte(port.receiveRing(), static_cast<std::uint8_t>(b));
  EXPECT_EQ(port.linesReceived(), 2);
  port.LineTaken();
  EXPECT_TRUE(port.lineReceived());  // the second line is not lost with the first
  port.LineTaken();
  EXPECT_FALSE(port.lineReceived());
  port.LineTaken();  // never below none
  EXPECT_EQ(port.linesReceived(), 0);
}

TEST_F(SerialPortTest, SendsEachBytePausedAndWithRtsUp) {
  for (char c : std::string("S0OK\r")) port.PutByte(port.transmitRing(), static_cast<std::uint8_t>(c));
  port.TransmitQueued();
  ASSERT_EQ(line.writtenText(), "S0OK\r");
  for (std::size_t i = 0; i < line.written().size(); ++i) {
    EXPECT_EQ(line.written()[i].at, 4 * static_cast<Clock::Ms>(i + 1));
    EXPECT_TRUE(line.written()[i].rts);
  }
  EXPECT_FALSE(line.rts());
  EXPECT_FALSE(port.transmitStalled());
}

// The set relies on 4 ms before every byte: counted to the microsecond from
// the byte before (or from RTS raised), never less, whenever the
// transmission starts and whatever the line does meanwhile.
TEST(SerialPortPacing, NoPauseBeforeAByteIsShorterThan4Ms) {
  struct Case {
    const char* what;
    Clock::Us startUs;         // the transmission starts then
    Clock::Us drainUs;         // a byte takes this long to leave
    Clock::Ms ctsComesBackAt;  // CTS off at the start until then; 0: on
    bool commandLine;          // a command line: one transmission per character
    Clock::Us firstByteUs;     // expected: the first byte, from the start
    Clock::Us gapUs;           // expected: every pause after it
  };
  const Case cases[] = {
      {"on the millisecond", 0, 0, 0, false, 4000, 4000},
      {"mid-millisecond", 1700, 0, 0, false, 4000, 4000},
      {"a slow line", 300, 5600, 0, false, 4000, 5600},
      {"CTS late: 50 ms of patience", 1200, 0, 30, false, 54000, 4000},
      {"a command line", 2500, 1042, 0, true, 6000, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualClock clock;
    ScriptedLine line(clock, /*cts=*/c.ctsComesBackAt == 0);
    line.SetDrainTime(c.drainUs);
    SerialPort port(line, clock);
    clock.WaitUntilUs(c.startUs, [] { return false; });
    if (c.ctsComesBackAt != 0) line.SetCtsAt(c.ctsComesBackAt, true);
    const std::string text = "S0PROG";
    if (c.commandLine) {
      EepromImage image{};
      SRecordLink link(port, image, LinkStop::Never());
      link.SendCommandLine('0', "PROG");  // 2 ms, then a character at a time
    } else {
      for (char ch : text + "\r") port.PutByte(port.transmitRing(), static_cast<std::uint8_t>(ch));
      port.TransmitQueued();
    }
    ASSERT_EQ(line.writtenText(), text + "\r");
    const auto& w = line.written();
    EXPECT_EQ(w[0].atUs - c.startUs, c.firstByteUs);
    for (std::size_t i = 0; i < w.size(); ++i) {
      EXPECT_GE(w[i].atUs - w[i].rtsRoseUs, SerialPort::kBytePauseUs) << "byte " << i;
      if (i > 0) {
        EXPECT_EQ(w[i].atUs - w[i - 1].atUs, c.gapUs) << "byte " << i;
      }
    }
  }
}

TEST(SerialPortStall, WithoutCtsTheByteWaits54MsAndStaysFirst) {
  VirtualClock clock;
  ScriptedLine line(clock, /*cts=*/false);
  SerialPort port(line, clock);
  port.PutByte(port.transmitRing(), 'A');
  port.TransmitQueued();
  EXPECT_EQ(clock.Now(), 54);
  EXPECT_TRUE(port.transmitStalled());
  EXPECT_TRUE(line.written().empty());
  EXPECT_FALSE(line.rts());

  port.PutByte(port.transmitRing(), 'B');
  line.SetCts(true);
  port.ClearTransmitStalled();
  port.TransmitQueued();
  EXPECT_EQ(line.writtenText(), "AB");
  EXPECT_FALSE(port.transmitStalled());
}

TEST(SerialPortStall, CtsComingBackWithinThe50MsLetsTheByteGo) {
  VirtualClock clock;
  ScriptedLine line(clock, /*cts=*/false);
  SerialPort port(line, clock);
  line.SetCtsAt(30, true);
  port.PutByte(port.transmitRing(), 'A');
  port.TransmitQueued();
  EXPECT_EQ(line.writtenText(), "A");
  EXPECT_EQ(line.written()[0].at, 54);
}

TEST_F(SerialPortTest, CtsLostMidLineDropsRtsAndHoldsTheNextByte) {
  for (char c : std::string("S0PROG\r")) port.PutByte(port.transmitRing(), static_cast<std::uint8_t>(c));
  line.SetCtsAt(10, false);  // after the second byte went at 8 ms
  port.TransmitQueued();
  EXPECT_EQ(line.writtenText(), "S0");
  EXPECT_TRUE(port.transmitStalled());
  EXPECT_EQ(clock.Now(), 12);  // RTS was already down: no 50 ms of patience
  EXPECT_EQ(port.GetByte(port.transmitRing()), 'P');
}

TEST_F(SerialPortTest, ALineThatDoesNotGetItsBytesOutStallsTheTransmission) {
  for (char c : std::string("S0\r")) port.PutByte(port.transmitRing(), static_cast<std::uint8_t>(c));
  line.SetTransmitterWedged(true);
  port.TransmitQueued();
  EXPECT_TRUE(port.transmitStalled());
  EXPECT_TRUE(line.written().empty());
  EXPECT_FALSE(line.rts());

  line.SetTransmitterWedged(false);
  port.ClearTransmitStalled();
  port.TransmitQueued();
  EXPECT_EQ(line.writtenText(), "S0\r");
  EXPECT_FALSE(port.transmitStalled());
}

TEST_F(SerialPortTest, HandlerAnswersCtsWithRtsAndGatesReception) {
  // CTS on at opening counts as coming on.
  EXPECT_TRUE(port.receiveEnabled());
  EXPECT_TRUE(port.rtsOn());
  line.SetCts(false);
  EXPECT_FALSE(port.receiveEnabled());
  EXPECT_FALSE(line.rts());

  line.Send("lost\n");
  clock.Delay(10);
  EXPECT_TRUE(port.receiveRing().empty());
  EXPECT_FALSE(port.lineReceived());

  line.SetCts(true);
  EXPECT_TRUE(port.receiveEnabled());
  EXPECT_TRUE(line.rts());
  line.Send("ok\n");
  clock.Delay(10);
  EXPECT_TRUE(port.lineReceived());
  EXPECT_EQ(port.receiveRing().size(), 3u);
}

// The program waits for whole lines: it is woken when one is complete and
// when CTS moves, not for every byte.
TEST(SerialPortWakeUps, TheWaiterIsWokenOnceALineAndAtEachCtsEdge) {
  struct CountingClock : VirtualClock {
    void Notify() override { ++wakeUps; }
    int wakeUps = 0;
  } clock;
  ScriptedLine line(clock);
  SerialPort port(line, clock);
  const int atOpening = clock.wakeUps;
  line.Send("S0OK\r\nS1130000\r\n");
  clock.Delay(40);
  EXPECT_EQ(port.linesReceived(), 2);
  EXPECT_EQ(clock.wakeUps - atOpening, 2);
  line.SetCts(false);
  line.Send("lost\n");  // reception is off: no line, no wake-up
  clock.Delay(10);
  line.SetCts(true);
  EXPECT_EQ(clock.wakeUps - atOpening, 4);
}

TEST_F(SerialPortTest, CtsOffWhileRtsIsDownLeavesReceptionAlone) {
  // After a transmission RTS is down; the radio's CTS then going off does
  // not touch the interrupt enable, so reception stays as it was.
  port.PutByte(port.transmitRing(), 'x');
  port.TransmitQueued();
  ASSERT_FALSE(port.rtsOn());
  line.SetCts(false);
  EXPECT_TRUE(port.receiveEnabled());
}

}  // namespace
}  // namespace px3
