/*
 * Runs both ends of a pseudo-terminal within one process. A reader thread gathers what the program
 * writes into a buffer and a running total, both guarded by one mutex, and signals each arrival to
 * the waiting functions. A byte in a pipe stops that thread, which has to end before the master
 * side is closed.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace px3::testing {

PseudoTerminal::PseudoTerminal(int columns, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0 || pipe(stopPipe_) != 0)
    throw std::runtime_error("cannot open a pseudo-terminal");
  // Each stream gets its own duplicate, since fclose closes the descriptor under it and slave_ is
  // closed separately.
  input_ = fdopen(dup(slave_), "r");
  output_ = fdopen(dup(slave_), "w");
  // Started last, because the thread uses the master and the stop pipe at once.
  reader_ = std::thread([this] { Read(); });
}

PseudoTerminal::~PseudoTerminal() {
  StopReader();
  if (input_) std::fclose(input_);
  if (output_) std::fclose(output_);
  close(slave_);
  if (master_ >= 0) close(master_);
  close(stopPipe_[0]);
  close(stopPipe_[1]);
}

void PseudoTerminal::StopReader() {
  // Lets the destructor call this again after HangUp has already joined the thread.
  if (!reader_.joinable()) return;
  // Wakes the reader, whose poll has no timeout.
  [[maybe_unused]] ssize_t n = write(stopPipe_[1], "x", 1);
  reader_.join();
}

void PseudoTerminal::Read() {
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    // Input is tested before hang-up or error, so output still queued when both are reported is
    // read first.
    if (!(fds[0].revents & POLLIN)) {
      if (fds[0].revents) return;
      continue;
    }
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    std::lock_guard lock(mutex_);
    received_.append(buffer, static_cast<std::size_t>(n));
    total_ += static_cast<std::size_t>(n);
    arrived_.notify_all();
  }
}

void PseudoTerminal::Type(std::string_view bytes) {
  [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
}

void PseudoTerminal::Resize(int columns, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PseudoTerminal::HangUp() {
  StopReader();
  // The reader is joined by now, so it cannot poll a closed or reused descriptor. The -1 keeps the
  // destructor from closing it twice.
  close(master_);
  master_ = -1;
}

bool PseudoTerminal::WaitForOutput(std::string_view text, int timeoutMs) {
  std::unique_lock lock(mutex_);
  // Searches everything kept since the last ClearOutput, so text that came before the call counts
  // at once.
  return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return received_.find(text) != std::string::npos; });
}

void PseudoTerminal::Settle(int quietMs) {
  std::unique_lock lock(mutex_);
  for (;;) {
    const std::size_t before = total_;
    // Every arrival starts a new quiet period: with 50 ms, output at 0 and 40 ms ends the wait at
    // about 90 ms. The total is compared because, unlike the buffer, it never shrinks.
    arrived_.wait_for(lock, std::chrono::milliseconds(quietMs), [&] { return total_ != before; });
    if (total_ == before) return;
  }
}

std::string PseudoTerminal::Output() {
  std::lock_guard lock(mutex_);
  return received_;
}

void PseudoTerminal::ClearOutput() {
  std::lock_guard lock(mutex_);
  received_.clear();
}

std::size_t PseudoTerminal::bytesReceived() {
  std::lock_guard lock(mutex_);
  return total_;
}

}  // namespace px3::testing
