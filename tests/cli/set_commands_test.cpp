#include "cli/set_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "image/config_file.h"
#include "link/programmed_bytes.h"
#include "scratch_dir.h"
#include "sim/simulated_radio.h"
#include "test_images.h"
#include "virtual_clock.h"
#include "virtual_scheduler.h"

namespace px3::cli {
namespace {

// The commands against the simulated set on the virtual clock. The set's
// factory programming is a pattern image; the file programmed is the
// shipped factory configuration.
class SetCommandsTest : public ::testing::Test {
 protected:
  SetCommandsTest() {
    scratch.CopyDataFile("PROGDEF.PX3");
    options.backupFolder = scratch.path() / "sauvegardes";
    options.now = [] { return std::time_t{1'766'400'000}; };
  }

  int Run(const std::function<int(SetLine&, CommandStreams)>& command) {
    SetLine line{&radio, {}, clock, [this] { return stop; }};
    err.str({});
    return command(line, {out, err});
  }
  EepromImage FileImage(const std::filesystem::path& path) {
    EepromImage image{};
    EXPECT_TRUE(ReadConfigFile(path, image).ok()) << path;
    return image;
  }
  std::filesystem::path File(const char* name) { return scratch.path() / name; }

  testing::ScratchDir scratch;
  sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "USINE.PX3"};
  EepromImage setFactory = testing::PatternImage(3);
  // Before the set is made, which reads it.
  bool factoryWritten = WriteConfigFile(files.factory, setFactory).ok();
  testing::VirtualClock clock;
  sim::SimulatedRadio radio{clock, std::make_unique<testing::VirtualScheduler>(clock), files};
  TransferOptions options;
  bool stop = false;
  std::ostringstream out, err;
};

TEST_F(SetCommandsTest, ProgramBacksTheSetUpProgramsAndVerifiesIt) {
  const auto program = [&](SetLine& l, CommandStreams s) {
    return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
  };
  EXPECT_EQ(Run(program), kSuccess) << err.str();
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), FileImage(File("PROGDEF.PX3"))));
  const auto backup = File("sauvegardes") / "20251222-104000.PX3";
  ASSERT_TRUE(std::filesystem::exists(backup)) << err.str();
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(backup), setFactory));
  EXPECT_NE(err.str().find("vérification réussie"), std::string::npos);

  // A second programming keeps the first backup and adds one.
  EXPECT_EQ(Run(program), kSuccess);
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(backup), setFactory));
  EXPECT_TRUE(std::filesystem::exists(File("sauvegardes") / "20251222-104000-2.PX3"));
}

TEST_F(SetCommandsTest, ProgramWithoutBackupReadsNothingFirst) {
  options.backupFirst = false;
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  EXPECT_FALSE(std::filesystem::exists(File("sauvegardes")));
}

TEST_F(SetCommandsTest, VerifySaysWhetherTheSetHoldsTheFile) {
  const auto verify = [&](const char* name) {
    return Run([&](SetLine& l, CommandStreams s) { return VerifyCommand(l, File(name), options, s); });
  };
  EXPECT_EQ(verify("PROGDEF.PX3"), kNotVerified);
  EXPECT_NE(err.str().find("ne correspond pas"), std::string::npos);
  options.backupFirst = false;
  ASSERT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  EXPECT_EQ(verify("PROGDEF.PX3"), kSuccess) << err.str();
}

TEST_F(SetCommandsTest, ReadAndFactorySaveWhatTheSetHolds) {
  ASSERT_EQ(Run([&](SetLine& l, CommandStreams s) {
              options.backupFirst = false;
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  OutputFile read(File("LU.PX3"), out);
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return ReadCommand(l, read, options, s); }),
            kSuccess);
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(File("LU.PX3")), FileImage(File("PROGDEF.PX3"))));

  OutputFile factoryRead(File("USINE_LU.PX3"), out);
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return FactoryCommand(l, &factoryRead, options, s);
            }),
            kSuccess)
      << err.str();
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), setFactory));
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(File("USINE_LU.PX3")), setFactory));
}

TEST_F(SetCommandsTest, ASilentSetAStopAndNoLineEndWithTheLinkStatus) {
  radio.AddFault({.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kIdentification});
  options.connectTimeout = 2000;
  OutputFile readOut(File("LU.PX3"), out);
  const auto read = [&](SetLine& l, CommandStreams s) { return ReadCommand(l, readOut, options, s); };
  const Clock::Ms start = clock.Now();
  EXPECT_EQ(Run(read), kLinkFailed);
  EXPECT_NE(err.str().find("n'a pas répondu en 2 s"), std::string::npos) << err.str();
  EXPECT_GE(clock.Now() - start, 2000);
  EXPECT_LT(clock.Now() - start, 2500);

  radio.ClearFaults();
  stop = true;
  EXPECT_EQ(Run(read), kLinkFailed);
  EXPECT_NE(err.str().find("abandon"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(File("LU.PX3")));

  SetLine none{nullptr, "port série absent", clock, [] { return false; }};
  EXPECT_EQ(ReadCommand(none, readOut, options, {out, err}), kLinkFailed);
  EXPECT_NE(err.str().find("port série absent"), std::string::npos);
}

TEST_F(SetCommandsTest, AnUnreadableFileIsRefusedBeforeTheSetIsTouched) {
  scratch.WriteFile("COURT.PX3", "1\r\n2\r\n");
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("COURT.PX3"), options, s);
            }),
            kUnreadable);
  EXPECT_NE(err.str().find("fichier illisible"), std::string::npos);
  EXPECT_TRUE(radio.stats().log.empty());
}

}  // namespace
}  // namespace px3::cli
