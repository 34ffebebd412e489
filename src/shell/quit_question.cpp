#include "shell/quit_question.h"

#include "tui/alert.h"

namespace px3 {
namespace {

// A one-line window like the other O/N questions, centred under the menus.
constexpr int kLeft = 16;
constexpr int kRow = 12;
constexpr int kRight = kLeft + static_cast<int>(kQuitUnsavedQuestion.size());

}  // namespace

bool AskQuitUnsaved(Console& console) {
  return AskOneLineQuestion(console, kLeft, kRow, kRight, kQuitUnsavedQuestion);
}

}  // namespace px3
