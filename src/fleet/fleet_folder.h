#pragma once
// A prepared fleet on disk: DIR/<serie>.PX3 for each set and DIR/plan.toml,
// which says what belongs to the fleet (the template's SHA-256, the table,
// each set's serial number, file and the SHA-256 of that file), so a later
// run knows it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fleet/fleet_prepare.h"
#include "image/eeprom_image.h"

namespace px3::fleet {

inline constexpr std::string_view kPlanFileName = "plan.toml";

struct FleetSet {
  std::string serial = {};
  std::string file = {};    // its name in the folder
  std::string sha256 = {};  // of the file as written
  EepromImage image{};  // once loaded
};

struct Fleet {
  std::filesystem::path folder;
  std::string templateFile = {};
  std::string templateSha256 = {};
  std::string planFile = {};
  std::string planSha256 = {};
  std::vector<FleetSet> sets;  // in the table's order
  // The field keys the table gave values to (its columns but "serie"); empty
  // for a fleet prepared before they were kept.
  std::vector<std::string> columns;
  // Prepared for a queue shared between benches: never run without its
  // server.
  bool shared = false;
  int leaseSeconds = 0;  // a shared fleet's lease (--bail); 0: the default

  const FleetSet* Find(std::string_view serial) const;
  // What tells this fleet from any other on a shared server: the SHA-256 of
  // its serials and their files' SHA-256, the same in every copy of its
  // folder.
  std::string Id() const;
  std::filesystem::path PathOf(const FleetSet& set) const { return folder / set.file; }
};

struct FleetWrite {
  std::string problem = {};  // French, empty when written
  bool ok() const { return problem.empty(); }
};

struct FleetWriteOptions {
  bool shared = false;   // the fleet's queue is on a server
  int leaseSeconds = 0;  // its lease there
  std::vector<std::string> columns = {};  // the field keys of the table's columns
};

// Writes every file, then plan.toml. The sources are named as given.
FleetWrite WriteFleet(const std::filesystem::path& folder, const std::vector<PreparedSet>& sets,
                      const std::filesystem::path& templateFile, const std::string& templateBytes,
                      const std::filesystem::path& planFile, const std::string& planBytes,
                      const FleetWriteOptions& options = {});

struct FleetReading {
  std::optional<Fleet> fleet;
  std::string problem = {};  // French, when not read
};

// Reads plan.toml and every file; a file missing, unreadable or changed
// since the preparation refuses the fleet.
FleetReading ReadFleet(const std::filesystem::path& folder);

}  // namespace px3::fleet
