#pragma once
// Sleeps of the calling thread ended as close to their deadlines as the
// kernel can, while this lives: by default the kernel may let each one run
// up to 50 us late, to gather wake-ups. The thread's own slack comes back
// when it ends. For the thread that paces a line, where every pause counts.
namespace px3 {

class FineTimerSlack {
 public:
  static constexpr unsigned long kSlackNs = 1;  // 0 would mean the default

  FineTimerSlack();
  ~FineTimerSlack();
  FineTimerSlack(const FineTimerSlack&) = delete;
  FineTimerSlack& operator=(const FineTimerSlack&) = delete;

 private:
  long saved_;  // negative when it could not be read: nothing is changed
};

}  // namespace px3
