// Arbitrary bytes as the plan.toml of a prepared fleet whose files are
// there, read by `px3 fleet status`. Whatever they are: no crash, nothing
// written in the fleet's folder, and either
//  - the fleet is refused with a reason said, without a control character
//    of the file's; or
//  - what is taken is the fleet as it was prepared, set for set (serial,
//    file, hashes, row) and in its own facts: a plan.toml whose list of
//    sets was edited is never taken, however it is written; or
//  - its digest was made again over the edit (as the fuzzer learns to do
//    from the comparison): then every set whose file is not the one listed
//    is said, so that nothing is programmed from it.
//
// Every taken plan names only files of the folder, serial.PX3, with
// digests of hexadecimal digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "fleet/fleet_folder.h"
#include "fleet/fleet_prepare.h"
#include "fleet/status_report.h"
#include "image/config_file.h"
#include "fuzz/input_folder.h"

namespace px3::fuzz {

inline bool SameSets(const fleet::Fleet& a, const fleet::Fleet& b) {
  if (a.sets.size() != b.sets.size() || a.templateFile != b.templateFile ||
      a.templateSha256 != b.templateSha256 || a.planFile != b.planFile ||
      a.planSha256 != b.planSha256 || a.shared != b.shared || a.leaseSeconds != b.leaseSeconds)
    return false;
  for (std::size_t i = 0; i < a.sets.size(); ++i) {
    const fleet::FleetSet &x = a.sets[i], &y = b.sets[i];
    if (x.serial != y.serial || x.file != y.file || x.sha256 != y.sha256 ||
        x.contents != y.contents || x.line != y.line)
      return false;
  }
  return true;
}

inline std::set<std::filesystem::path> Listing(const std::filesystem::path& dir) {
  std::set<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    names.insert(entry.path());
  return names;
}

// The prepared fleet the inputs are read against, and its own plan.toml
// (a seed).
struct PreparedFleet {
  std::filesystem::path folder;
  fleet::Fleet fleet;
  std::string plan;
};

inline const PreparedFleet& Prepared() {
  static const PreparedFleet prepared = [] {
    namespace fs = std::filesystem;
    const fs::path folder = Inputs().path() / "lot";
    EepromImage image{};
    if (!ReadConfigFile("data/PROGDEF.PX3", image).ok()) std::abort();  // run from the source tree
    const std::string table =
        "serie;sequence.identite.tons;canal.01.emission\n100001;11111;\n100002;22222;165,21250\n"
        "100003;33333;\n";
    const fleet::Preparation sets = fleet::PrepareSets(image, table);
    std::ostringstream templateBytes;
    templateBytes << std::ifstream("data/PROGDEF.PX3", std::ios::binary).rdbuf();
    fs::remove_all(folder);
    // As `px3 fleet prepare PROGDEF.PX3 plan.csv -o lot` writes it.
    if (!sets.ok() || !fleet::WriteFleet(folder, sets.sets, "PROGDEF.PX3", templateBytes.str(),
                                         "plan.csv", table)
                           .ok())
      std::abort();
    fleet::FleetReading read = fleet::ReadFleet(folder);
    if (!read.fleet) std::abort();
    std::ostringstream plan;
    plan << std::ifstream(folder / fleet::kPlanFileName).rdbuf();
    return PreparedFleet{folder, std::move(*read.fleet), plan.str()};
  }();
  return prepared;
}

// True when every invariant holds.
inline bool CheckFleetToml(const std::uint8_t* data, std::size_t size) {
  const PreparedFleet& prepared = Prepared();
  {
    std::ofstream plan(prepared.folder / fleet::kPlanFileName, std::ios::binary | std::ios::trunc);
    plan.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto before = Listing(prepared.folder);
  std::ostringstream out, err;
  fleet::FleetScreen screen({.out = out, .err = err});
  const fleet::StatusShown shown = fleet::ShowFleetStatus({.folder = prepared.folder}, screen);
  if (Listing(prepared.folder) != before) return false;
  const fleet::FleetReading read = fleet::ReadFleet(prepared.folder);
  if (shown == fleet::StatusShown::kUnreadable) {
    const std::string said = err.str();
    if (said.empty() || read.fleet) return false;
    for (const char c : said)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return false;
    return true;
  }
  if (!read.fleet) return false;
  if (SameSets(*read.fleet, prepared.fleet)) return true;
  const std::string said = err.str();
  for (const fleet::FleetSet& set : read.fleet->sets) {
    const fleet::FleetSet* was = prepared.fleet.Find(set.serial);
    if (set.file != set.serial + ".PX3") return false;
    if ((was == nullptr || was->sha256 != set.sha256) &&
        said.find(prepared.folder.string() + "/" + set.file) == std::string::npos)
      return false;
  }
  return true;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckFleetToml(data, size)) std::abort();
  return 0;
}
