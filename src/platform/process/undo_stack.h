#pragma once
// Undo actions of a set-up done in steps: each step that changes something
// outside the program pushes how to put it back, and the undos run last in,
// first out, when the stack is destroyed (a constructor that throws halfway
// undoes what it had done) or when RunAll is called.
#include <functional>
#include <utility>
#include <vector>

namespace px3 {

class UndoStack {
 public:
  UndoStack() = default;
  UndoStack(const UndoStack&) = delete;
  UndoStack& operator=(const UndoStack&) = delete;
  ~UndoStack() { RunAll(); }

  void Push(std::function<void()> undo) { undos_.push_back(std::move(undo)); }

  // Runs every undo, newest first. An undo that throws does not keep the
  // older ones from running.
  void RunAll() noexcept {
    while (!undos_.empty()) {
      std::function<void()> undo = std::move(undos_.back());
      undos_.pop_back();
      try {
        undo();
      } catch (...) {
      }
    }
  }

  bool empty() const { return undos_.empty(); }

 private:
  std::vector<std::function<void()>> undos_;
};

}  // namespace px3
