// The printer PX3_PRINTER names, and the file printer.
#include "platform/printing/printers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/printing/device_printer.h"
#include "platform/printing/spooler_printer.h"
#include "scratch_dir.h"

namespace px3::testing {
namespace {

TEST(PrintersTest, TheSettingChoosesThePrinter) {
  // The cast gives null for any other class, and the temporary printer lives until the end of the
  // statement.
  EXPECT_NE(dynamic_cast<SpoolerPrinter*>(ChoosePrinter("").get()), nullptr);
  EXPECT_NE(dynamic_cast<SpoolerPrinter*>(ChoosePrinter("lp").get()), nullptr);
  EXPECT_NE(dynamic_cast<FilePrinter*>(ChoosePrinter("file:/tmp/x.txt").get()), nullptr);
  EXPECT_NE(dynamic_cast<DevicePrinter*>(ChoosePrinter("/dev/usb/lp0").get()), nullptr);
}

TEST(PrintersTest, AFileIsWrittenWholeWhenThePrintoutIsComplete) {
  ScratchDir scratch;
  scratch.WriteFile("old.txt", "old printout");
  FilePrinter printer(scratch.path() / "old.txt");
  ASSERT_TRUE(printer.IsReady());
  std::string problem;
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->Write("first\r\n"));
  // Written bytes must not show in the file before Finish, so the old printout is still whole
  // here.
  EXPECT_EQ(scratch.ReadFile("old.txt"), "old printout");
  EXPECT_TRUE(job->Write("\f\r\n"));
  EXPECT_TRUE(job->Finish());
  EXPECT_EQ(scratch.ReadFile("old.txt"), "first\r\n\f\r\n");

  // A printout dropped half-way leaves the file as it was.
  job = printer.Start(problem);
  EXPECT_TRUE(job->Write("half"));
  // Destroying a job without Finish is how a printout is abandoned.
  job.reset();
  EXPECT_EQ(scratch.ReadFile("old.txt"), "first\r\n\f\r\n");
}

TEST(PrintersTest, AFileInAMissingFolderIsNotReadyAndFails) {
  ScratchDir scratch;
  FilePrinter printer(scratch.path() / "no" / "out.txt");
  EXPECT_FALSE(printer.IsReady());
  std::string problem;
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  // Start and Write succeed even though the folder is missing; the failure comes out at Finish, so
  // a caller has to check that result too.
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->Write("x"));
  EXPECT_FALSE(job->Finish());
  EXPECT_FALSE(job->problem().empty());
  // Appending an empty name leaves a path ending in a separator, which names the folder and no
  // file.
  EXPECT_FALSE(FilePrinter(scratch.path() / "").IsReady());
}

}  // namespace
}  // namespace px3::testing
