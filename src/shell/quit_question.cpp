#include "shell/quit_question.h"

#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {
namespace {

// A one-line window like the other O/N questions, centred under the menus.
constexpr int kLeft = 16;
constexpr int kRow = 12;
constexpr int kRight = kLeft + static_cast<int>(kQuitUnsavedQuestion.size());
constexpr std::uint8_t kBackground = 15;  // light grey once taken modulo 8
constexpr std::uint8_t kForeground = 0;

}  // namespace

bool AskQuitUnsaved(Console& console) {
  HintLine hint(console);
  hint.Init("Tapez O ou N");
  Window window(console);
  window.Init(kLeft, kRow, kRight, kRow, true, true, false, false, kBackground, kForeground);
  const std::uint16_t shape = console.cursorShape();
  console.ShowCursor();
  console.Write(kQuitUnsavedQuestion);
  const bool yes = WaitYesNo(console);
  console.SetCursorShape(shape);
  window.Done();
  hint.Done();
  return yes;
}

}  // namespace px3
