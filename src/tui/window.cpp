/*
 * Draws rectangular windows with frame, shadow and titles on a text screen and lays out the hint
 * line on the bottom row. Init checks the geometry, stores it, saves the covered cells and only
 * then draws; CloseWindow puts those cells back using the same outer corners. Frames and titles
 * are put cell by cell at screen positions outside the inner area, while contents are written
 * through the output region. HintText marks key names with two control bytes that HintLine::Draw
 * turns into colour changes.
 */
#include "tui/window.h"

#include "platform/text/cp437.h"
#include "platform/process/stop.h"
#include "platform/terminal/keys.h"

namespace px3 {
namespace {

struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameChars kSingle{218, 191, 192, 217, 196, 179};
constexpr FrameChars kDouble{201, 187, 200, 188, 205, 186};
constexpr std::uint8_t kShade = 176;

}  // namespace

void Window::Init(int x1, int y1, int x2, int y2, WindowStyle style, std::uint8_t background,
                  std::uint8_t foreground) {
  // The names bind by position, so they must follow the field order of WindowStyle; a reordering
  // there would swap flags without an error.
  const auto [saveUnder, framed, doubleLine, shadow] = style;
  Console& c = console_;
  const int cols = c.screenColumns();
  const int rows = c.screenRows();
  // A frame needs one free cell on each side, a shadow two to the right and below: on 80 by 25 a
  // framed inner area ends at (79, 24) at most, a shadowed one at (78, 23).
  if (framed && (x1 == 1 || y1 == 1 || y2 == rows || x2 == cols))
    Stop(kExitGeometry, "le cadre de la fenêtre sort de l'écran");
  if (shadow && (y2 > rows - 2 || x2 > cols - 2))
    Stop(kExitGeometry, "l'ombre de la fenêtre sort de l'écran");
  // A corner left of or above the screen would draw outside it as well.
  if (x1 > cols || x2 > cols || y1 > rows || y2 > rows || x1 > x2 || y1 > y2 || x1 < 1 || y1 < 1)
    Stop(kExitGeometry, "fenêtre hors de l'écran");

  // Restoring uses the corners of the earlier opening, so this must run before they are
  // overwritten.
  CloseWindow();  // a fixed window object reused without Done
  framed_ = framed;
  doubleLine_ = doubleLine;
  shadow_ = shadow;
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  background_ = background;
  foreground_ = foreground;
  open_ = true;
  savedCells_.reset();
  outerTopLeft_ = {x1, y1};
  outerBottomRight_ = {x2, y2};
  if (framed) {
    // An inner area (10, 3)-(24, 6) gives (9, 2)-(26, 8) with a shadow and (9, 2)-(25, 7) without.
    outerTopLeft_ = {x1 - 1, y1 - 1};
    outerBottomRight_ = shadow ? Point{x2 + 2, y2 + 2} : Point{x2 + 1, y2 + 1};
  }

  c.SetForeground(foreground);
  c.SetBackground(background);
  c.SetOutputRegion(x1, y1, x2, y2);
  if (saveUnder) {
    savedCells_.emplace();
    c.SaveScreenRect(*savedCells_, outerTopLeft_.Y, outerTopLeft_.X, outerBottomRight_.Y,
                     outerBottomRight_.X);
  }
  Draw();
}

// Done, the destructor and Init all come here, so a second call must do nothing; open_ sees to
// that.
void Window::CloseWindow() {
  if (!open_) return;
  if (savedCells_) {
    console_.RestoreScreenRect(*savedCells_, outerTopLeft_.Y, outerTopLeft_.X,
                               outerBottomRight_.Y, outerBottomRight_.X);
    savedCells_.reset();
  }
  open_ = false;
}

void Window::Activate() { console_.SetOutputRegion(x1_, y1_, x2_, y2_); }

void Window::MakeCurrent() {
  Window::Activate();
  console_.SetForeground(foreground_);
  console_.SetBackground(background_);
}

void Window::DrawFrameRow(int row, bool top) {
  const FrameChars& f = doubleLine_ ? kDouble : kSingle;
  const std::uint8_t attr = console_.attribute();
  const int a1 = outerTopLeft_.X;
  // With a shadow the outermost column belongs to it, so the frame ends one cell earlier. For
  // outer columns 9 to 26 the corner is at 25 and the shade below runs from 10 to 26, one cell to
  // the right of the frame.
  const int r = shadow_ ? outerBottomRight_.X - 1 : outerBottomRight_.X;
  console_.PutCell(a1, row, top ? f.topLeft : f.bottomLeft, attr);
  for (int x = a1 + 1; x < r; ++x) console_.PutCell(x, row, f.horizontal, attr);
  console_.PutCell(r, row, top ? f.topRight : f.bottomRight, attr);
  if (!top && shadow_) {
    console_.PutCell(r + 1, row, kShade, attr);
    for (int x = a1 + 1; x <= r + 1; ++x) console_.PutCell(x, row + 1, kShade, attr);
  }
}

void Window::DrawFrame() {
  const FrameChars& f = doubleLine_ ? kDouble : kSingle;
  const std::uint8_t attr = console_.attribute();
  const int a1 = outerTopLeft_.X, b1 = outerTopLeft_.Y;
  const int r = shadow_ ? outerBottomRight_.X - 1 : outerBottomRight_.X;
  const int b = shadow_ ? outerBottomRight_.Y - 1 : outerBottomRight_.Y;
  DrawFrameRow(b1, true);
  for (int y = b1 + 1; y < b; ++y) {
    console_.PutCell(a1, y, f.vertical, attr);
    console_.PutCell(r, y, f.vertical, attr);
    if (shadow_) console_.PutCell(r + 1, y, kShade, attr);
  }
  DrawFrameRow(b, false);
}

void Window::Draw() {
  console_.SetOutputRegion(1, 1, console_.screenColumns(), console_.screenRows());
  if (framed_) DrawFrame();
  // The region must shrink to the inner area before the clear, or the whole screen would be wiped.
  Activate();
  console_.ClearRegion();
}

void Window::WriteTitle(std::string_view text, int row) {
  if (text.empty()) return;
  // Centred on the inner width; a title wider than the window starts further
  // left, and what would fall off the screen is not drawn.
  const int w = x2_ - x1_ + 1;
  const int len = static_cast<int>(text.size());
  // An inner area of columns 10 to 24 and a title of 4 characters give (15 - 4) / 2 + 9 = 14: a
  // space there, the text in 15 to 18, a space in 19.
  int column = (w - len) / 2 + x1_ - 1;
  const std::uint8_t attr = console_.attribute();
  console_.PutCell(column++, row, ' ', attr);
  for (char ch : text) console_.PutCell(column++, row, static_cast<std::uint8_t>(ch), attr);
  console_.PutCell(column, row, ' ', attr);
}

void Window::SetTitle(std::string_view text) {
  if (!framed_) Stop(kExitGeometry, "titre sur une fenêtre sans cadre");
  const std::uint8_t remembered = console_.attribute();
  const int cx = console_.WhereX(), cy = console_.WhereY();
  console_.SetForeground(foreground_);
  console_.SetBackground(background_);
  // Redrawing the row removes an earlier, longer title. The frame takes the window's colours, the
  // title those current at the call.
  DrawFrameRow(outerTopLeft_.Y, true);
  console_.SetAttribute(remembered);
  WriteTitle(text, y1_ - 1);
  Activate();
  console_.GoToXY(cx, cy);
}

void Window::SetBottomTitle(std::string_view text) {
  if (!framed_) Stop(kExitGeometry, "titre sur une fenêtre sans cadre");
  const std::uint8_t remembered = console_.attribute();
  const int cx = console_.WhereX(), cy = console_.WhereY();
  console_.SetForeground(foreground_);
  console_.SetBackground(background_);
  // The bottom row brings the shadow's row with it when the window has one.
  DrawFrameRow(y2_ + 1, false);
  console_.SetAttribute(remembered);
  WriteTitle(text, y2_ + 1);
  Activate();
  console_.GoToXY(cx, cy);
}

HintText& HintText::Key(std::string_view key) {
  text_ += kKeyStart;
  text_ += key;
  text_ += kKeyEnd;
  return *this;
}

HintText& HintText::Text(std::string_view text) {
  text_ += text;
  return *this;
}

void HintLine::Init(std::string_view text) {
  // Window::Init draws at once, so the text must be in place first.
  text_ = text;
  const HintColours& h = console().palette().hintColours;
  Window::Init(1, console().screenRows(), console().screenColumns(), console().screenRows(),
               {.saveUnder = true}, h.normalBackground, h.normalForeground);
}

void HintLine::Draw() {
  Console& c = console();
  const HintColours& h = c.palette().hintColours;
  auto normal = [&] {
    c.SetBackground(h.normalBackground);
    c.SetForeground(h.normalForeground);
  };
  normal();
  Activate();
  c.ClearRegion();
  int markers = 0;
  for (char ch : text_)
    if (static_cast<unsigned char>(ch) < 2) ++markers;
  const int visible = static_cast<int>(text_.size()) - markers;
  if (visible > c.screenColumns() - 2) Stop(kExitHintOrList, "ligne d'indication plus large que l'écran");
  c.Write(std::string(static_cast<std::size_t>((c.screenColumns() - visible) / 2), ' '));
  std::string_view rest = text_;
  for (auto p = rest.find(kKeyStart); p != std::string_view::npos; p = rest.find(kKeyStart)) {
    c.Write(rest.substr(0, p));
    auto q = rest.find(kKeyEnd, p);
    if (q == std::string_view::npos) Stop(kExitHintOrList, "touche de la ligne d'indication sans marque de fin");
    c.SetBackground(h.keyBackground);
    c.SetForeground(h.keyForeground);
    // For a key F1 at the start, p is 0 and q is 3: two characters from position 1 are written,
    // then four are dropped.
    c.Write(rest.substr(p + 1, q - p - 1));
    rest.remove_prefix(q + 1);
    normal();
  }
  c.Write(rest);
}

std::string MenuBarHint() {
  return HintText()
      .Key("F1").Text(": aide   "_cp)
      .Key(keys::kArrowLeft).Text(" ")
      .Key(keys::kArrowRight).Text(": déplacements   "_cp)
      .Key(kEnterKey).Text(": validation"_cp)
      .str();
}

std::string PullDownMenuHint() {
  return HintText()
      .Key("F1").Text(": aide   "_cp)
      .Key("Esc").Text(": menu précédent "_cp)
      .Key(keys::kArrowUp).Text(" ")
      .Key(keys::kArrowDown).Text(": déplacements   "_cp)
      .Key(kEnterKey).Text(": validation"_cp)
      .str();
}

// F1 is left out because SimpleMenu's kind() has no help key.
std::string SimpleMenuHint() {
  return HintText()
      .Key("Esc").Text(": annulation   "_cp)
      .Key(keys::kArrowUp).Text(" ")
      .Key(keys::kArrowDown).Text(": déplacements   "_cp)
      .Key(kEnterKey).Text(": validation"_cp)
      .str();
}

}  // namespace px3
