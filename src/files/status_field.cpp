#include "files/status_field.h"

#include <string>

#include "tui/host_path.h"

namespace px3 {
namespace {

constexpr int kFieldRow = 24;
constexpr int kFieldLastColumn = 14;
constexpr std::uint8_t kFieldBackground = 15;  // light grey once taken modulo 8
constexpr std::uint8_t kFieldForeground = 0;
// Column 2 to the field's end: 13 cells, an 8.3 name with room to spare.
constexpr std::size_t kNameCells = kFieldLastColumn - 1;

}  // namespace

void StatusField::Open() {
  window_.Init(1, kFieldRow, kFieldLastColumn, kFieldRow, {.saveUnder = true}, kFieldBackground,
               kFieldForeground);
}

void StatusField::ShowStatusFileName(std::string_view statusFileName) {
  if (!window_.isOpen()) return;
  std::string name = ScreenText(statusFileName);
  if (name.size() > kNameCells) name.resize(kNameCells);
  window_.MakeCurrent();
  console_.GoToXY(2, 1);
  console_.ClearToEndOfRow();
  // Poked rather than written: writing the field's last cell would wrap the
  // one-row window and scroll the name away.
  console_.PokeText(name);
}

}  // namespace px3
