/*
 * Checks how OutputFile treats each kind of destination, and what PortsCommand says of the serial
 * ports it is given. Standard output, FIFOs, devices and px3's own descriptors are written in
 * place, while a regular file is replaced and tried only at Write. The order of opening and
 * closing matters in the FIFO and descriptor steps.
 */
#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands/ports.h"
#include "platform/files/regular_file.h"
#include "scratch_dir.h"
#include "unprivileged.h"

namespace px3::cli {
namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  // Stops at end of file and on an error alike, since both make n zero or negative.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

TEST(OutputFileTest, StandardOutputAFifoADeviceAndARegularFile) {
  testing::ScratchDir dir;
  std::ostringstream standard;
  for (const char* name : {"-", "/dev/stdout"}) {
    standard.str({});
    OutputFile out(name, standard);
    EXPECT_TRUE(out.isStandardOutput());
    EXPECT_TRUE(out.Write("510 lignes\r\n"));
    EXPECT_EQ(standard.str(), "510 lignes\r\n");
    EXPECT_EQ(out.Name(), "la sortie standard");
  }

  // A FIFO is written as it is, to its reader.
  ASSERT_EQ(::mkfifo((dir.path() / "tube").c_str(), 0600), 0);
  // The reader is opened first: a FIFO opened for writing with no reader blocks or fails.
  // O_NONBLOCK lets this open return although no writer exists yet.
  FileDescriptor reader(::open((dir.path() / "tube").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  ASSERT_TRUE(reader.valid());
  {
    // The block closes the writing end before ReadAll, which then meets end of file after
    // "octets". The bytes wait in the pipe because the reader is still open.
    OutputFile fifo((dir.path() / "tube").string(), standard);
    ASSERT_TRUE(fifo.ok()) << fifo.problem();
    EXPECT_TRUE(fifo.Write("octets"));
  }
  EXPECT_EQ(ReadAll(reader.get()), "octets");
  // Writing a temporary file and renaming it over the path would leave a regular file here.
  EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "tube")) << "the FIFO was replaced";

  OutputFile null("/dev/null", standard);
  EXPECT_TRUE(null.ok());
  EXPECT_TRUE(null.Write("rien"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // One of px3's own descriptors keeps the shell's redirection: appended.
  dir.WriteFile("journal", "avant\n");
  {
    // Replacing the file, or writing from its start, would lose "avant"; only a write that keeps
    // this descriptor's append mode gives both lines.
    FileDescriptor appended(::open((dir.path() / "journal").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    OutputFile own("/dev/fd/" + std::to_string(appended.get()), standard);
    EXPECT_TRUE(own.Write("après\n"));
  }
  EXPECT_EQ(dir.ReadFile("journal"), "avant\naprès\n");

  // A regular file is replaced whole.
  dir.WriteFile("LU.PX3", "ancien");
  OutputFile file((dir.path() / "LU.PX3").string(), standard);
  EXPECT_FALSE(file.isStandardOutput());
  EXPECT_TRUE(file.Write("nouveau"));
  EXPECT_EQ(dir.ReadFile("LU.PX3"), "nouveau");

  // The parent folder is missing, so ok() still holds after construction and the failure shows
  // only once Write is called.
  OutputFile nowhere((dir.path() / "absent" / "LU.PX3").string(), standard);
  EXPECT_TRUE(nowhere.ok()) << "a regular file is tried only when written";
  EXPECT_FALSE(nowhere.Write("x"));
  EXPECT_FALSE(nowhere.problem().empty());
}

TEST(OutputFileTest, AnOutputThatCannotBeOpenedIsSaidBeforeAnyWork) {
  testing::ScratchDir dir;
  // The other user must be able to enter the folder; otherwise the refusal could come from the
  // folder and not from the mode of the FIFO.
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  ASSERT_EQ(::mkfifo((dir.path() / "tube").c_str(), 0444), 0);  // nobody may write it
  const std::string tube = (dir.path() / "tube").string();
  // Root passes over permission bits, so the attempt is made as an ordinary user. The lambda
  // returns 0 only if opening, message and write all behave as expected.
  const std::optional<int> status = testing::RunUnprivileged([&] {
    std::ostringstream standard;
    OutputFile forbidden(tube, standard);
    return !forbidden.ok() && forbidden.problem() == "permission refusée" &&
                   !forbidden.Write("x")
               ? 0
               : 1;
  });
  if (!status) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(*status, 0);
}

TEST(PortsCommandTest, EachPortWithItsStateAndWhatToCheckWithoutAny) {
  std::ostringstream out, err;
  // The cases are a free port, a busy one whose process is known, and a busy one whose process is
  // not; the last prints no number.
  const std::vector<SerialPortFound> ports = {
      {"/dev/ttyS0", {}, false, std::nullopt},
      {"/dev/ttyUSB0", {"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"}, true, 812},
      {"/dev/ttyUSB1", {}, true, std::nullopt},
  };
  EXPECT_EQ(PortsCommand(ports, {out, err}), kSuccess);
  EXPECT_EQ(out.str(),
            "/dev/ttyS0 : libre\n"
            "/dev/ttyUSB0 : occupé par le processus 812\n"
            "    /dev/serial/by-id/usb-FTDI_FT232R-if00-port0\n"
            "/dev/ttyUSB1 : occupé\n");
  EXPECT_TRUE(err.str().empty());

  out.str({});
  // No port at all is kChecksFailed, with advice on the error stream and nothing on the output.
  EXPECT_EQ(PortsCommand({}, {out, err}), kChecksFailed);
  EXPECT_TRUE(out.str().empty());
  for (const char* said : {"aucun port série", "branché", "dialout"})
    EXPECT_NE(err.str().find(said), std::string::npos) << err.str();
}

}  // namespace
}  // namespace px3::cli
