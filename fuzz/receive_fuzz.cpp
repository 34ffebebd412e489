// Arbitrary bytes on the receiving side of a read of the radio: they are
// what the radio sends after its positive answer to "LECTURE", one line (up
// to a line feed) for each line the PC sends back. Whatever they are, the
// read must end, without a crash and without writing outside its target.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "image/eeprom_image.h"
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

  GuardedImage() {
    before.fill(kGuard);
    image.fill(0);
    after.fill(kGuard);
  }
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < before.size(); ++i)
      if (before[i] != kGuard || after[i] != kGuard) return false;
    return true;
  }
};

// Runs one read over the bytes; false when the target's guards were hit.
inline bool RunReceive(const std::uint8_t* data, std::size_t size) {
  testing::VirtualClock clock;
  testing::ScriptedLine line(clock);
  std::size_t taken = 0;
  auto nextLine = [&] {
    std::string out;
    while (taken < size) {
      const char c = static_cast<char>(data[taken++]);
      out += c;
      if (c == '\n') break;
    }
    return out;
  };
  line.SetResponder([&](const std::string& sent) {
    return sent == "S0LECTURE" ? "S0OK\n" + nextLine() : nextLine();
  });

  // When the radio has nothing more to say, the user gives up with Esc.
  bool escOffered = false;
  bool escWaiting = false;
  clock.AddIdleHandler([&] {
    if (escOffered) return false;
    escOffered = escWaiting = true;
    return true;
  });
  LinkKeyboard keyboard{[&] { return escWaiting; },
                        [&] {
                          escWaiting = false;
                          return std::uint8_t{27};
                        }};

  SerialPort port(line, clock);
  EepromImage programmed{};
  SRecordLink link(port, programmed, keyboard);
  GuardedImage target;
  link.ReadRadio(target.image);
  return target.GuardsIntact();
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::RunReceive(data, size)) std::abort();
  return 0;
}
