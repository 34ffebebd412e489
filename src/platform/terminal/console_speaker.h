#pragma once
// The PC speaker of a Linux virtual console (KIOCSOUND on its tty). On any
// other terminal it is absent and its operations do nothing.
namespace px3 {

class ConsoleSpeaker {
 public:
  // Probes `ttyFd` by silencing its speaker: that works only on a virtual
  // console the program may drive.
  explicit ConsoleSpeaker(int ttyFd);
  bool available() const { return available_; }
  void Sound(int hertz);
  void Silence();

 private:
  int fd_;
  bool available_;
};

}  // namespace px3
