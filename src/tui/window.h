#pragma once
// Windows: rectangles of the screen with their own colours, an optional
// frame, shadow and titles, and an optional copy of the cells they cover,
// put back when they close. Windows open and close in stack order; a window
// still open when it is destroyed closes then, so an unwinding stop leaves
// nothing drawn.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/console.h"

namespace px3 {

struct Point {
  int X = 0;
  int Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The last cell of a run of `count` cells that starts at `first`, saturated
// at the int range: positions far off the screen stay far off (and make
// Window::Init stop) instead of wrapping round into it.
constexpr int LastCell(int first, int count) {
  const long long last = static_cast<long long>(first) + count - 1;
  if (last > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (last < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(last);
}

// How a window looks and what it keeps, named at the call:
// window.Init(x1, y1, x2, y2, {.saveUnder = true, .framed = true}, bg, fg).
struct WindowStyle {
  bool saveUnder = false;   // the cells it covers are put back when it closes
  bool framed = false;      // a frame around the inner area
  bool doubleLine = false;  // the frame in double lines
  bool shadow = false;      // a shadow right of and below the frame
};

class Window {
 public:
  explicit Window(Console& console) : console_(console) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window() { CloseWindow(); }

  // Opens and draws the window over the inner area (x1, y1)-(x2, y2), and
  // leaves it as the output region with its colours current. Geometry that
  // does not fit the screen stops the program (exit code 200).
  void Init(int x1, int y1, int x2, int y2, WindowStyle style, std::uint8_t background,
            std::uint8_t foreground);
  virtual void Done() { CloseWindow(); }
  // The inner area becomes the output region, the cursor its top-left cell.
  virtual void Activate();
  // Frame, shadow and a cleared inner area; descendants add their contents.
  virtual void Draw();
  void SetTitle(std::string_view text);
  void SetBottomTitle(std::string_view text);
  // Activate, then the window's colours become current.
  void MakeCurrent();

  bool isOpen() const { return open_; }
  Point topLeft() const { return {x1_, y1_}; }
  Point bottomRight() const { return {x2_, y2_}; }
  Point outerTopLeft() const { return outerTopLeft_; }
  Point outerBottomRight() const { return outerBottomRight_; }
  std::uint8_t background() const { return background_; }
  std::uint8_t foreground() const { return foreground_; }
  bool framed() const { return framed_; }

 protected:
  Console& console() { return console_; }
  void CloseWindow();

 private:
  void DrawFrameRow(int row, bool top);
  void DrawFrame();
  void WriteTitle(std::string_view text, int row);

  Console& console_;
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  std::uint8_t background_ = 0, foreground_ = 7;
  Point outerTopLeft_, outerBottomRight_;
  std::optional<std::vector<Cell>> savedCells_;
  bool open_ = false;
  bool framed_ = false, doubleLine_ = false, shadow_ = false;
};

// Builds a hint text: key names between the key-start (0) and key-end (1)
// markers, plain text between them.
class HintText {
 public:
  HintText& Key(std::string_view key);
  HintText& Key(char key) { return Key(std::string_view(&key, 1)); }
  HintText& Text(std::string_view text);
  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT: used as a text

 private:
  std::string text_;
};

inline constexpr char kKeyStart = 0;
inline constexpr char kKeyEnd = 1;
// "<─┘", the Enter key as hints show it.
inline constexpr std::string_view kEnterKey = "<\xC4\xD9";

// The one-line window on the bottom row that says which keys do what, with
// key names in the key colours of hintColours.
class HintLine : public Window {
 public:
  explicit HintLine(Console& console) : Window(console) {}
  void Init(std::string_view text);
  void Draw() override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The toolkit's own hint texts.
std::string MenuBarHint();
std::string PullDownMenuHint();
std::string SimpleMenuHint();

}  // namespace px3
