// Arbitrary bytes on the receiving side of a read of the radio: they are
// what the radio sends after its positive answer to "LECTURE", one line (up
// to a line feed) for each line the PC sends back. Whatever they are, the
// read must end without a crash and without writing outside its target,
// answer each line at most once ("NOOK" only for the last), end either
// complete or failed, and be complete only when its target holds nothing of
// what it held before.
//
// While the lines are well formed (records of upper-case hexadecimal
// pairs ended by CR LF, end lines, lines that are neither), a model of the
// receiving rules written here from the protocol says exactly what the read
// must do: the bytes stored, the answer to each record ("OK", or "NOOK" for
// a wrong checksum, a record too long, one with no byte in the image, a
// byte sent again with another value) and how the read ends (complete only
// with every byte of the image, else the first run of missing bytes).
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/input_lines.h"
#include "image/eeprom_image.h"
#include "link/read_result.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "scripted_line.h"
#include "virtual_clock.h"

namespace px3::fuzz {

struct GuardedImage {
  static constexpr std::uint8_t kGuard = 0xA5;
  std::array<std::uint8_t, 64> before;
  EepromImage image;
  std::array<std::uint8_t, 64> after;

  explicit GuardedImage(std::uint8_t fill) {
    before.fill(kGuard);
    image.fill(fill);
    after.fill(kGuard);
  }
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < before.size(); ++i)
      if (before[i] != kGuard || after[i] != kGuard) return false;
    return true;
  }
};

// What one read did.
struct ReadSeen {
  ReadResult result;
  bool aborted = false;
  bool failed = false;
  bool complete = false;
  std::vector<std::string> answers;  // the PC's lines after "LECTURE"
  EepromImage target{};
  bool guardsIntact = true;
};

inline ReadSeen RunRead(const std::vector<std::string>& lines, std::uint8_t fill) {
  testing::VirtualClock clock;
  testing::ScriptedLine line(clock);
  std::size_t next = 0;
  const auto nextLine = [&] { return next < lines.size() ? lines[next++] : std::string(); };
  line.SetResponder([&](const std::string& sent) {
    return sent == "S0LECTURE" ? "S0OK\n" + nextLine() : nextLine();
  });

  // When the radio has nothing more to say, the user gives up with Esc.
  bool stopOffered = false;
  bool stopAsked = false;
  clock.AddIdleHandler([&] {
    if (stopOffered) return false;
    stopOffered = stopAsked = true;
    return true;
  });
  const LinkStop stop{[&] { return stopAsked; }};

  SerialPort port(line, clock);
  EepromImage programmed{};
  SRecordLink link(port, programmed, stop);
  GuardedImage target(fill);
  ReadSeen seen;
  seen.result = link.ReadRadio(target.image);
  seen.aborted = link.linkAborted();
  seen.failed = link.linkFailed();
  seen.complete = link.readComplete();
  seen.target = target.image;
  seen.guardsIntact = target.GuardsIntact();
  for (std::size_t i = 1; i < line.lines().size(); ++i) seen.answers.push_back(line.lines()[i]);
  return seen;
}

// The receiving rules, for lines it can tell exactly; nullopt from the first
// line it cannot (lower-case or odd characters, a count that does not match
// the line, a line too long for the receive ring).
struct ModelRead {
  ReadResult result;
  std::vector<std::string> answers;
  EepromImage target;
};

inline std::optional<unsigned> HexPair(const std::string& s, std::size_t at) {
  unsigned value = 0;
  for (std::size_t i = at; i < at + 2; ++i) {
    if (i >= s.size()) return std::nullopt;
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      value = value * 16 + static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
  }
  return value;
}

inline std::optional<ModelRead> Model(const std::vector<std::string>& lines, std::uint8_t fill) {
  ModelRead read;
  read.target.fill(fill);
  std::bitset<kImageSize> got;
  const auto refuse = [&](ReadEnd end, std::uint32_t address = 0) {
    read.answers.push_back("S0NOOK");
    read.result = {.end = end, .address = address};
    return read;
  };
  for (const std::string& raw : lines) {
    if (raw.size() > 900) return std::nullopt;
    std::string l;  // the receiver drops NUL bytes
    for (char c : raw)
      if (c != '\0') l += c;
    if (l.empty() || l.back() != '\n') break;  // never a whole line: Esc ends the wait
    const std::string type = l.substr(0, 2);
    if (type == "S9") {
      std::size_t first = 0;
      while (first < kImageSize && got[first]) ++first;
      if (first == kImageSize) {
        read.result = {.end = ReadEnd::kComplete};
      } else {
        std::size_t last = first;
        while (last + 1 < kImageSize && !got[last + 1]) ++last;
        read.result = {.end = ReadEnd::kBytesMissing,
                       .firstMissing = {static_cast<std::uint16_t>(0xB600 + first),
                                        static_cast<std::uint16_t>(0xB600 + last)},
                       .missingBytes = kImageSize - got.count()};
      }
      return read;
    }
    if (type != "S1") return refuse(ReadEnd::kNotARecord);
    const std::optional<unsigned> count = HexPair(l, 2), high = HexPair(l, 4), low = HexPair(l, 6);
    if (!count || !high || !low || *count < 3) return std::nullopt;
    const unsigned n = *count - 3;
    if (n > 17) return refuse(ReadEnd::kTooLong);
    if (l.size() != 2 + 2 * (*count + 1) + 2 || l.substr(l.size() - 2) != "\r\n") return std::nullopt;
    std::vector<std::uint8_t> data;
    unsigned sum = *count + *high + *low;
    for (unsigned i = 0; i < n; ++i) {
      const std::optional<unsigned> byte = HexPair(l, 8 + 2 * i);
      if (!byte) return std::nullopt;
      data.push_back(static_cast<std::uint8_t>(*byte));
      sum += *byte;
    }
    const std::optional<unsigned> checksum = HexPair(l, 8 + 2 * n);
    if (!checksum) return std::nullopt;
    if (*checksum != (~sum & 0xFF)) return refuse(ReadEnd::kBadChecksum);
    const std::uint32_t address = *high << 8 | *low;
    bool inImage = false;
    for (unsigned i = 0; i < n; ++i) {
      const std::uint32_t at = address + i;
      if (at < 0xB600 || at > 0xB7FD) continue;
      inImage = true;
      if (got[at - 0xB600] && read.target[at - 0xB600] != data[i])
        return refuse(ReadEnd::kConflict, at);
    }
    if (n > 0 && !inImage) return refuse(ReadEnd::kOutsideImage, address);
    for (unsigned i = 0; i < n; ++i) {
      const std::uint32_t at = address + i;
      if (at < 0xB600 || at > 0xB7FD) continue;
      read.target[at - 0xB600] = data[i];
      got[at - 0xB600] = true;
    }
    read.answers.push_back("S0OK");
  }
  read.result = {.end = ReadEnd::kAborted};
  return read;
}

// What is wrong with the read of these bytes; empty when nothing is.
inline std::string ReceiveProblem(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = SplitLines(data, size);
  constexpr std::uint8_t kFills[] = {0x00, 0xFF};
  ReadSeen seen[2];
  for (int k = 0; k < 2; ++k) {
    seen[k] = RunRead(lines, kFills[k]);
    const ReadSeen& s = seen[k];
    if (!s.guardsIntact) return "written outside the target";
    for (std::size_t i = 0; i < s.answers.size(); ++i) {
      const std::string& a = s.answers[i];
      if (a != "S0OK" && (a != "S0NOOK" || i + 1 != s.answers.size()))
        return "answered " + a + " in place " + std::to_string(i);
    }
    if (s.answers.size() > lines.size()) return "more answers than lines";
    const bool refused = !s.answers.empty() && s.answers.back() == "S0NOOK";
    if (s.failed != refused) return "failed without a refusal, or the other way";
    if (s.complete != s.result.complete()) return "readComplete disagrees with the result";
    if (s.complete && (s.aborted || s.failed)) return "complete and failed";
    if (!s.complete && !s.aborted && !s.failed && s.result.end != ReadEnd::kBytesMissing)
      return "neither complete nor failed";
    if (s.result.end == ReadEnd::kBytesMissing) {
      const ImageRange r = s.result.firstMissing;
      for (std::uint32_t a = r.first; a <= r.last; ++a)
        if (s.target[a - 0xB600] != kFills[k]) return "a byte said missing was written";
    }
  }
  if (seen[0].result != seen[1].result) return "the target's content changed the end";
  if (seen[0].complete && seen[0].target != seen[1].target)
    return "complete, yet the target keeps what it held";

  for (int k = 0; k < 2; ++k) {
    const std::optional<ModelRead> model = Model(lines, kFills[k]);
    if (!model) break;
    if (seen[k].answers != model->answers) return "answers differ from the model";
    if (!(seen[k].result == model->result)) return "the end differs from the model";
    if (seen[k].target != model->target) return "stored bytes differ from the model";
  }
  return {};
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::ReceiveProblem(data, size).empty()) std::abort();
  return 0;
}
