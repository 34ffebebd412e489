// The cost of presenting the screen through the ncurses backend to a
// pseudo-terminal, for the terminal types px3 meets: a full redraw (every
// cell changes) and a highlight moving down a pull-down menu drawn by px3's
// own toolkit. Figures, as ratios:
//   FullRedraw     x_cells: bytes sent / the bytes of the cells' characters alone
//   HighlightMove  bytes_per_move, and x_dialog: those bytes / dialog(1)'s for the
//                  same moves in a menu of the same items (measured once, kDialogBytes)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/terminal/ncurses_terminal.h"
#include "platform/time/real_clock.h"
#include "pseudo_terminal.h"
#include "tui/console.h"
#include "tui/menu.h"
#include "virtual_clock.h"

namespace px3 {
namespace {

using testing::PseudoTerminal;

const char* const kTerms[] = {"xterm", "xterm-256color", "linux", "vt100", "screen"};

// The items of the lists moved through: the "Personnalisa." pull-down,
// then the "Couleurs" one.
const std::vector<std::string> kItems = {
    "Divers", "Canaux", std::string("Appel Sélectif"_cp), std::string("Fonctionnalités"_cp),
    "Affichage", "Item non actif", "Item actif", "1 lettre", std::string("Fenêtre alerte"_cp),
    "Sauvegarde"};

// Bytes dialog 1.3 (Debian) sends for one move down a --menu of the same
// items, tagged "1" to "n" (its default look), at 80 x 25: the mean of the
// moves from the first item to the last, by terminal type, for 5 and 10
// items.
struct DialogBytes {
  const char* term;
  double five, ten;
};
constexpr DialogBytes kDialogBytes[] = {
    {"xterm", 140.5, 143.8}, {"xterm-256color", 140.5, 143.8}, {"linux", 141.5, 144.8},
    {"vt100", 76.25, 78.9},  {"screen", 132.5, 135.8},
};

double DialogAnchor(const std::string& term, int items) {
  for (const DialogBytes& d : kDialogBytes)
    if (term == d.term) return items == 5 ? d.five : d.ten;
  return 0;
}

// A terminal that keeps every grid the console presents and types scripted
// keys: the screens of a menu as px3's toolkit draws them.
class GridRecorder : public Terminal {
 public:
  explicit GridRecorder(bool monochrome) : monochrome_(monochrome) {}
  void Present(const ScreenGrid& grid, const CursorState& cursor) override {
    grids.push_back(grid);
    cursors.push_back(cursor);
  }
  bool KeyWaiting() override { return !keys.empty(); }
  std::uint8_t TakeKey() override {
    const std::uint8_t k = keys.front();
    keys.pop_front();
    return k;
  }
  bool IsMonochrome() const override { return monochrome_; }
  bool HasSpeaker() const override { return false; }
  void Sound(int) override {}
  void NoSound() override {}
  void Bell() override {}

  std::deque<std::uint8_t> keys;
  std::vector<ScreenGrid> grids;
  std::vector<CursorState> cursors;

 private:
  bool monochrome_;
};

// The screens of a pull-down of `items` under the main bar's place, its
// highlight on each item from the first to the last in turn.
GridRecorder MenuScreens(int items, bool monochrome) {
  testing::VirtualClock clock;
  GridRecorder recorder(monochrome);
  Console console(recorder, clock);
  if (monochrome) console.palette() = Palette::Monochrome();
  for (int i = 1; i < items; ++i) recorder.keys.insert(recorder.keys.end(), {0, 80});  // Down
  recorder.keys.push_back(27);                                                      // Esc
  PullDownMenu menu(console);
  menu.Init(7, 3, std::vector<std::string>(kItems.begin(), kItems.begin() + items),
            [](int) { return false; }, nullptr, console.palette().menuColours);
  return recorder;
}

struct Rig {
  explicit Rig(const char* term)
      : terminal(clock, TerminalDevice{pty.input(), pty.output(), term, nullptr}) {}
  RealClock clock;
  PseudoTerminal pty{80, 25};
  NcursesTerminal terminal;
};

void FullRedraw(benchmark::State& state, const char* term) {
  Rig rig(term);
  // Letters and box-drawing characters in two colour sets, so every cell
  // changes at every present.
  std::vector<ScreenGrid> grids;
  double glyphBytes = 0;
  for (const auto& [first, attr] : {std::pair<int, int>{'A', 0x1E}, {0xB0, 0x70}}) {
    ScreenGrid g(80, 25);
    std::string text;
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) {
        g.at(x, y) = Cell{static_cast<std::uint8_t>(first + (x + y) % 26), static_cast<std::uint8_t>(attr)};
        AppendUtf8(text, kCp437ToUnicode[g.at(x, y).ch]);
      }
    glyphBytes += static_cast<double>(text.size()) / 2;
    grids.push_back(g);
  }
  const CursorState cursor{1, 1, kHiddenCursorShape};
  rig.terminal.Present(grids[1], cursor);
  rig.pty.Settle(20);
  const std::size_t before = rig.pty.bytesReceived();
  std::size_t i = 0;
  for (auto _ : state) rig.terminal.Present(grids[i++ % 2], cursor);
  rig.pty.Settle(20);
  const double perRedraw =
      static_cast<double>(rig.pty.bytesReceived() - before) / static_cast<double>(state.iterations());
  state.counters["bytes"] = perRedraw;
  state.counters["x_cells"] = perRedraw / glyphBytes;
}

void HighlightMove(benchmark::State& state, const char* term) {
  const int items = static_cast<int>(state.range(0));
  Rig rig(term);
  const GridRecorder screens = MenuScreens(items, rig.terminal.IsMonochrome());
  // The first present shows the menu with its first item lit; each of the
  // next `items - 1` moves the highlight one item down.
  const auto moves = static_cast<std::size_t>(items - 1);
  if (screens.grids.size() < moves + 1) {
    state.SkipWithError("the menu did not show its moves");
    return;
  }
  double bytes = 0, presents = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.terminal.Present(ScreenGrid(80, 25), screens.cursors[0]);
    rig.terminal.Present(screens.grids[0], screens.cursors[0]);
    rig.pty.Settle(20);
    const std::size_t before = rig.pty.bytesReceived();
    state.ResumeTiming();
    for (std::size_t m = 1; m <= moves; ++m) rig.terminal.Present(screens.grids[m], screens.cursors[m]);
    state.PauseTiming();
    rig.pty.Settle(20);
    bytes += static_cast<double>(rig.pty.bytesReceived() - before);
    presents += static_cast<double>(moves);
    state.ResumeTiming();
  }
  const double perMove = bytes / presents;
  state.counters["bytes_per_move"] = perMove;
  state.counters["x_dialog"] = perMove / DialogAnchor(term, items);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const char* term : kTerms) {
    benchmark::RegisterBenchmark((std::string("FullRedraw/") + term).c_str(), FullRedraw, term);
    benchmark::RegisterBenchmark((std::string("HighlightMove/") + term).c_str(), HighlightMove, term)
        ->Arg(5)
        ->Arg(10)
        ->Iterations(20);
  }
  return true;
}();

}  // namespace
}  // namespace px3
