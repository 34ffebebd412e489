#pragma once
// Which of a fleet's sets a set read on a port already is, told by the bytes
// programming writes. A content match proves something only when the
// content is one row's alone and not what a new set holds: a file that two
// rows share (--doublons) could be either, and a file equal to the factory
// programming, or to what a set held when it was read before its
// programming, is what any new set may hold. Such contents are never taken
// for a programmed set: the set gets the next serial as a new one does.
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fleet/fleet_folder.h"
#include "image/eeprom_image.h"

namespace px3::fleet {

// The SHA-256 (hex) of the bytes programming writes from `image` (see
// link/programmed_bytes.h): two images with one digest program a set alike.
std::string ContentsDigest(const EepromImage& image);

class SetRecognition {
 public:
  // `newSets`: what new sets hold (the factory programming px3 ships, the
  // simulated sets' own).
  SetRecognition(const Fleet& fleet, const std::vector<EepromImage>& newSets);

  // The set of the fleet whose file the set read holds, by its digest, or
  // null when none, or when the content cannot tell it. The caller still
  // compares the bytes with the file.
  const FleetSet* Recognise(const EepromImage& read) const;
  // What a set held when it was read before it got a serial: a new set's.
  // Safe from any thread.
  void SeenOnNewSet(const EepromImage& read);
  // Whether `set`'s content tells it (unique, and no new set's).
  bool Tells(const FleetSet& set) const;

 private:
  const Fleet& fleet_;
  // Digest to the only row that has it; rows sharing one are left out.
  std::unordered_map<std::string, std::size_t> only_;
  mutable std::mutex mutex_;  // newSets_
  std::unordered_set<std::string> newSets_;
};

}  // namespace px3::fleet
