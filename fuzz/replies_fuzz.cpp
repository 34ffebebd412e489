// Arbitrary bytes as everything a set may answer while a conversation
// connects to it and then programs it or restores its factory programming
// (the input's first byte chooses which; the rest is cut into the set's
// lines, one up to each line feed, each given in answer to the next line
// the PC sends, a byte a millisecond; a positive answer to the read that
// follows a factory restore comes with the next line, its first record).
// On the virtual clock, whatever the answers:
//  - nothing hangs: every operation ends, well within the time its waits
//    allow, with no stop asked for;
//  - each ends clearly: failed with a reason, or not failed without one;
//  - what it says the set holds agrees with what the PC sent: nothing
//    changed when no record (no factory request) went out; a confirmed
//    programming only after every record and the end line, and then done;
//    a restored factory programming only with the read that followed it;
//  - the progress reported stays within its stage's total.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/input_lines.h"
#include "link/programmed_bytes.h"
#include "link/srecord_format.h"
#include "scripted_line.h"
#include "set/conversation.h"
#include "virtual_clock.h"

namespace px3::fuzz {

inline constexpr Clock::Ms kConnectLimit = 5'000;
inline constexpr Clock::Ms kSilenceLimit = 3'000;
// Far more than the waits of a connection and one operation can add up to.
inline constexpr Clock::Ms kLongestConversation = 15 * 60'000;

inline std::string OutcomeProblem(const set::Outcome& o) {
  if ((o.result == set::Result::kFailed) != (o.failure != set::Failure::kNone))
    return "a failure without a reason, or a reason without a failure";
  if (o.result == set::Result::kStopped) return "stopped, though no stop was asked for";
  return {};
}

// What the conversation did wrong with the input's answers; empty when
// nothing.
inline std::string RepliesProblem(const std::uint8_t* data, std::size_t size) {
  const bool factory = size > 0 && data[0] % 2 == 1;
  const std::vector<std::string> replies = size > 0 ? SplitLines(data + 1, size - 1) : std::vector<std::string>{};
  testing::VirtualClock clock;
  testing::ScriptedLine line(clock);
  std::size_t next = 0;
  const auto nextReply = [&] { return next < replies.size() ? replies[next++] : std::string(); };
  line.SetResponder([&](const std::string& sent) {
    std::string reply = nextReply();
    if (sent == std::string("S0") + std::string(kReadText) && reply.size() > 2 && reply[2] == 'O')
      reply += nextReply();
    return reply;
  });
  bool progressWrong = false;
  const set::ProgressReport progress = [&](const set::Progress& p) {
    if (p.done > p.total || p.percent() < 0 || p.percent() > 100) progressWrong = true;
  };
  set::Conversation conversation({.device = line,
                                  .clock = clock,
                                  .silenceLimit = kSilenceLimit});
  try {
    const set::Outcome connected = conversation.Connect(kConnectLimit);
    if (std::string p = OutcomeProblem(connected); !p.empty()) return "connection: " + p;
    if (connected.holds != set::SetHolds::kUntouched) return "a connection that changed the set";
    if (!connected.done()) return {};

    const auto sent = [&](std::string_view start) {
      int n = 0;
      for (const std::string& l : line.lines()) n += l.starts_with(start) ? 1 : 0;
      return n;
    };
    if (!factory) {
      EepromImage image{};
      for (std::size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 7);
      const set::Outcome o = conversation.Program(image, {.progress = progress});
      if (std::string p = OutcomeProblem(o); !p.empty()) return "programming: " + p;
      const int records = sent("S1");
      const bool ended = sent(std::string("S9") + std::string(kEndOfProgrammingText)) > 0;
      if ((o.holds == set::SetHolds::kProgrammed) != o.endConfirmed)
        return "confirmed and programmed disagree";
      if (o.endConfirmed && (!o.done() || records != 32 || !ended))
        return "confirmed without every record and the end";
      if (o.holds == set::SetHolds::kUntouched && records > 0) return "records sent, and the set untouched";
      if (o.holds != set::SetHolds::kUntouched && records == 0) return "the set changed without a record";
      if (o.holds == set::SetHolds::kProgrammedNotConfirmed && records != 32)
        return "all taken, without every record sent";
    } else {
      const set::Outcome o = conversation.RestoreFactory({.progress = progress});
      if (std::string p = OutcomeProblem(o); !p.empty()) return "factory: " + p;
      const bool requested = sent(std::string("S0") + std::string(kFactoryText)) > 0;
      if (o.holds == set::SetHolds::kUntouched && requested) return "asked, and the set untouched";
      if (o.holds != set::SetHolds::kUntouched && !requested) return "the set changed without a request";
      if (o.done() != o.read.has_value()) return "done and the read that follows disagree";
      if (o.done() && o.holds != set::SetHolds::kFactoryRestored) return "done, not restored";
    }
  } catch (const std::logic_error& e) {
    return std::string("hang: ") + e.what();
  }
  if (progressWrong) return "progress beyond its total";
  if (clock.Now() > kLongestConversation) return "the conversation lasted " + std::to_string(clock.Now()) + " ms";
  return {};
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::RepliesProblem(data, size).empty()) std::abort();
  return 0;
}
