#pragma once
// The stable names udev gives serial adapters (/dev/serial/by-id/usb-...),
// which say which adapter a /dev/ttyUSBn was when the numbers move.
#include <filesystem>
#include <string>

namespace px3 {

inline constexpr const char* kSerialByIdFolder = "/dev/serial/by-id";

// The name in `folder` whose link leads to `device`; empty when none does
// (a built-in port, the simulated set, no such folder).
std::string SerialByIdName(const std::filesystem::path& device,
                           const std::filesystem::path& folder = kSerialByIdFolder);

}  // namespace px3
