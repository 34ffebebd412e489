#pragma once
// The link against the simulated radio on the virtual clock, with a headless
// console for Esc and a fresh directory for the radio's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "headless_terminal.h"
#include "image/eeprom_image.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "image/config_file.h"
#include "sim/simulated_radio.h"
#include "tui/console.h"
#include "virtual_clock.h"
#include "virtual_scheduler.h"

namespace px3::testing {

// A directory of its own for each test, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("px3_" + std::string(info ? info->name() : "test") + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An image whose every byte tells its index apart.
inline EepromImage PatternImage(std::uint8_t seed) {
  EepromImage image;
  for (std::size_t i = 0; i < kImageSize; ++i)
    image[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return image;
}

class SimLinkFixture : public ::testing::Test {
 protected:
  SimLinkFixture() { WriteConfigFile(files.factory, factory); }

  sim::SimulatedRadio& Radio() {
    if (!radio) {
      radio = std::make_unique<sim::SimulatedRadio>(clock, std::make_unique<VirtualScheduler>(clock),
                                                    files);
      port = std::make_unique<SerialPort>(*radio, clock);
      link = std::make_unique<SRecordLink>(*port, image, LinkKeyboard::Of(console));
    }
    return *radio;
  }
  SRecordLink& Link() {
    Radio();
    return *link;
  }
  // The PC lines the radio received, in order.
  std::vector<std::string> LinesFromPc() {
    std::vector<std::string> lines;
    for (const auto& entry : Radio().stats().log)
      if (entry.fromPc) lines.push_back(entry.bytes);
    return lines;
  }

  ScratchDirectory scratch;
  sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "PROGDEF.PX3"};
  EepromImage factory = PatternImage(3);
  EepromImage image = PatternImage(100);

  VirtualClock clock;
  HeadlessTerminal terminal{clock};
  Console console{terminal, clock};
  std::unique_ptr<sim::SimulatedRadio> radio;
  std::unique_ptr<SerialPort> port;
  std::unique_ptr<SRecordLink> link;
};

}  // namespace px3::testing
