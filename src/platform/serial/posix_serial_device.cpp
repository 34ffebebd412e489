#include "platform/serial/posix_serial_device.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/serial/cts_edges.h"
#include "platform/text/error_text.h"

namespace px3 {

namespace {

// Interrupts the edge watcher's TIOCMIWAIT and the output drain's tcdrain
// when the device closes.
int WakeSignal() { return SIGRTMIN + 4; }
void IgnoreWake(int) {}

void InstallWakeSignal() {
  struct sigaction action {};
  action.sa_handler = IgnoreWake;  // no SA_RESTART: the ioctl returns EINTR
  sigemptyset(&action.sa_mask);
  sigaction(WakeSignal(), &action, nullptr);
}

std::string GroupOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "dialout";
  std::vector<char> buffer(4096);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return found->gr_name;
  return std::to_string(info.st_gid);
}

SerialOpenResult Refused(SerialOpenResult::Outcome outcome, const std::string& path, int error) {
  SerialOpenResult result;
  result.outcome = outcome;
  const std::string why = error == ENOENT ? "périphérique absent" : SystemErrorText(error);
  result.reason = "port série " + path + " : " + why;
  result.why = why;
  result.message = SerialOpenMessage(outcome, path, GroupOf(path));
  return result;
}

SerialOpenResult::Outcome OutcomeOfOpenError(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
      return SerialOpenResult::kMissing;
    case EACCES:
    case EPERM:
    case EROFS:
      return SerialOpenResult::kForbidden;
    case EBUSY:
    case EWOULDBLOCK:
      return SerialOpenResult::kBusy;
    default:
      return SerialOpenResult::kFailed;
  }
}

bool NoModemLines(int error) { return error == ENOTTY || error == EINVAL; }

std::optional<std::uint32_t> CtsChangeCount(int fd) {
  serial_icounter_struct counters{};
  if (::ioctl(fd, TIOCGICOUNT, &counters) != 0) return std::nullopt;
  return static_cast<std::uint32_t>(counters.cts);
}

void MakeRaw(termios& t) {
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
}

}  // namespace

std::string SerialOpenMessage(SerialOpenResult::Outcome outcome, const std::string& device,
                              const std::string& group) {
  // The name comes from the user's setting: shown in code page 437, with
  // control characters, which would move the cursor, as "?".
  std::string name = Utf8ToCp437(device);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  switch (outcome) {
    case SerialOpenResult::kOpened:
      return {};
    case SerialOpenResult::kMissing:
      return std::string("  port série absent : "_cp) + name;
    case SerialOpenResult::kBusy:
      return std::string("  port série occupé par un autre programme : "_cp) + name;
    case SerialOpenResult::kForbidden:
      return std::string("  port série interdit : "_cp) + name + std::string(", il faut être du groupe "_cp) +
             group;
    case SerialOpenResult::kFailed:
      break;
  }
  return std::string("  port série inutilisable : "_cp) + name;
}

SerialOpenResult PosixSerialDevice::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return Refused(OutcomeOfOpenError(error), path, error);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return Refused(error == EWOULDBLOCK ? SerialOpenResult::kBusy : SerialOpenResult::kFailed, path,
                   error);
  }
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) {
    const int error = errno;
    ::close(fd);
    return Refused(SerialOpenResult::kFailed, path, error);
  }
  termios raw = saved;
  MakeRaw(raw);
  if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
    const int error = errno;
    ::close(fd);
    return Refused(SerialOpenResult::kFailed, path, error);
  }
  ::tcflush(fd, TCIOFLUSH);

  int lines = 0;
  const bool hasModemLines = ::ioctl(fd, TIOCMGET, &lines) == 0 || !NoModemLines(errno);

  SerialOpenResult result;
  result.outcome = SerialOpenResult::kOpened;
  result.device.reset(new PosixSerialDevice(fd, saved, hasModemLines));
  result.device->Start();
  return result;
}

PosixSerialDevice::PosixSerialDevice(int fd, const termios& saved, bool hasModemLines)
    : fd_(fd), saved_(saved), hasModemLines_(hasModemLines) {}

void PosixSerialDevice::Start() {
  // Received bytes otherwise wait in a USB adapter for up to 16 ms, longer
  // than the radio's reply windows.
  serial_struct serial{};
  if (::ioctl(fd_, TIOCGSERIAL, &serial) == 0) {
    savedSerialFlags_ = serial.flags;
    serial.flags |= ASYNC_LOW_LATENCY;
    lowLatencySet_ = ::ioctl(fd_, TIOCSSERIAL, &serial) == 0;
  }
  if (hasModemLines_) {
    const int dtr = TIOCM_DTR;
    ::ioctl(fd_, TIOCMBIS, &dtr);
  }
  if (hasModemLines_) {
    // The count first, then the level, as every later look reads them.
    const std::optional<std::uint32_t> changes = CtsChangeCount(fd_);
    ctsCounted_ = changes.has_value();
    ctsChangesTaken_ = changes.value_or(0);
  }
  deliveredCts_ = Cts();

  InstallWakeSignal();
  drainer_ = std::make_unique<DrainWorker>(
      [this] { return DrainOutput(); },
      [](std::thread& worker) { pthread_kill(worker.native_handle(), WakeSignal()); });

  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
  }
  reader_ = std::thread([this] { ReadLoop(); });
  if (hasModemLines_) {
    modemWatcher_ = std::thread([this] { ModemLoop(); });
  }
}

PosixSerialDevice::~PosixSerialDevice() {
  Stop();
  if (lowLatencySet_) {
    serial_struct serial{};
    if (::ioctl(fd_, TIOCGSERIAL, &serial) == 0) {
      serial.flags = savedSerialFlags_;
      ::ioctl(fd_, TIOCSSERIAL, &serial);
    }
  }
  // Output a wedged adapter never sent would hold close() for the port's
  // closing wait (half a minute by default).
  if (outputStuck_) ::tcflush(fd_, TCOFLUSH);
  ::tcsetattr(fd_, TCSANOW, &saved_);
  ::close(fd_);
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void PosixSerialDevice::Stop() {
  stopping_ = true;
  Wake('q');
  if (reader_.joinable()) reader_.join();
  if (modemWatcher_.joinable()) {
    // The signal may arrive just before the watcher enters its wait, so it
    // is sent again until the watcher has left.
    std::unique_lock lock(modemExitMutex_);
    while (!modemDone_) {
      pthread_kill(modemWatcher_.native_handle(), WakeSignal());
      modemExited_.wait_for(lock, std::chrono::milliseconds(20));
    }
    lock.unlock();
    modemWatcher_.join();
  }
  if (drainer_) {
    outputStuck_ = drainer_->stuck();
    drainer_.reset();  // interrupts a drain still blocked
  }
}

void PosixSerialDevice::Wake(char why) {
  if (wakeWrite_ < 0) return;
  const ssize_t written = ::write(wakeWrite_, &why, 1);
  (void)written;  // a full pipe already holds a wake-up
}

std::int64_t PosixSerialDevice::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void PosixSerialDevice::NoteActivity() {
  lastActivityMs_ = NowMs();
  if (readerSleeps_.exchange(false)) Wake('a');
}

void PosixSerialDevice::SetEventHandler(SerialEvents* handler) {
  std::lock_guard lock(handlerMutex_);
  handler_ = handler;
}

void PosixSerialDevice::WriteByte(std::uint8_t byte) {
  for (int attempts = 0; attempts < 100; ++attempts) {
    const ssize_t n = ::write(fd_, &byte, 1);
    if (n == 1) {
      ++writtenSinceDrain_;
      lastWrite_ = std::chrono::steady_clock::now();
      NoteActivity();
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{fd_, POLLOUT, 0};
      ::poll(&out, 1, 100);
      continue;
    }
    return;  // the line is gone; the radio's silence will tell
  }
}

bool PosixSerialDevice::WaitTransmitterEmpty() {
  if (writtenSinceDrain_ == 0) return true;
  // The usual case, a byte written a pause ago: the kernel holds nothing
  // more and the UART has had the time to send what it took. This spares a
  // drain, which costs the driver far more than the byte itself.
  int queued = 0;
  const auto sent = kCharacterTime * static_cast<std::int64_t>(writtenSinceDrain_ + kUartSlackCharacters);
  if (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued == 0 &&
      std::chrono::steady_clock::now() - lastWrite_ >= sent) {
    writtenSinceDrain_ = 0;
    return true;
  }
  if (!drainer_->WaitDrained(DrainLimit(writtenSinceDrain_))) return false;
  writtenSinceDrain_ = 0;
  return true;
}

bool PosixSerialDevice::DrainOutput() {
  if (::tcdrain(fd_) == 0) return true;
  // An error other than a signal (the line is gone) ends the wait as well:
  // nothing more will leave, and the radio's silence will tell.
  return errno != EINTR;
}

void PosixSerialDevice::SetRts(bool on) {
  const int rts = TIOCM_RTS;
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &rts);
  NoteActivity();
}

bool PosixSerialDevice::Cts() {
  if (!hasModemLines_ || ctsAlwaysOn_) return true;
  int lines = 0;
  if (::ioctl(fd_, TIOCMGET, &lines) != 0) return NoModemLines(errno);
  return (lines & TIOCM_CTS) != 0;
}

bool PosixSerialDevice::Drain() {
  std::uint8_t buffer[256];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      lastActivityMs_ = NowMs();
      std::lock_guard lock(handlerMutex_);
      if (handler_)
        for (ssize_t i = 0; i < n; ++i) handler_->ByteReceived(buffer[i]);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // end of file or an error: the line is gone
  }
}

void PosixSerialDevice::CheckCts() {
  std::optional<std::int32_t> changes;
  if (ctsCounted_ && !ctsAlwaysOn_) {
    const std::optional<std::uint32_t> count = CtsChangeCount(fd_);
    if (count)
      changes = CtsChangesSince(*count, ctsChangesTaken_);
    else
      ctsCounted_ = false;  // changes seen by the level alone would be counted twice later
  }
  const CtsReport report = CtsEventsToReport(deliveredCts_, Cts(), changes);
  ctsChangesTaken_ += report.changesTaken;
  for (const bool cts : report.events()) ReportCts(cts);
}

void PosixSerialDevice::ReportCts(bool cts) {
  if (!cts) {
    pollfd in{fd_, POLLIN, 0};
    if (::poll(&in, 1, kCtsDropGraceMs) > 0 && (in.revents & POLLIN)) Drain();
  }
  deliveredCts_ = cts;
  lastActivityMs_ = NowMs();
  std::lock_guard lock(handlerMutex_);
  if (handler_) handler_->CtsChanged(cts);
}

void PosixSerialDevice::ReadLoop() {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  while (!stopping_) {
    fds[0].revents = fds[1].revents = 0;
    int timeout = CtsRecheckTimeout(hasModemLines_, NowMs() - lastActivityMs_, kCtsRecheckMs,
                                    kCtsBusyWindowMs);
    if (timeout < 0 && hasModemLines_) {
      // Asleep from here on: activity that comes after this wakes the reader;
      // activity that came just before is seen by looking once more.
      readerSleeps_ = true;
      timeout = CtsRecheckTimeout(hasModemLines_, NowMs() - lastActivityMs_, kCtsRecheckMs,
                                  kCtsBusyWindowMs);
      if (timeout >= 0) readerSleeps_ = false;
    }
    const int n = ::poll(fds, 2, timeout);
    readerSleeps_ = false;
    if (n < 0 && errno != EINTR) return;
    if (stopping_) return;
    if (fds[1].revents & POLLIN) {
      char why[64];
      while (::read(wakeRead_, why, sizeof why) > 0) continue;
      lastActivityMs_ = NowMs();  // an edge, or the program moving the line
    }
    if (hasModemLines_) CheckCts();
    if (fds[0].revents & POLLIN) {
      if (!Drain()) fds[0].fd = -1;
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      fds[0].fd = -1;  // hung up: nothing more will come, and poll must not spin on it
    }
  }
}

void PosixSerialDevice::ModemLoop() {
  while (!stopping_) {
    if (::ioctl(fd_, TIOCMIWAIT, TIOCM_CTS) == 0) {
      Wake('m');
      continue;
    }
    if (errno == EINTR) continue;
    if (NoModemLines(errno)) {
      ctsAlwaysOn_ = true;  // lines that cannot report edges count as giving CTS
      Wake('m');
    }
    break;
  }
  std::lock_guard lock(modemExitMutex_);
  modemDone_ = true;
  modemExited_.notify_all();
}

}  // namespace px3
