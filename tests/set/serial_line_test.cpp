// The serial line of the screens, opened when an exchange needs it: a line
// busy or missing at start is tried again at the next use and given back
// when that use ends; what the conversation sends and hears passes through,
// with the CTS of a line opened or closed meanwhile reported as a change.
#include "set/serial_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/text/cp437.h"
#include "platform/serial/posix_serial_device.h"

namespace px3::set {
namespace {

// A device that records what it is told and lets the test raise events.
struct FakeDevice : SerialDevice {
  struct Log {
    std::vector<std::uint8_t> written;
    std::vector<bool> rts;
    bool handlerSet = false;
  };
  FakeDevice(Log& into, bool showsCts) : log(into), cts(showsCts) {}
  void SetEventHandler(SerialEvents* h) override {
    handler = h;
    log.handlerSet = h != nullptr;
  }
  void WriteByte(std::uint8_t byte) override { log.written.push_back(byte); }
  bool WaitTransmitterEmpty() override { return true; }
  void SetRts(bool on) override { log.rts.push_back(on); }
  bool Cts() override { return cts; }
  Log& log;
  bool cts;
  SerialEvents* handler = nullptr;
};

struct Heard : SerialEvents {
  void ByteReceived(std::uint8_t byte) override { bytes.push_back(byte); }
  void CtsChanged(bool cts) override { ctsChanges.push_back(cts); }
  std::vector<std::uint8_t> bytes;
  std::vector<bool> ctsChanges;
};

OpenedDevice Busy() { return {nullptr, "  port série occupé", "port série occupé"}; }

TEST(SerialLine, ALineBusyAtStartIsOpenedForAUseAndGivenBackAfter) {
  FakeDevice::Log log;
  FakeDevice* opened = nullptr;
  int openings = 0;
  bool free = false;
  SerialLine line(Busy(), [&]() -> OpenedDevice {
    ++openings;
    if (!free) return Busy();
    auto device = std::make_unique<FakeDevice>(log, true);
    opened = device.get();
    return {std::move(device)};
  });
  Heard heard;
  line.SetEventHandler(&heard);
  line.SetRts(true);
  EXPECT_FALSE(line.isOpen());
  EXPECT_EQ(line.problem(), "  port série occupé");
  EXPECT_FALSE(line.Cts());
  EXPECT_FALSE(line.WaitTransmitterEmpty());
  line.WriteByte('x');  // nowhere to go

  {
    SerialLine::Use use(line);  // still busy
    EXPECT_FALSE(use.open());
    EXPECT_EQ(line.reason(), "port série occupé");
  }
  free = true;  // the other program has ended
  {
    SerialLine::Use use(line);
    ASSERT_TRUE(use.open());
    EXPECT_TRUE(line.problem().empty());
    EXPECT_TRUE(line.reason().empty());
    EXPECT_EQ(log.rts, std::vector<bool>{true}) << "the line gets the RTS it was told";
    EXPECT_EQ(heard.ctsChanges, std::vector<bool>{true}) << "a CTS on at the opening is a change";
    {
      SerialLine::Use inner(line);  // a use within a use keeps the line
    }
    EXPECT_TRUE(line.isOpen());
    line.WriteByte('A');
    opened->handler->ByteReceived('B');
    opened->handler->CtsChanged(false);
    opened->handler->CtsChanged(true);
  }
  EXPECT_FALSE(line.isOpen()) << "a line opened for a use is given back after it";
  EXPECT_FALSE(log.handlerSet);
  EXPECT_EQ(log.written, std::vector<std::uint8_t>{'A'});
  EXPECT_EQ(heard.bytes, std::vector<std::uint8_t>{'B'});
  EXPECT_EQ(heard.ctsChanges, (std::vector<bool>{true, false, true, false}))
      << "the closing drops CTS";
  EXPECT_EQ(openings, 2);
}

TEST(SerialLine, ALineOpenFromTheStartStaysOpen) {
  FakeDevice::Log log;
  int openings = 0;
  SerialLine line({std::make_unique<FakeDevice>(log, true)}, [&] {
    ++openings;
    return Busy();
  });
  Heard heard;
  line.SetEventHandler(&heard);
  EXPECT_TRUE(line.Cts());
  { SerialLine::Use use(line); }
  EXPECT_TRUE(line.isOpen());
  EXPECT_EQ(openings, 0);
  EXPECT_TRUE(heard.ctsChanges.empty()) << "the CTS found at the start is no change";
}

// The real device on a pseudo-terminal that another opener holds (its lock
// makes the port busy): once that one lets it go, the next use opens it,
// and gives it back for the other to take again.
TEST(SerialLine, APortFreedAfterTheStartWorks) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string path = ::ptsname(master);
  const auto open = [&] {
    SerialOpenResult r = PosixSerialDevice::Open(path);
    return OpenedDevice{std::move(r.device), r.message, r.reason};
  };
  SerialOpenResult other = PosixSerialDevice::Open(path);
  ASSERT_EQ(other.outcome, SerialOpenResult::kOpened);

  SerialLine line(open(), open);
  EXPECT_FALSE(line.isOpen());
  EXPECT_EQ(line.problem(), std::string("  port série occupé par un autre programme : "_cp) + path);
  other.device.reset();
  {
    SerialLine::Use use(line);
    EXPECT_TRUE(use.open()) << line.reason();
    EXPECT_EQ(PosixSerialDevice::Open(path).outcome, SerialOpenResult::kBusy);
  }
  EXPECT_FALSE(line.isOpen());
  EXPECT_EQ(PosixSerialDevice::Open(path).outcome, SerialOpenResult::kOpened);
  ::close(master);
}

}  // namespace
}  // namespace px3::set
