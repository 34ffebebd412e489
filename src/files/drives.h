#pragma once
// The drives offered by the file operations. C: is the host file system at
// the working directory; a directory named for A: (and then one for B:)
// makes the diskette drives present. With no A: configured, A: is the
// working directory, so the file operations ask for no drive.
#include <filesystem>
#include <string_view>

namespace px3 {

struct DriveSetup {
  bool floppyPresent = false;
  bool secondFloppyPresent = false;
  bool hardDiskPresent = true;
  // The host directory of each drive.
  std::filesystem::path driveA;
  std::filesystem::path driveB;
  std::filesystem::path driveC;
};

// From the values of PX3_DRIVE_A and PX3_DRIVE_B (empty when not set) and
// the working directory, which is absolute. A relative drive directory is
// taken from the working directory. B: counts only when A: is configured.
DriveSetup DetectDrives(std::string_view driveA, std::string_view driveB,
                        const std::filesystem::path& workingDirectory);

// The directory of a drive choice: "A:", "B:", anything else is C:.
const std::filesystem::path& DriveDirectory(const DriveSetup& drives, std::string_view driveChoice);

}  // namespace px3
