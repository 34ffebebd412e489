#include "platform/printing/device_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/text/error_text.h"
#include "platform/process/sigpipe_guard.h"

namespace px3 {
namespace {

// A device that takes no byte is asked again after a pause that doubles,
// from the first to the last, so that one stuck for long wakes px3 rarely.
constexpr int kFirstRetryMs = 20;
constexpr int kLastRetryMs = 500;

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Opens the device without waiting for it. A regular file found there (made
// since the setting was checked) is closed again unwritten: -1, `isFile` set.
int OpenForWriting(const std::string& path, bool& isFile) {
  isFile = false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info {};
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    ::close(fd);
    isFile = true;
    return -1;
  }
  return fd;
}

class DeviceJob : public PrintJob {
 public:
  DeviceJob(int fd, int stallLimitMs, WaitWatch watch)
      : fd_(fd), stallLimitMs_(stallLimitMs), watch_(std::move(watch)) {}
  ~DeviceJob() override { ::close(fd_); }
  DeviceJob(const DeviceJob&) = delete;
  DeviceJob& operator=(const DeviceJob&) = delete;

  // The device is open without blocking, so a busy or stopped printer never
  // holds the program: a write that cannot go on waits for the device a
  // little at a time, and gives up after the stall limit.
  bool Write(std::string_view bytes) override {
    SigpipeGuard guard;
    int waitedMs = 0;
    int pauseMs = kFirstRetryMs;
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        waitedMs = 0;
        pauseMs = kFirstRetryMs;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        problem_ = SystemErrorText(errno);
        return false;
      }
      if (waitedMs >= stallLimitMs_) {
        problem_ = "l'imprimante ne prend plus de données";
        return false;
      }
      // Some drivers say a busy printer is writable: the poll then returns
      // at once and the pause keeps the retries slow. The pause goes
      // through the screens' clock, when there is one, so Esc ends it.
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, kFirstRetryMs);  // short: Esc is read in the pause below
      if (watch_.clock) {
        if (watch_.clock->WaitFor(pauseMs, [this] { return watch_.Stopped(); })) {
          problem_ = "impression abandonnée";
          return false;
        }
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      }
      waitedMs += kFirstRetryMs + pauseMs;
      pauseMs = std::min(2 * pauseMs, kLastRetryMs);
    }
    return true;
  }

  bool Finish() override { return true; }

 private:
  int fd_;
  int stallLimitMs_;
  WaitWatch watch_;
};

}  // namespace

DevicePrinter::DevicePrinter(std::string path, int stallLimitMs)
    : path_(std::move(path)), stallLimitMs_(stallLimitMs) {}

std::string DevicePrinter::Refusal() {
  return IsRegularFile(path_) ? std::string(kPrinterIsAFile) : std::string();
}

bool DevicePrinter::IsReady() {
  bool isFile = false;
  const int fd = OpenForWriting(path_, isFile);
  if (fd < 0) return false;
  int status = 0;
  const bool hasStatus = ::ioctl(fd, LPGETSTATUS, &status) == 0;
  ::close(fd);
  return !hasStatus || ParallelStatusReady(status);
}

std::unique_ptr<PrintJob> DevicePrinter::Start(std::string& problem) {
  bool isFile = false;
  const int fd = OpenForWriting(path_, isFile);
  if (fd < 0) {
    problem = isFile ? std::string(kPrinterIsAFile) : path_ + " : " + SystemErrorText(errno);
    return nullptr;
  }
  return std::make_unique<DeviceJob>(fd, stallLimitMs_, watch_);
}

}  // namespace px3
