// "Impression" to the system's default printer through a real print spooler:
// a CUPS server of the test's own, in a scratch folder and on a local
// socket, with a PDF printer writing into that folder. Where no such server
// can be started, the test says so and is skipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "config/printout_text.h"
#include "image/codec.h"
#include "image/default_config.h"
#include "platform/process/command_runner.h"
#include "platform/printing/printer.h"
#include "platform/printing/printers.h"
#include "scratch_dir.h"

extern char** environ;

namespace px3::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kPdfPrinterModel = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
constexpr int kStartLimitMs = 15'000;
constexpr int kJobLimitMs = 60'000;

bool OnPath(const std::string& program) {
  return RunCommand({"sh", "-c", "command -v \"$0\"", program}, {}).ok();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Waits up to `limitMs` for `done`, looking every 100 ms.
template <typename Done>
bool WaitFor(int limitMs, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

class CupsServer {
 public:
  explicit CupsServer(const fs::path& root) : root_(root) {}
  ~CupsServer() { Stop(); }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  fs::path socket() const { return root_ / "cups.sock"; }

  // Empty when the server runs; else why it does not.
  std::string Start() {
    for (const char* program : {"cupsd", "lpadmin", "lpstat", "lp", "pdftotext"})
      if (!OnPath(program)) return std::string(program) + " is not installed";
    if (!fs::exists(kPdfPrinterModel)) return kPdfPrinterModel.string() + " is missing";
    // The filters run as the spooler's own user: the folders must be open to it.
    for (const char* dir : {"etc", "spool", "cache", "state", "log", "data"})
      fs::create_directories(root_ / dir);
    for (const char* dir : {"tmp", "out"}) {
      fs::create_directories(root_ / dir);
      fs::permissions(root_ / dir, fs::perms::all | fs::perms::sticky_bit);
    }
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    const std::string r = root_.string();
    Write(root_ / "etc/cups-files.conf",
          "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r +
              "/tmp\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nErrorLog " + r +
              "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r +
              "/log/page_log\nPrintcap " + r + "/printcap\nFileDevice Yes\n");
    Write(root_ / "etc/cupsd.conf", "Listen " + socket().string() +
                                        "\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
                                        "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                        "  Allow all\n</Location>\n");
    std::vector<std::string> args = {"cupsd", "-f", "-c", r + "/etc/cupsd.conf", "-s",
                                     r + "/etc/cups-files.conf"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "cupsd", nullptr, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
      return "cupsd could not be run";
    }
    ::setenv("CUPS_SERVER", socket().c_str(), 1);
    const bool up = WaitFor(kStartLimitMs, [&] {
      return !Exited() && RunCommand({"lpstat", "-r"}, {}).ok();
    });
    if (!up) return "the print server did not start (" + Log() + ")";
    return "";
  }

  // A PDF printer writing to out/NAME.pdf.
  // A server just started may still refuse its first lpadmin on a loaded
  // machine: tried again for a while, its last complaint kept for the log.
  bool AddPrinter(const std::string& name) {
    return WaitFor(kStartLimitMs, [&] {
      const CommandResult r = RunCommand(
          {"lpadmin", "-p", name, "-E", "-v", "file:" + Output(name).string(), "-P",
           kPdfPrinterModel.string()},
          {});
      lastComplaint_ = r.errors;
      return r.ok();
    });
  }
  fs::path Output(const std::string& name) const { return root_ / "out" / (name + ".pdf"); }

  // Waits until the printer's queue is empty and its file is written.
  bool WaitForJobs(const std::string& name) {
    return WaitFor(kJobLimitMs, [&] {
      const CommandResult q = RunCommand({"lpstat", "-o", name}, {});
      std::error_code e;
      return q.ok() && q.output.empty() && fs::file_size(Output(name), e) > 0;
    });
  }

  std::string Log() const {
    std::ifstream in(root_ / "log/error_log");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    return lastComplaint_ + (all.size() > 400 ? all.substr(all.size() - 400) : all);
  }

 private:
  std::string lastComplaint_;
  bool Exited() {
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
    return pid_ <= 0;
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!WaitFor(5'000, [&] { return Exited(); })) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  fs::path root_;
  pid_t pid_ = -1;
};

std::string PdfText(const fs::path& pdf) {
  return RunCommand({"pdftotext", "-layout", pdf.string(), "-"}, {}).output;
}

TEST(CupsPrintTest, TheDefaultPrinterGetsTheWholePrintout) {
  ScratchDir scratch;
  CupsServer server(scratch.path());
  const std::string problem = server.Start();
  if (!problem.empty()) GTEST_SKIP() << "no print server: " << problem;

  std::unique_ptr<Printer> printer = ChoosePrinter("lp");
  EXPECT_FALSE(printer->IsReady()) << "no printer yet";
  ASSERT_TRUE(server.AddPrinter("px3pdf")) << server.Log();
  EXPECT_FALSE(printer->IsReady()) << "no default printer yet";
  ASSERT_TRUE(RunCommand({"lpadmin", "-d", "px3pdf"}, {}).ok());
  ASSERT_TRUE(printer->IsReady());

  EepromImage image{};
  RadioConfig config;
  ASSERT_EQ(ReadDefaultConfig(DataDir(), image), DefaultConfigStatus::kLoaded);
  DecodeImage(image, config);
  const std::string printout = PrintoutText(image, config.display, "PROGDEF.PX3", "123456");
  std::string why;
  std::unique_ptr<PrintJob> job = printer->Start(why);
  ASSERT_NE(job, nullptr) << why;
  ASSERT_TRUE(job->Write(printout));
  ASSERT_TRUE(job->Finish()) << job->problem();
  ASSERT_TRUE(server.WaitForJobs("px3pdf")) << server.Log();

  // The spooler's text filter embeds its fonts without a map back to the
  // characters, so the PDF's text is compared with that of the same text
  // printed on a second printer straight from the command line.
  ASSERT_TRUE(server.AddPrinter("reference")) << server.Log();
  CommandOptions reference;
  reference.input = PrintoutAsUtf8(printout);
  ASSERT_TRUE(
      RunCommand({"lp", "-d", "reference", "-o", "document-format=text/plain"}, reference).ok());
  ASSERT_TRUE(server.WaitForJobs("reference")) << server.Log();
  const std::string text = PdfText(server.Output("px3pdf"));
  EXPECT_GT(text.size(), 2000u);
  // pdftotext ends each page with a form feed: the pages are compared too.
  EXPECT_EQ(text, PdfText(server.Output("reference")));
  // A queue that refuses jobs is a printer that is not ready.
  ASSERT_TRUE(RunCommand({"cupsreject", "px3pdf"}, {}).ok());
  EXPECT_FALSE(printer->IsReady());
}

TEST(CupsPrintTest, NoPrintServerMeansNotReady) {
  ScratchDir scratch;
  ::setenv("CUPS_SERVER", (scratch.path() / "none.sock").c_str(), 1);
  EXPECT_FALSE(ChoosePrinter("lp")->IsReady());
  std::string why;
  EXPECT_EQ(ChoosePrinter("lp")->Start(why), nullptr);
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace px3::testing
