/*
 * Checks that UndoStack runs its actions in reverse order, on destruction or through RunAll, and
 * each one once.
 */
#include "platform/process/undo_stack.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace px3 {
namespace {

TEST(UndoStack, UndoesNewestFirstEvenWhenAnUndoFails) {
  std::string order;
  {
    UndoStack undo;
    undo.Push([&] { order += '1'; });
    undo.Push([&] {
      order += '2';
      // Thrown during the stack's destruction: it must be caught there for '1' to still run.
      throw std::runtime_error("cannot undo");
    });
    undo.Push([&] { order += '3'; });
  }
  EXPECT_EQ(order, "321");
}

TEST(UndoStack, RunAllRunsEachUndoOnce) {
  int runs = 0;
  UndoStack undo;
  undo.Push([&] { ++runs; });
  undo.RunAll();
  undo.RunAll();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(undo.empty());
}

}  // namespace
}  // namespace px3
