#include "platform/serial/serial_ports.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_dir.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A host of its own: plain files stand for the devices, the kernel's
// serial type under sys/, lock files under lock/; the locks of /proc are
// the machine's own, so a real flock on a stand-in shows.
class SerialPortsTest : public ::testing::Test {
 protected:
  SerialPortsTest() {
    roots.dev = scratch.path() / "dev";
    roots.sysClassTty = scratch.path() / "sys";
    roots.lockFolders = {scratch.path() / "lock"};
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0", "ttyS1", "ttyS10", "ttyS2",
                             "tty0", "ttyprintk", "null"})
      Write(roots.dev / name, "");
    Write(roots.sysClassTty / "ttyS0" / "type", "4\n");
    Write(roots.sysClassTty / "ttyS1" / "type", "0\n");  // no UART behind it
    Write(roots.sysClassTty / "ttyS2" / "type", "4\n");
    Write(roots.sysClassTty / "ttyS10" / "type", "4\n");
    fs::create_directories(roots.dev / "serial" / "by-id");
    fs::create_symlink("../../ttyUSB1", roots.dev / "serial" / "by-id" / "usb-FTDI_FT232R-if00-port0");
    fs::create_symlink("../../ttyCH341USB0", roots.dev / "serial" / "by-id" / "usb-1a86_CH340-if00");
    Write(roots.dev / "ttyCH341USB0", "");
    fs::create_symlink("../../absent", roots.dev / "serial" / "by-id" / "usb-gone");
  }

  testing::ScratchDir scratch;
  SerialPortRoots roots;
};

TEST_F(SerialPortsTest, CandidatesWithTheirStableNamesAndTheirHolders) {
  // ttyUSB0 held by this process through flock, as px3 holds its port;
  // ttyACM0 through a UUCP lock file; ttyS0's lock file is left by a
  // process that is gone.
  const int fd = ::open((roots.dev / "ttyUSB0").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  Write(scratch.path() / "lock" / "LCK..ttyACM0", "     " + std::to_string(::getpid()) + "\n");
  Write(scratch.path() / "lock" / "LCK..ttyS0", "2147483000\n");

  const std::vector<SerialPortFound> ports = FindSerialPorts(roots);
  ::close(fd);
  std::vector<std::string> names;
  for (const SerialPortFound& port : ports) names.push_back(port.device.filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"ttyACM0", "ttyCH341USB0", "ttyS0", "ttyS2",
                                             "ttyS10", "ttyUSB0", "ttyUSB1"}));
  ASSERT_EQ(ports.size(), 7u);
  EXPECT_EQ(ports[0].holder, ::getpid());
  EXPECT_TRUE(ports[1].locked == false && ports[1].byId.size() == 1);
  EXPECT_FALSE(ports[2].locked) << "a lock of a process that is gone";
  EXPECT_TRUE(ports[5].locked);
  EXPECT_EQ(ports[5].holder, ::getpid());
  EXPECT_EQ(SerialPortHolder(roots.dev / "ttyACM0", roots), ::getpid());
  ASSERT_EQ(ports[6].byId.size(), 1u);
  EXPECT_EQ(ports[6].byId[0].filename(), "usb-FTDI_FT232R-if00-port0");
  EXPECT_FALSE(ports[6].locked);
}

TEST_F(SerialPortsTest, NoCandidateGivesAnEmptyList) {
  roots.dev = scratch.path() / "vide";
  fs::create_directories(roots.dev);
  EXPECT_TRUE(FindSerialPorts(roots).empty());
}

TEST(LockHolderTest, TheLockOnTheDevicesInodeNamesItsProcess) {
  testing::ScratchDir scratch;
  const fs::path device = scratch.path() / "ttyUSB0";
  Write(device, "");
  struct stat info {};
  ASSERT_EQ(::stat(device.c_str(), &info), 0);
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  const std::string mine = id;
  const struct {
    std::string locks;
    std::optional<long> holder;
  } cases[] = {
      {"", std::nullopt},
      {"1: FLOCK  ADVISORY  WRITE 812 " + mine + " 0 EOF\n", 812},
      {"1: POSIX  ADVISORY  WRITE 90 00:01:2 0 EOF\n2: POSIX  ADVISORY  WRITE 91 " + mine +
           " 0 EOF\n",
       91},
      {"1: FLOCK  ADVISORY  WRITE 812 00:01:2 0 EOF\n1: -> FLOCK  ADVISORY  WRITE 7 " + mine +
           " 0 EOF\n",
       std::nullopt},  // only waiting for the lock
      {"3: OFDLCK ADVISORY  WRITE -1 " + mine + " 0 EOF\n", -1},  // held, by no known process
  };
  for (const auto& c : cases) EXPECT_EQ(LockHolderIn(c.locks, device), c.holder) << c.locks;
}

}  // namespace
}  // namespace px3
