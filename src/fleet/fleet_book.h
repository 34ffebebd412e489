#pragma once
// Which set of the fleet goes where: shared by the workers of every port.
// A worker takes the next serial number not yet done (one whose
// programming failed first, then the table's order), and gives it back
// done, or to do again. Safe between threads.
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace px3::fleet {

enum class SetState {
  kRemaining,   // "restant"
  kInProgress,  // on a port now
  kRetry,       // "à reprendre": its programming or verification failed
  kProgrammed,  // "programmé": programmed and verified
};

struct BookCounts {
  int programmed = 0;
  int retry = 0;
  int remaining = 0;  // neither programmed nor to do again (on a port counts here)
  friend bool operator==(const BookCounts&, const BookCounts&) = default;
};

class FleetBook {
 public:
  // `serials` in the table's order, with what an earlier run left.
  FleetBook(const std::vector<std::string>& serials,
            const std::map<std::string, SetState>& earlier = {});

  // The next serial to program, now in progress; nothing when every one is
  // programmed or on a port.
  std::optional<std::string> Take();
  void Programmed(const std::string& serial);
  // Failed, or stopped part way: offered again before any other.
  void Retry(const std::string& serial);

  SetState StateOf(const std::string& serial) const;
  BookCounts Counts() const;
  bool AllProgrammed() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> order_;
  std::map<std::string, SetState> states_;
  std::deque<std::string> retries_;  // oldest failure first
};

}  // namespace px3::fleet
