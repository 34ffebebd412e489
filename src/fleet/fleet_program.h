#pragma once
// A fleet programmed on this bench's ports until every set is done or the
// technician stops it (Esc, Ctrl-C, a signal): the fleet read from its
// folder, its journal and its queue opened (this bench's, or shared on the
// journal's server, where this bench's records of the fleet go first), the
// ports opened through set::OpenSetLine, a worker run on each (fleet_run.h),
// everything said on the fleet's screen.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fleet/fleet_screen.h"
#include "image/eeprom_image.h"
#include "set/set_line.h"

namespace px3::fleet {

struct ProgramOptions {
  std::filesystem::path folder;
  std::vector<std::string> ports = {};  // as given: "sim:N", "sim" or a device path
  std::string journalServer = {};       // the shared journal; empty for this bench alone
  std::string backupDir = {};           // PX3_BACKUP_DIR; empty: sauvegardes/ of the folder
  std::string bench = {};               // PX3_BENCH; empty for the host's name
  set::SimulatedSetting simulated = {};  // PX3_SIM_FAULTS, PX3_SIM_PORTS, PX3_SIM_SPEED
  // The factory programming px3 ships: what a new set holds, so never
  // taken for a set of the fleet already programmed.
  std::optional<EepromImage> factory = std::nullopt;

  // Why these ports cannot be run together (French), or empty: there is
  // none, or one is given twice, perhaps under two names (two workers on
  // one simulated set would keep two memories in one file).
  std::string PortsProblem() const;
  // Why PX3_BENCH cannot name this bench on a shared fleet (French), or
  // empty: it is kept on the server and shown on every bench.
  std::string BenchProblem() const;
};

struct ProgramEnd {
  enum Result {
    kAllProgrammed,  // every set of the fleet, now or before
    kNotAll,         // the ports ended, or nothing was left to give them
    kUnusable,       // the fleet, its journal, its server or a setting, before anything started
  };
  Result result = kUnusable;
  int stopSignal = 0;  // the signal that stopped the run, for px3 to end by it
};

ProgramEnd ProgramFleet(const ProgramOptions& options, FleetScreen& screen);

}  // namespace px3::fleet
