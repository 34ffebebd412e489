#pragma once
// The train editor: after an O to "Modification O/N? " the entries of a
// train are chosen one by one (a sequence kind, then the inter-sequence that
// follows it) until "Plus de séquence", the tenth entry, or the limit of 20
// tones and inter-sequences.
#include "image/radio_config.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

// In advanced programming an edited train loses the simplified pattern it
// belonged to; simplified programming edits its trains without that.
enum class TrainEditMode { kAdvanced, kSimplified };

// Edits train t (1..10). `at` is the highlighted menu entry the questions and
// lists are placed against; `panel` is the trains' window, which shows the
// train before and after.
void EditTrain(Console& console, RadioConfig& config, int train, TrainEditMode mode, Point at,
               Window& panel);

}  // namespace px3
