#pragma once
// A prepared fleet on disk: DIR/<serie>.PX3 for each set and DIR/plan.toml,
// which says what belongs to the fleet (the template's SHA-256, the table,
// each set's serial number, file, the SHA-256 of that file and of the bytes
// programming writes from it), with the number of sets and a digest over
// all of it, so that a later run knows the fleet and finds a set removed
// from the list or the list edited.
//
// A fleet is written into a folder of its own beside the target
// (<DIR>.tmp), renamed into place once every file is there: the target is
// whole or absent, whatever stops the writing. What a killed preparation
// left is removed by the next one.
//
// Reading a fleet reads plan.toml only; a set's file is read when it is
// needed (ReadSetImage), and CheckSetFiles says which files are missing or
// changed since the preparation, so that a fleet of 100 000 sets opens in
// well under a second.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fleet/fleet_prepare.h"
#include "image/eeprom_image.h"

namespace px3::fleet {

inline constexpr std::string_view kPlanFileName = "plan.toml";

struct FleetSet {
  std::string serial = {};
  std::string file = {};      // its name in the folder
  std::string sha256 = {};    // of the file as written
  std::string contents = {};  // ContentsDigest of its image: how a set read is recognised
  int line = 0;               // its row in the table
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
  // Makes Find quick once `sets` is complete (ReadFleet does it).
  void Index();
  // What tells this fleet from any other on a shared server: the SHA-256 of
  // its serials and their files' SHA-256, the same in every copy of its
  // folder.
  std::string Id() const;
  std::filesystem::path PathOf(const FleetSet& set) const { return folder / set.file; }

  // Built by Index(): each serial's place in `sets`.
  std::shared_ptr<const std::unordered_map<std::string, std::size_t>> serialIndex = {};
};

// The digest plan.toml keeps over what it says of the fleet: its sets in
// order, their number, the template, the table and the sharing.
std::string PlanDigest(const Fleet& fleet);

struct FleetWrite {
  std::string problem = {};  // French, empty when written
  std::string cleared = {};  // a folder a killed preparation left, removed first
  int stopSignal = 0;        // the signal that stopped the writing (nothing kept)
  std::size_t sets = 0;      // the files written
  bool ok() const { return problem.empty() && stopSignal == 0; }
};

struct FleetWriteOptions {
  bool shared = false;   // the fleet's queue is on a server
  int leaseSeconds = 0;  // its lease there
  // Asked between files: a signal that asks to stop (SIGTERM, SIGINT,
  // SIGHUP), or 0. The folder being written is then removed.
  std::function<int()> stopSignal = [] { return 0; };
  // Called once every file is written, before the folder is put in place:
  // a problem (French) keeps nothing.
  std::function<std::string()> beforeKeeping = [] { return std::string{}; };
  // The field keys of the table's columns, for the sets given at once.
  std::vector<std::string> columns = {};
};

// The sets of a fleet being written, handed one by one to `take` in the
// table's order; returns the field keys of the table's columns, or nothing
// when the table was refused (nothing is then kept).
using EachSet = std::function<std::optional<std::vector<std::string>>(
    const std::function<bool(const PreparedSet&)>& take)>;

// Writes a fleet's folder, its sets from `each`. The sources are named as
// given. `folder` must not exist, or be an empty folder.
FleetWrite WriteFleet(const std::filesystem::path& folder, const EachSet& each,
                      const std::filesystem::path& templateFile, const std::string& templateBytes,
                      const std::filesystem::path& planFile, const std::string& planBytes,
                      const FleetWriteOptions& options = {});

// The same with the sets given at once.
FleetWrite WriteFleet(const std::filesystem::path& folder, const std::vector<PreparedSet>& sets,
                      const std::filesystem::path& templateFile, const std::string& templateBytes,
                      const std::filesystem::path& planFile, const std::string& planBytes,
                      const FleetWriteOptions& options = {});

// The folder a preparation of `folder` writes into before it is renamed.
std::filesystem::path PreparingFolderOf(const std::filesystem::path& folder);

struct FleetReading {
  std::optional<Fleet> fleet;
  std::string problem = {};  // French, when not read
};

// Reads plan.toml: a list of sets that does not match its count and digest
// (a set removed, added or edited) refuses the fleet.
FleetReading ReadFleet(const std::filesystem::path& folder);

struct SetImage {
  std::optional<EepromImage> image;
  std::string problem = {};  // French: missing, unreadable or changed since the preparation
};

// A set's file, read and checked against plan.toml.
SetImage ReadSetImage(const Fleet& fleet, const FleetSet& set);

// Every file missing, unreadable or changed since the preparation, each
// said in French, in the table's order.
std::vector<std::string> CheckSetFiles(const Fleet& fleet);

}  // namespace px3::fleet
