#include "platform/ncurses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/cp437.h"
#include "platform/curses_api.h"
#include "platform/key_translation.h"
#include "platform/stop.h"
#include "platform/terminal_notice.h"

namespace px3 {
namespace {

// Esc arrives this long after it is pressed: the time curses waits for the
// rest of a key's escape sequence.
constexpr int kEscDelayMs = 25;

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

const char* SignalName(int signo) {
  switch (signo) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
  }
}

int CursorVisibility(const CursorState& cursor) {
  if (!cursor.visible()) return 0;
  const int start = (cursor.shape >> 8) & 0x1F;
  const int end = cursor.shape & 0x1F;
  return end - start >= 4 ? 2 : 1;  // a tall cursor is the block one
}

}  // namespace

NcursesTerminal::NcursesTerminal(RealClock& clock, TerminalDevice device)
    : clock_(clock), device_(device) {
  if (!device_.input || !device_.output || !isatty(fileno(device_.input)) ||
      !isatty(fileno(device_.output)))
    Stop(kExitNoTerminal, "px3 travaille dans un terminal : ses entrées et sorties ne doivent pas être redirigées");
  UseUtf8Locale();
  if (device_.watchSignals) {
    // Before curses starts, so that curses keeps its own handlers out.
    signals_.emplace(clock_.notifyFd());
    undo_.Push([this] { signals_.reset(); });
  }
  StartCurses();
  SetUpColours();

  for (int b = 0; b < 256; ++b) {
    const auto u = static_cast<wchar_t>(kCp437ToUnicode[static_cast<std::size_t>(b)]);
    // A character the locale cannot show in one cell would shift the row.
    glyphs_[static_cast<std::size_t>(b)] = wcwidth(u) == 1 ? u : L'?';
    styles_[static_cast<std::size_t>(b)] = StyleForAttribute(static_cast<std::uint8_t>(b), scheme_);
  }

  speaker_.emplace(fileno(device_.output));
  undo_.Push([this] { speaker_->Silence(); });

  const int inputFd = fileno(device_.input);
  clock_.WatchFd(inputFd, [this](short revents) { ReadInput(revents); });
  undo_.Push([this, inputFd] { clock_.UnwatchFd(inputFd); });
  const int wakeHandle = clock_.AddWakeHandler([this] { HandleSignals(); });
  undo_.Push([this, wakeHandle] { clock_.RemoveWakeHandler(wakeHandle); });

  RedrawAll();  // a blank screen, or the notice on a small terminal
}

NcursesTerminal::~NcursesTerminal() { undo_.RunAll(); }

void NcursesTerminal::UseUtf8Locale() {
  // Only the character type: numbers and messages keep the C conventions.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string previous = current ? current : "C";
  std::setlocale(LC_CTYPE, "");
  // Cells are drawn as Unicode; a locale of another encoding cannot show
  // the frames, so the program falls back on the built-in UTF-8 one.
  if (!LocaleIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  undo_.Push([previous] { std::setlocale(LC_CTYPE, previous.c_str()); });
}

void NcursesTerminal::StartCurses() {
  screen_ = newterm(device_.type, device_.output, device_.input);
  const char* type = device_.type ? device_.type : std::getenv("TERM");
  const std::string name = type && *type ? std::string("\"") + type + "\"" : "(TERM is not set)";
  if (!screen_) Stop(kExitNoTerminal, "le type de terminal " + name + " n'est pas connu de curses");
  undo_.Push([this] {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  });
  // A terminal that cannot place the cursor (such as "dumb") cannot show a screen.
  const char* move = tigetstr(const_cast<char*>("cup"));
  if (!move || move == reinterpret_cast<char*>(-1))
    Stop(kExitNoTerminal, "le type de terminal " + name + " ne sait pas placer le curseur");
  // Ctrl-C and Ctrl-Z keep raising their signals (cbreak, not raw).
  cbreak();
  undo_.Push([] { nocbreak(); });
  noecho();
  undo_.Push([] { echo(); });
  nonl();
  undo_.Push([] { nl(); });
  keypad(stdscr, TRUE);
  undo_.Push([] { keypad(stdscr, FALSE); });
  nodelay(stdscr, TRUE);
  undo_.Push([] { nodelay(stdscr, FALSE); });
  const int escDelay = get_escdelay();
  set_escdelay(kEscDelayMs);
  undo_.Push([escDelay] { set_escdelay(escDelay); });
  undo_.Push([] { curs_set(1); });
}

void NcursesTerminal::SetUpColours() {
  if (!has_colors() || start_color() != OK) return;
  use_default_colors();
  scheme_ = ChooseColourScheme(true, COLORS, COLOR_PAIRS);
  for (const PairDefinition& p : ColourPairs(scheme_))
    init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
              static_cast<short>(p.background));
}

bool NcursesTerminal::TooSmall() const {
  return getmaxx(stdscr) < wanted_.columns() || getmaxy(stdscr) < wanted_.rows();
}

void NcursesTerminal::DrawCell(int x, int y, Cell cell) {
  const CellStyle& style = styles_[cell.attr];
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  const wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, static_cast<short>(style.pair), nullptr);
  mvwadd_wch(stdscr, y - 1, x - 1, &cc);
  ++cellsDrawn_;
}

void NcursesTerminal::PlaceCursor() {
  const int x = std::clamp(cursor_.x, 1, wanted_.columns());
  const int y = std::clamp(cursor_.y, 1, wanted_.rows());
  wmove(stdscr, y - 1, x - 1);
  const int visibility = CursorVisibility(cursor_);
  if (visibility != cursorVisibility_) {
    curs_set(visibility);
    cursorVisibility_ = visibility;
  }
}

void NcursesTerminal::Present(const ScreenGrid& grid, const CursorState& cursor) {
  wanted_ = grid;
  cursor_ = cursor;
  if (TooSmall()) {
    ShowNotice();
    return;
  }
  if (noticeShown_ || !shown_ || shown_->columns() != grid.columns() ||
      shown_->rows() != grid.rows()) {
    noticeShown_ = false;
    werase(stdscr);
    shown_.reset();
  }
  for (int y = 1; y <= grid.rows(); ++y) {
    for (int x = 1; x <= grid.columns(); ++x) {
      const Cell& cell = grid.at(x, y);
      if (shown_ && shown_->at(x, y) == cell) continue;
      DrawCell(x, y, cell);
    }
  }
  shown_ = grid;
  PlaceCursor();
  wrefresh(stdscr);
}

void NcursesTerminal::ShowNotice() {
  const int columns = getmaxx(stdscr);
  const int rows = getmaxy(stdscr);
  if (noticeShown_ && columns == drawnColumns_ && rows == drawnRows_) return;
  werase(stdscr);
  const auto lines = SmallTerminalNotice(wanted_.columns(), wanted_.rows(), columns, rows);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = 0; j < lines[i].size(); ++j) {
      const wchar_t text[2] = {glyphs_[static_cast<unsigned char>(lines[i][j])], L'\0'};
      cchar_t cc;
      setcchar(&cc, text, A_NORMAL, 0, nullptr);
      mvwadd_wch(stdscr, static_cast<int>(i), static_cast<int>(j), &cc);
    }
  }
  curs_set(0);
  cursorVisibility_ = 0;
  wrefresh(stdscr);
  noticeShown_ = true;
  shown_.reset();
  drawnColumns_ = columns;
  drawnRows_ = rows;
}

void NcursesTerminal::RedrawAll() {
  // The terminal's contents are unknown: clear it and draw every cell.
  clearok(curscr, TRUE);
  shown_.reset();
  noticeShown_ = false;
  drawnColumns_ = getmaxx(stdscr);
  drawnRows_ = getmaxy(stdscr);
  cursorVisibility_ = -1;
  Present(wanted_, cursor_);
}

void NcursesTerminal::Resize() {
  winsize ws{};
  if (ioctl(fileno(device_.output), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  RedrawAll();
}

void NcursesTerminal::ReadInput(short revents) {
  int got = 0;
  wint_t value;
  for (;;) {
    const int r = wget_wch(stdscr, &value);
    if (r == ERR) break;
    ++got;
    if (r == KEY_CODE_YES && value == KEY_RESIZE) {
      // Curses already knows the new size; redraw once per size.
      if (getmaxx(stdscr) != drawnColumns_ || getmaxy(stdscr) != drawnRows_) RedrawAll();
      continue;
    }
    if (auto key = TranslateKey(r == KEY_CODE_YES, static_cast<std::uint32_t>(value))) {
      if (key->extended) keys_.push_back(0);
      keys_.push_back(key->code);
    }
  }
  // Readable with nothing to read: the terminal has gone away.
  if (got == 0 && (revents & (POLLHUP | POLLERR | POLLNVAL)) && !stopping_) {
    stopping_ = true;
    Stop(128 + SIGHUP, "the terminal has gone away");
  }
}

void NcursesTerminal::HandleSignals() {
  if (!signals_) return;
  if (const int signo = signals_->TakeStopSignal(); signo != 0 && !stopping_) {
    stopping_ = true;
    Stop(128 + signo, std::string("stopped by ") + SignalName(signo));
  }
  if (signals_->TakeSuspend()) Suspend();
  if (signals_->TakeContinue()) RedrawAll();  // after a stop by SIGSTOP the screen is spoiled
  if (signals_->TakeResize()) Resize();
}

void NcursesTerminal::Suspend() {
  NoSound();
  endwin();  // the shell gets its screen back while the program is stopped
  signals_->SuspendProcess();
  signals_->TakeContinue();
  Resize();  // the size may have changed meanwhile; drawing re-enters curses
}

bool NcursesTerminal::KeyWaiting() {
  HandleSignals();
  ReadInput(0);
  return !keys_.empty();
}

std::uint8_t NcursesTerminal::TakeKey() {
  if (keys_.empty()) return 0;
  const std::uint8_t code = keys_.front();
  keys_.pop_front();
  return code;
}

void NcursesTerminal::Sound(int hertz) {
  if (speaker_) speaker_->Sound(hertz);
}

void NcursesTerminal::NoSound() {
  if (speaker_) speaker_->Silence();
}

void NcursesTerminal::Bell() { beep(); }

}  // namespace px3
