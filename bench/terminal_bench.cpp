// The cost of presenting the screen through the ncurses backend to a
// pseudo-terminal of type xterm-256color: a full redraw (every cell
// changes) and a menu highlight moving (two items' cells change). The
// counters give the cells sent to curses and the bytes the terminal got.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/ncurses_terminal.h"
#include "platform/real_clock.h"
#include "pseudo_terminal.h"

namespace {

using px3::Cell;
using px3::CursorState;
using px3::ScreenGrid;

struct Rig {
  px3::RealClock clock;
  px3::testing::PseudoTerminal pty{80, 25};
  px3::NcursesTerminal terminal{
      clock, px3::TerminalDevice{pty.input(), pty.output(), "xterm-256color", nullptr}};
};

ScreenGrid Filled(std::uint8_t first, std::uint8_t attr) {
  ScreenGrid g(80, 25);
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      g.at(x, y) = Cell{static_cast<std::uint8_t>(first + (x + y) % 26), attr};
  return g;
}

void Report(benchmark::State& state, Rig& rig, std::uint64_t cellsBefore, std::size_t bytesBefore) {
  rig.pty.Settle(20);
  const double cells = static_cast<double>(rig.terminal.cellsDrawn() - cellsBefore);
  const double bytes = static_cast<double>(rig.pty.bytesReceived() - bytesBefore);
  state.counters["cells"] = benchmark::Counter(cells, benchmark::Counter::kAvgIterations);
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}

void BM_FullRedraw(benchmark::State& state) {
  Rig rig;
  // Letters and box-drawing characters in two colour sets, so every cell
  // changes at every present.
  const std::vector<ScreenGrid> grids = {Filled('A', 0x1E), Filled(0xB0, 0x70)};
  const CursorState cursor{1, 1, px3::kHiddenCursorShape};
  rig.terminal.Present(grids[1], cursor);
  rig.pty.Settle(20);
  const std::uint64_t cells = rig.terminal.cellsDrawn();
  const std::size_t bytes = rig.pty.bytesReceived();
  std::size_t i = 0;
  for (auto _ : state) rig.terminal.Present(grids[i++ % 2], cursor);
  Report(state, rig, cells, bytes);
}
BENCHMARK(BM_FullRedraw);

void BM_HighlightMove(benchmark::State& state) {
  Rig rig;
  // A pull-down menu of 10 items, 20 columns wide, under a menu bar; the
  // highlight bar steps down one item per present.
  constexpr int kItems = 10, kLeft = 5, kTop = 3, kWidth = 20;
  ScreenGrid base(80, 25);
  for (int x = 1; x <= 80; ++x) base.at(x, 1) = Cell{' ', 0x1E};
  std::vector<ScreenGrid> grids;
  for (int active = 0; active < kItems; ++active) {
    ScreenGrid g = base;
    for (int item = 0; item < kItems; ++item)
      for (int x = 0; x < kWidth; ++x)
        g.at(kLeft + x, kTop + item) =
            Cell{static_cast<std::uint8_t>(x == 1 ? 'A' + item : x == 0 ? ' ' : 'a' + x),
                 static_cast<std::uint8_t>(item == active ? 0x5E : 0x1E)};
    grids.push_back(g);
  }
  const CursorState cursor{1, 1, px3::kHiddenCursorShape};
  rig.terminal.Present(grids[0], cursor);
  rig.pty.Settle(20);
  const std::uint64_t cells = rig.terminal.cellsDrawn();
  const std::size_t bytes = rig.pty.bytesReceived();
  std::size_t i = 0;
  for (auto _ : state) rig.terminal.Present(grids[++i % kItems], cursor);
  Report(state, rig, cells, bytes);
}
BENCHMARK(BM_HighlightMove);

}  // namespace
