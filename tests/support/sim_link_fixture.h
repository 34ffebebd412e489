#pragma once
// The link against the simulated radio on the virtual clock, with a headless
// terminal for Esc and a fresh directory for the radio's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "headless_terminal.h"
#include "scratch_dir.h"
#include "test_images.h"
#include "typed_escape.h"
#include "image/eeprom_image.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "image/config_file.h"
#include "sim/simulated_radio.h"
#include "virtual_clock.h"
#include "virtual_scheduler.h"

namespace px3::testing {

// The simulated radio on the virtual clock, with a headless terminal and a
// fresh directory for the radio's files.
class SimRadioFixture : public ::testing::Test {
 protected:
  SimRadioFixture() { WriteConfigFile(files.factory, factory); }

  sim::SimulatedRadio& Radio() {
    if (!radio)
      radio = std::make_unique<sim::SimulatedRadio>(clock, std::make_unique<VirtualScheduler>(clock),
                                                    files);
    return *radio;
  }
  // The PC lines the radio received, in order.
  std::vector<std::string> LinesFromPc() {
    std::vector<std::string> lines;
    for (const auto& entry : Radio().stats().log)
      if (entry.fromPc) lines.push_back(entry.bytes);
    return lines;
  }

  ScratchDir scratch;
  sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "PROGDEF.PX3"};
  EepromImage factory = PatternImage(3);
  EepromImage image = PatternImage(100);

  VirtualClock clock;
  HeadlessTerminal terminal{clock};
  std::unique_ptr<sim::SimulatedRadio> radio;
};

// The link itself over that radio, stopped by Esc typed on the terminal.
class SimLinkFixture : public SimRadioFixture {
 protected:
  sim::SimulatedRadio& Radio() {
    SimRadioFixture::Radio();
    if (!port) {
      port = std::make_unique<SerialPort>(*radio, clock);
      link = std::make_unique<SRecordLink>(*port, image, EscapeTypedOn(terminal));
    }
    return *radio;
  }
  SRecordLink& Link() {
    Radio();
    return *link;
  }

  std::unique_ptr<SerialPort> port;
  std::unique_ptr<SRecordLink> link;
};

}  // namespace px3::testing
