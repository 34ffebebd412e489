#pragma once
// What the file operations keep between two uses: the drives found at start,
// the drive and directory they work in, and the name in the status field.
#include <filesystem>
#include <string>

#include "files/drives.h"

namespace px3 {

struct FileState {
  DriveSetup drives;
  std::string driveChoice = "0";  // "0" until a drive is chosen, then "A:", "B:", "C:"
  std::filesystem::path currentDirectory;
  std::string fileName;        // the name typed when saving or picked when loading
  std::string statusFileName;  // host name shown in the status field
  bool startupFailed = false;
};

}  // namespace px3
