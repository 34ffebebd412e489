#pragma once
// A pseudo-terminal for tests and benchmarks of the real terminal backend:
// the program side is a tty to hand to curses, the other side types keys
// and collects everything the program sends, counted in bytes.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace px3::testing {

class PseudoTerminal {
 public:
  PseudoTerminal(int columns = 80, int rows = 25);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The program's side.
  std::FILE* input() const { return input_; }
  std::FILE* output() const { return output_; }

  // Bytes typed on the keyboard.
  void Type(std::string_view bytes);
  // Sets the window size the program reads (the program is not signalled).
  void Resize(int columns, int rows);
  // Hangs up: the program's side reads end of file from now on.
  void HangUp();

  // Waits up to `timeoutMs` for `text` in the output; true when it came.
  bool WaitForOutput(std::string_view text, int timeoutMs = 3000);
  // Waits until nothing has arrived for `quietMs`.
  void Settle(int quietMs = 50);
  std::string Output();
  void ClearOutput();
  // All bytes received since the start.
  std::size_t bytesReceived();

 private:
  void Read();
  void StopReader();

  int master_ = -1;
  int slave_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
  std::size_t total_ = 0;
  std::thread reader_;
};

}  // namespace px3::testing
