#include "platform/terminal/ncurses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/cp437.h"
#include "platform/terminal/curses_api.h"
#include "platform/terminal/key_translation.h"
#include "platform/process/stop.h"
#include "platform/terminal/terminal_notice.h"

namespace px3 {
namespace {

// A full screen, and xterm's request to resize the window to it.
constexpr int kFullColumns = 80, kFullRows = 25;
std::string WindowSizeRequest(int columns, int rows) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

// Reads in a row before the program gets its keys, should input never pause.
constexpr int kMaxReadsAtOnce = 64;

constexpr std::uint8_t kCtrlL = 12;

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A terminfo string capability, or empty when the entry lacks it.
std::string Capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (!value || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool SizeIs(int fd, int columns, int rows) {
  winsize ws{};
  return ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col == columns && ws.ws_row == rows;
}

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
  // Made before curses starts, the watch keeps curses' own handlers out.
  signals_ = device_.signals;
  haveShellMode_ = tcgetattr(fileno(device_.input), &shellMode_) == 0;
  StartCurses();
  TurnOffFlowControl();
  LearnTerminfoKeys();
  PrepareRestoreOnFatalSignal();
  AskForFullSize();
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
  const char* type = device_.type;
  const std::string name = type && *type ? std::string("\"") + type + "\"" : "(TERM n'est pas défini)";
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
  // Keys are read and parsed here (KeyParser), not by curses, which would
  // hand a sequence it does not know over as Esc and letters; curses must
  // not hold back a drawing either because keys are waiting.
  typeahead(-1);
  undo_.Push([] { curs_set(1); });
}

void NcursesTerminal::TurnOffFlowControl() {
  // Ctrl-S must not freeze the screen: it is a key like any other. Curses
  // keeps these settings as its own for every return from the shell, and
  // gives back the terminal's own at the end.
  const int fd = fileno(device_.input);
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return;
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  if (tcsetattr(fd, TCSANOW, &mode) == 0) def_prog_mode();
}

void NcursesTerminal::LearnTerminfoKeys() {
  // The usual forms of every key are built in; the terminal's entry adds
  // the strings of its own that they do not cover.
  static constexpr struct {
    const char* capability;
    int key;
  } kKeys[] = {
      {"kcuu1", KEY_UP},   {"kcud1", KEY_DOWN},  {"kcub1", KEY_LEFT}, {"kcuf1", KEY_RIGHT},
      {"khome", KEY_HOME}, {"kend", KEY_END},    {"kpp", KEY_PPAGE},  {"knp", KEY_NPAGE},
      {"kich1", KEY_IC},   {"kdch1", KEY_DC},    {"kcbt", KEY_BTAB},  {"ka1", KEY_A1},
      {"ka3", KEY_A3},     {"kc1", KEY_C1},      {"kc3", KEY_C3},     {"kfnd", KEY_FIND},
      {"kslt", KEY_SELECT}, {"kent", KEY_ENTER}, {"kf1", KEY_F(1)},   {"kf2", KEY_F(2)},
      {"kf3", KEY_F(3)},   {"kf4", KEY_F(4)},    {"kf5", KEY_F(5)},   {"kf6", KEY_F(6)},
      {"kf7", KEY_F(7)},   {"kf8", KEY_F(8)},    {"kf9", KEY_F(9)},   {"kf10", KEY_F(10)},
  };
  std::map<std::string, DosKey> extra;
  for (const auto& k : kKeys) {
    const std::string sequence = Capability(k.capability);
    if (sequence.size() < 2 || sequence[0] != '\x1b') continue;
    if (auto key = TranslateKey(true, static_cast<std::uint32_t>(k.key)))
      extra.emplace(sequence, *key);
  }
  parser_ = KeyParser(std::move(extra));
}

void NcursesTerminal::PrepareRestoreOnFatalSignal() {
  if (!signals_ || !haveShellMode_) return;
  // What endwin would send: plain attributes, the cursor shown, the main
  // screen back.
  std::string bytes = Capability("sgr0") + Capability("cnorm") + Capability("rmkx");
  const std::string leave = Capability("rmcup");
  bytes += leave.empty() ? "\r\n" : leave;
  signals_->PrepareTerminalRestore(fileno(device_.output), shellMode_, bytes);
  undo_.Push([this] { signals_->ForgetTerminalRestore(); });
}

void NcursesTerminal::AskForFullSize() {
  const int columns = getmaxx(stdscr), rows = getmaxy(stdscr);
  if (columns >= kFullColumns && rows >= kFullRows) return;
  // Terminals that allow it grow, and a resize follows; the others ignore
  // the request and the notice asks the user instead.
  const int wantColumns = std::max(columns, kFullColumns), wantRows = std::max(rows, kFullRows);
  const int fd = fileno(device_.output);
  WriteAll(fd, WindowSizeRequest(wantColumns, wantRows));
  undo_.Push([fd, columns, rows, wantColumns, wantRows] {
    // Only a size the request gave is given back, not one the user chose.
    if (SizeIs(fd, wantColumns, wantRows)) WriteAll(fd, WindowSizeRequest(columns, rows));
  });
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
  const int visibility = CursorVisibility(cursor_);
  // A hidden cursor stays wherever the drawing left it: moving it there and
  // back at every present costs bytes (a menu's highlight moving sends a
  // third less on a slow terminal) and shows nothing.
  leaveok(stdscr, visibility == 0 ? TRUE : FALSE);
  if (visibility != 0) {
    const int x = std::clamp(cursor_.x, 1, wanted_.columns());
    const int y = std::clamp(cursor_.y, 1, wanted_.rows());
    wmove(stdscr, y - 1, x - 1);
  }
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
  keys_.clear();  // typed ahead for a screen the user no longer sees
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

void NcursesTerminal::ReadInput(short /*revents*/) {
  const int fd = fileno(device_.input);
  for (int reads = 0;;) {
    // Nothing to wait for but the rest of a sequence, or an Esc on its own.
    int timeout = 0;
    if (const auto deadline = parser_.deadline())
      timeout = static_cast<int>(std::clamp<Clock::Ms>(*deadline - clock_.Now(), 0,
                                                      KeyParser::kEscDelayMs));
    pollfd input{fd, POLLIN, 0};
    const int n = poll(&input, 1, timeout);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      parser_.Expire(clock_.Now());
      if (n < 0 || !parser_.deadline()) break;
      continue;
    }
    char bytes[256];
    const ssize_t got = read(fd, bytes, sizeof bytes);
    if (got > 0) {
      parser_.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), clock_.Now());
      if (++reads >= kMaxReadsAtOnce && !parser_.deadline()) break;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // End of file or a failed read (EIO once the terminal is gone): no key
    // will ever come.
    DeliverParsedKeys();
    TerminalGone();
    return;
  }
  DeliverParsedKeys();
}

void NcursesTerminal::DeliverParsedKeys() {
  while (parser_.HasEvent()) {
    const KeyEvent event = parser_.TakeEvent();
    if (event.key && !event.key->extended && event.key->code == kCtrlL) {
      RedrawAll();
      continue;
    }
    if (noticeShown_ || TooSmall()) continue;  // nothing the user could see
    if (!event.key) {
      Bell();  // a character px3 cannot take, refused like any other key
      continue;
    }
    if (event.key->extended) keys_.push_back(0);
    keys_.push_back(event.key->code);
  }
}

void NcursesTerminal::TerminalGone() {
  // A terminal that cannot be read stays readable: no wait may watch it any
  // more, or it would wake at once, again and again.
  clock_.UnwatchFd(fileno(device_.input));
  if (stopping_) return;
  stopping_ = true;
  Stop(128 + SIGHUP, "le terminal a disparu");
}

void NcursesTerminal::HandleSignals() {
  if (!signals_) return;
  if (const int signo = signals_->TakeStopSignal(); signo != 0 && !stopping_) {
    stopping_ = true;
    Stop(128 + signo, std::string("arrêté par ") + SignalName(signo));
  }
  if (signals_->TakeInterrupt()) {
    if (device_.interruptAsks) {
      interrupted_ = true;
    } else if (!stopping_) {
      stopping_ = true;
      Stop(128 + SIGINT, std::string("arrêté par ") + SignalName(SIGINT));
    }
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

bool NcursesTerminal::TakeInterrupt() {
  HandleSignals();
  return std::exchange(interrupted_, false);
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
