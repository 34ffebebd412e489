/*
 * Checks, on real symlinks in a scratch folder, that SerialByIdName gives the name of the link
 * that resolves to a device, and an empty name when no link does or the folder is missing.
 */
#include "platform/serial/serial_by_id.h"

#include <gtest/gtest.h>

#include "scratch_dir.h"

namespace px3 {
namespace {

// A folder laid out as udev lays /dev/serial/by-id: relative links to the
// devices beside it.
TEST(SerialByIdName, TheLinkThatLeadsToTheDevice) {
  testing::ScratchDir scratch;
  const auto dev = scratch.path();
  scratch.WriteFile("ttyUSB0", "");
  scratch.WriteFile("ttyUSB1", "");
  scratch.WriteFile("ttyS0", "");
  std::filesystem::create_directories(dev / "by-id");
  std::filesystem::create_symlink("../ttyUSB1", dev / "by-id" / "usb-FTDI_FT232R_A1-if00-port0");
  std::filesystem::create_symlink("../ttyUSB0", dev / "by-id" / "usb-Prolific_PL2303-if00-port0");
  // Made after the other link to ttyUSB0 yet expected below: the choice follows name order,
  // "usb-A" before "usb-P", not order of creation.
  std::filesystem::create_symlink("../ttyUSB0", dev / "by-id" / "usb-Autre_nom-if00-port0");
  // Its target is never created, so the lookup of dev/absent must come back empty although this
  // link's text points there.
  std::filesystem::create_symlink("../absent", dev / "by-id" / "usb-Parti-if00-port0");
  struct Case {
    std::filesystem::path device;
    std::filesystem::path folder;
    const char* name;
  };
  const Case cases[] = {
      {dev / "ttyUSB1", dev / "by-id", "usb-FTDI_FT232R_A1-if00-port0"},
      {dev / "ttyUSB0", dev / "by-id", "usb-Autre_nom-if00-port0"},  // the first of two
      {dev / "by-id" / "usb-FTDI_FT232R_A1-if00-port0", dev / "by-id",
       "usb-FTDI_FT232R_A1-if00-port0"},
      {dev / "ttyS0", dev / "by-id", ""},
      {dev / "absent", dev / "by-id", ""},
      {dev / "ttyUSB1", dev / "pas-de-dossier", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SerialByIdName(c.device, c.folder), c.name) << c.device;
}

}  // namespace
}  // namespace px3
