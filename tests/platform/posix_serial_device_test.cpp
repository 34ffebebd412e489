// The host serial device over a pseudo-terminal pair: the device opens the
// slave side, the test plays the far end on the master side.
#include "platform/serial/posix_serial_device.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "platform/text/cp437.h"
#include "platform/time/real_clock.h"

namespace px3 {
namespace {

// Owns the master descriptor. If posix_openpt, grantpt or unlockpt fails, slavePath_ stays empty,
// and the fixture's SetUp turns that into a failure before a test body runs.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
      slavePath_ = ::ptsname(master_);
  }
  ~PseudoTerminal() { CloseMaster(); }
  // Resetting to -1 lets a test hang up early: the destructor then closes nothing, where a second
  // close could hit a descriptor number reused since.
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  int master() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }

  // The bytes the device sent, waiting at most a few seconds for `count`.
  std::string Read(std::size_t count) {
    // Bytes come in pieces of up to 64, so the result can be longer than `count`: asking for 1
    // with 10 waiting gives 10. The five seconds start again with each piece; a timeout, error or
    // end of input returns what was gathered so far.
    std::string got;
    while (got.size() < count) {
      pollfd in{master_, POLLIN, 0};
      if (::poll(&in, 1, 5000) <= 0) break;
      char buffer[64];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Terminal settings belong to the line and not to one descriptor, so a second opening sees what
  // the device under test has set.
  termios SlaveSettings() const {
    termios t{};
    const int fd = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::tcgetattr(fd, &t);
    ::close(fd);
    return t;
  }

 private:
  int master_ = -1;
  std::string slavePath_;
};

// Collects what the device delivers, from its reader thread.
class Collector : public SerialEvents {
 public:
  void ByteReceived(std::uint8_t byte) override {
    std::lock_guard lock(mutex_);
    bytes_ += static_cast<char>(byte);
    arrived_.notify_all();
  }
  void CtsChanged(bool) override {}
  // The size is checked under the lock before sleeping, so bytes that came before the call count
  // too. bytes_ is not cleared, so `count` is a total since construction. After five seconds the
  // partial text comes back and the caller's comparison fails instead of hanging.
  std::string WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return bytes_.size() >= count; });
    return bytes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string bytes_;
};

class PosixSerialDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(pty.slavePath().empty()); }
  // Being a fixture member, the pair outlives the devices opened in a test body, so the master
  // stays open until they are gone, unless a test closes it itself.
  PseudoTerminal pty;
};

TEST_F(PosixSerialDeviceTest, SetsTheLineRawAt9600Baud8N1AndPutsItBack) {
  const termios before = pty.SlaveSettings();
  // The line must start in line-by-line mode, or the comparisons at the end would prove little: a
  // device that changed nothing would also put everything back.
  ASSERT_TRUE(before.c_lflag & ICANON);
  {
    // The inner block owns the device, so leaving it closes the line before `after` is read.
    SerialOpenResult opened = PosixSerialDevice::Open(pty.slavePath());
    ASSERT_EQ(opened.outcome, SerialOpenResult::kOpened) << opened.reason;
    EXPECT_TRUE(opened.message.empty());
    const termios t = pty.SlaveSettings();
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    // The character size is a field of several bits: it is masked and compared, since a bare bit
    // test on CS8 would also pass for CS7.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_TRUE(t.c_cflag & CREAD);
    // These modes would hold bytes back until a line end, send received bytes back, or turn a 0x03
    // into a signal.
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    // Each of these changes input: ICRNL makes 0x0D into 0x0A, IXON swallows 0x11 and 0x13, and
    // ISTRIP clears the top bit.
    EXPECT_FALSE(t.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP));
    EXPECT_FALSE(t.c_oflag & OPOST);
    // A pseudo-terminal has no modem lines: it always gives CTS.
    EXPECT_FALSE(opened.device->hasModemLines());
    EXPECT_TRUE(opened.device->Cts());
  }
  const termios after = pty.SlaveSettings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
}

TEST_F(PosixSerialDeviceTest, CarriesEveryByteValueBothWays) {
  SerialOpenResult opened = PosixSerialDevice::Open(pty.slavePath());
  ASSERT_EQ(opened.outcome, SerialOpenResult::kOpened) << opened.reason;
  Collector collector;
  // Set before the far end writes, so that no byte arrives without a collector.
  opened.device->SetEventHandler(&collector);

  // All 256 values include 0x00, 0x03, 0x0D, 0x11 and 0x13, which a line not fully raw would alter
  // or swallow.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (char c : all) opened.device->WriteByte(static_cast<std::uint8_t>(c));
  EXPECT_TRUE(opened.device->WaitTransmitterEmpty());
  EXPECT_EQ(pty.Read(all.size()), all);

  ASSERT_EQ(::write(pty.master(), all.data(), all.size()), static_cast<ssize_t>(all.size()));
  EXPECT_EQ(collector.WaitFor(all.size()), all);
  // The collector is declared after the device and so destroyed first; detaching it keeps the
  // reader thread from calling a dead object.
  opened.device->SetEventHandler(nullptr);
}

TEST_F(PosixSerialDeviceTest, ASecondOpenerFindsThePortBusy) {
  SerialOpenResult first = PosixSerialDevice::Open(pty.slavePath());
  ASSERT_EQ(first.outcome, SerialOpenResult::kOpened);
  // Both openings are in one process, so the port's exclusion has to hold there as well as between
  // programs.
  SerialOpenResult second = PosixSerialDevice::Open(pty.slavePath());
  EXPECT_EQ(second.outcome, SerialOpenResult::kBusy);
  EXPECT_EQ(second.device, nullptr);
  EXPECT_EQ(second.message, std::string("  port série occupé par un autre programme : "_cp) + pty.slavePath());
  first.device.reset();
  EXPECT_EQ(PosixSerialDevice::Open(pty.slavePath()).outcome, SerialOpenResult::kOpened);
}

TEST_F(PosixSerialDeviceTest, AHungUpLineNeitherCrashesNorHangs) {
  SerialOpenResult opened = PosixSerialDevice::Open(pty.slavePath());
  ASSERT_EQ(opened.outcome, SerialOpenResult::kOpened);
  Collector collector;
  opened.device->SetEventHandler(&collector);
  pty.CloseMaster();
  opened.device->WriteByte('x');
  static_cast<void>(opened.device->WaitTransmitterEmpty());  // returns, whatever it says
  // An explicit reset also ends the reader thread while the collector it delivers to still exists.
  opened.device.reset();  // the reader thread stops
}

TEST_F(PosixSerialDeviceTest, AFarEndThatNeverReadsDoesNotHoldTheProgram) {
  SerialOpenResult opened = PosixSerialDevice::Open(pty.slavePath());
  ASSERT_EQ(opened.outcome, SerialOpenResult::kOpened);
  opened.device->WriteByte('x');
  // Fill the line's output from a second opening until the kernel takes no more.
  const int filler = ::open(pty.slavePath().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(filler, 0);
  // The filler does not block: once the line is full, write returns -1 and the loop ends.
  const std::string block(4096, 'y');
  while (::write(filler, block.data(), block.size()) > 0) continue;
  // EAGAIN tells a full line from a broken one. It is checked before close, which could change
  // errno.
  EXPECT_EQ(errno, EAGAIN);
  ::close(filler);
  // A pseudo-terminal counts its output as gone once the far side holds it;
  // what matters here is that the wait comes back and closing does too.
  static_cast<void>(opened.device->WaitTransmitterEmpty());
  opened.device.reset();
}

TEST_F(PosixSerialDeviceTest, TheLinkConnectsOverIt) {
  SerialOpenResult opened = PosixSerialDevice::Open(pty.slavePath());
  ASSERT_EQ(opened.outcome, SerialOpenResult::kOpened);
  // The far end answers the first complete line.
  std::thread farEnd([this] {
    std::string line;
    while (line.find('\r') == std::string::npos) {
      const std::string more = pty.Read(1);
      // An empty piece means a timeout or a closed line; leaving the thread here keeps the join
      // below from waiting forever.
      if (more.empty()) return;
      line += more;
    }
    const ssize_t written = ::write(pty.master(), "S0OK\n", 5);
    (void)written;
  });
  RealClock clock;
  SerialPort port(*opened.device, clock);
  EepromImage image{};
  SRecordLink link(port, image, LinkStop::Never());
  // An EXPECT and not an ASSERT: returning early would destroy a thread not yet joined, which ends
  // the whole program.
  EXPECT_TRUE(link.IdentifyRadio());
  farEnd.join();
}

TEST(PosixSerialDeviceOpen, MissingAndNonSerialPathsSayWhat) {
  SerialOpenResult missing = PosixSerialDevice::Open("/dev/px3-no-such-port");
  EXPECT_EQ(missing.outcome, SerialOpenResult::kMissing);
  EXPECT_EQ(missing.message, "  port série absent : /dev/px3-no-such-port"_cp);
  EXPECT_FALSE(missing.reason.empty());

  // The process number keeps test runs at the same time from sharing the file.
  const auto file = std::filesystem::temp_directory_path() / ("px3_not_a_tty_" + std::to_string(::getpid()));
  { std::ofstream(file) << "x"; }
  SerialOpenResult notSerial = PosixSerialDevice::Open(file.string());
  EXPECT_EQ(notSerial.outcome, SerialOpenResult::kFailed);
  EXPECT_EQ(notSerial.message, std::string("  port série inutilisable : "_cp) + file.string());
  std::filesystem::remove(file);
}

TEST(PosixSerialDeviceOpen, EachAlertNamesTheDeviceTried) {
  struct Case {
    SerialOpenResult::Outcome outcome;
    std::string device;
    std::string_view expected;
  };
  // In the last case the two bytes C3 A9 become one é, while CR, LF and ESC each become a question
  // mark; "[2J" is left as harmless text.
  const Case cases[] = {
      {SerialOpenResult::kMissing, "/dev/ttyUSB0", "  port série absent : /dev/ttyUSB0"_cp},
      {SerialOpenResult::kBusy, "/dev/ttyS1", "  port série occupé par un autre programme : /dev/ttyS1"_cp},
      {SerialOpenResult::kForbidden, "/dev/ttyS0",
       "  port série interdit : /dev/ttyS0, il faut être du groupe dialout"_cp},
      {SerialOpenResult::kFailed, "/tmp/x", "  port série inutilisable : /tmp/x"_cp},
      // A name from the user's setting: accents in code page 437, control
      // characters made harmless.
      {SerialOpenResult::kMissing, "/dev/s\xc3\xa9rie\r\n\x1b[2J", "  port série absent : /dev/série???[2J"_cp},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SerialOpenMessage(c.outcome, c.device, "dialout"), c.expected) << c.device;
}

TEST_F(PosixSerialDeviceTest, AnUnprivilegedUserIsToldTheDevicesGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to open the line as another user";
  // Root passes permission checks, so the child gives up root; mode 0600 then shuts it out
  // whatever groups it still belongs to.
  ASSERT_EQ(::chmod(pty.slavePath().c_str(), 0600), 0);
  // The child has its own copy of memory, so its result must travel back through a pipe.
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // The group goes first, because a process that has given up root may no longer change it. Exit
    // status 2 marks a failure here and 3 a failed report; the parent accepts 0.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    SerialOpenResult result = PosixSerialDevice::Open(pty.slavePath());
    const std::string report = std::to_string(result.outcome) + result.message;
    const ssize_t written = ::write(channel[1], report.data(), report.size());
    ::_exit(written < 0 ? 3 : 0);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[256];
  // The loop ends when no writing end is left open, which is why the parent closed its own first.
  // Reading before waitpid also means the child cannot get stuck on a full pipe.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  struct stat info {};
  ASSERT_EQ(::stat(pty.slavePath().c_str(), &info), 0);
  // A group number without an entry gives null, hence the check before gr_name is used.
  const group* owner = ::getgrgid(info.st_gid);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(report, std::to_string(SerialOpenResult::kForbidden) +
                        SerialOpenMessage(SerialOpenResult::kForbidden, pty.slavePath(), owner->gr_name));
}

}  // namespace
}  // namespace px3
