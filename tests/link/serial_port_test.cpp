#include "link/serial_port.h"

#include <gtest/gtest.h>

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
