#pragma once
// A new fleet's folder from a template and a table: every file checked
// (fleet_prepare.h) and written as it is made, with plan.toml
// (fleet_folder.h), into a folder renamed into place once whole; a fleet
// shared between benches is kept only where its server can take it, and
// put on that server.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "fleet/fleet_screen.h"
#include "fleet/shared_queue.h"
#include "image/eeprom_image.h"

namespace px3::fleet {

struct NewFleetOptions {
  std::filesystem::path templateFile;
  std::filesystem::path plan;
  std::filesystem::path folder;
  bool sharedIdentities = false;  // --doublons
  // The shared journal's connection string: the fleet is put on that
  // server, its queue shared between benches. Empty for one bench.
  std::string journalServer = {};
  int leaseSeconds = kDefaultLeaseSeconds;  // --bail
  // The factory programming px3 ships: rows equal to it are refused unless
  // `factoryRows` (--usine) keeps them.
  std::optional<EepromImage> factory = std::nullopt;
  bool factoryRows = false;
  // Asked between files: a signal that asks to stop, or 0 (nothing is
  // then kept).
  std::function<int()> stopSignal = [] { return 0; };
};

enum class NewFleet {
  kWritten,
  kRowRefused,   // a row of the table failed: nothing is written
  kNotWritten,   // a file unreadable, the folder or the server unusable (said)
  kStopped,      // a signal asked to stop: nothing is written
};

struct NewFleetEnd {
  NewFleet result = NewFleet::kNotWritten;
  int stopSignal = 0;  // kStopped: the signal, for px3 to end by it
};

NewFleetEnd WriteNewFleet(const NewFleetOptions& options, FleetScreen& screen);

}  // namespace px3::fleet
