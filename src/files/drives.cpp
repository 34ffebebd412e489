/*
 * Works out a host directory for each drive, then maps a drive choice to one of them. A drive that
 * is not configured borrows the directory of another, B: from A: and A: from C:, so none is left
 * without one.
 */
#include "files/drives.h"

namespace px3 {
namespace {

std::filesystem::path HostDirectory(std::string_view configured,
                                    const std::filesystem::path& workingDirectory) {
  // An absolute configured path replaces the working directory in this join.
  std::filesystem::path dir = (workingDirectory / configured).lexically_normal();
  // Drops a trailing separator: "/srv/a/" becomes "/srv/a", while a bare "/" has no relative part
  // and is kept.
  if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();
  return dir;
}

}  // namespace

DriveSetup DetectDrives(std::string_view driveA, std::string_view driveB,
                        const std::filesystem::path& workingDirectory) {
  DriveSetup drives;
  drives.driveC = HostDirectory("", workingDirectory);
  drives.floppyPresent = !driveA.empty();
  drives.secondFloppyPresent = drives.floppyPresent && !driveB.empty();
  drives.driveA = drives.floppyPresent ? HostDirectory(driveA, workingDirectory) : drives.driveC;
  drives.driveB = drives.secondFloppyPresent ? HostDirectory(driveB, workingDirectory) : drives.driveA;
  return drives;
}

const std::filesystem::path& DriveDirectory(const DriveSetup& drives, std::string_view driveChoice) {
  if (driveChoice == "A:") return drives.driveA;
  if (driveChoice == "B:") return drives.driveB;
  return drives.driveC;
}

}  // namespace px3
