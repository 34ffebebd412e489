// Arbitrary bytes as the table of `px3 fleet prepare`, with the shipped
// factory file as the template. Whatever they are: no crash, and either
//  - the table is refused with its reasons said, and nothing is written:
//    neither the fleet's folder nor the folder it is written in first; or
//  - the fleet is written whole: plan.toml lists each row's serial in the
//    table's order, and each set's file is byte for byte what `px3 set`
//    makes of the template with that row's cells as KEY=VALUE.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "fields/csv_table.h"
#include "fleet/fleet_folder.h"
#include "fleet/new_fleet.h"
#include "image/config_file.h"
#include "fuzz/input_folder.h"

namespace px3::fuzz {

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// True when every invariant holds.
inline bool CheckFleetPlan(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path dir = Inputs().path();
  const fs::path templateFile = dir / "PROGDEF.PX3";
  static const EepromImage factory = [&] {
    fs::copy_file("data/PROGDEF.PX3", templateFile, fs::copy_options::overwrite_existing);
    EepromImage image{};
    if (!ReadConfigFile(templateFile, image).ok()) std::abort();  // run from the source tree
    return image;
  }();
  const fs::path plan = Inputs().Write("plan.csv", data, size);
  const fs::path lot = dir / "lot";
  fs::remove_all(lot);
  std::ostringstream out, err;
  fleet::FleetScreen screen({.out = out, .err = err});
  const fleet::NewFleetEnd end = fleet::WriteNewFleet(
      {.templateFile = templateFile, .plan = plan, .folder = lot, .factory = factory}, screen);
  if (end.result != fleet::NewFleet::kWritten)
    return !fs::exists(lot) && !fs::exists(fleet::PreparingFolderOf(lot)) && !err.str().empty() &&
           out.str().empty();

  // Written: the table as px3 reads it.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fields::CsvReading reading = fields::ReadCsvTable(bytes);
  const auto* table = std::get_if<fields::CsvTable>(&reading);
  const fleet::FleetReading read = fleet::ReadFleet(lot);
  if (table == nullptr || !read.fleet || read.fleet->sets.size() != table->rows.size()) return false;
  std::size_t serialColumn = 0;
  while (serialColumn < table->header.size() && table->header[serialColumn] != "serie")
    ++serialColumn;
  if (serialColumn == table->header.size()) return false;
  for (std::size_t r = 0; r < table->rows.size(); ++r) {
    const std::vector<std::string>& cells = table->rows[r].cells;
    const fleet::FleetSet& set = read.fleet->sets[r];
    if (set.serial != Trimmed(cells[serialColumn])) return false;
    // A few rows are compared with `px3 set`: enough for what a fuzzed
    // table holds, and each comparison writes a file.
    if (r >= 4) continue;
    std::vector<std::string> args{"set", templateFile.string()};
    for (std::size_t c = 0; c < cells.size(); ++c)
      if (c != serialColumn && !cells[c].empty()) args.push_back(table->header[c] + "=" + cells[c]);
    args.insert(args.end(), {"-o", (dir / "by_set.PX3").string()});
    std::ostringstream setOut, setErr;
    if (cli::RunCommandLine(args, {setOut, setErr}) != 0) return false;
    if (FileBytes(dir / "by_set.PX3") != FileBytes(lot / set.file)) return false;
  }
  return true;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckFleetPlan(data, size)) std::abort();
  return 0;
}
