#include "selcall/train_editor.h"

#include <optional>
#include <string>

#include "dialogs/entry_window.h"
#include "dialogs/option_dialogs.h"
#include "image/codec_programming_mode.h"
#include "platform/text/cp437.h"
#include "config/sequence_ops.h"
#include "config/simplified_programming.h"
#include "config/train_ops.h"
#include "selcall/train_view.h"

namespace px3 {
namespace {

// Steps 4 and 5 of the editor on a compact train: the number of entries kept.
int ChooseEntries(Console& console, const RadioConfig& config, SequenceTrain& train,
                  const InterSequenceItems& items, EntryWindow& window, Point at) {
  const auto [x, y] = at;
  int kept = 0;
  int total = 0;
  for (int i = 1; i <= kTrainEntries; ++i) {
    const std::size_t e = static_cast<std::size_t>(i - 1);
    const bool isNew = i > train.count;
    window.Prompt(std::string("                Mod. séq. "_cp) + std::to_string(i));
    std::uint8_t kind = train.sequence[e];
    if (!ChooseSequenceKind(console, x - 1, y - 2, isNew, kind)) break;
    total += ToneCountOf(config.toneSequences, kind);
    if (total > kMostTonesInTrain) break;
    train.sequence[e] = kind;
    kept = i;
    if (total == kMostTonesInTrain) break;
    window.Prompt(std::string("Modif. de l'interseq. ") + std::to_string(i));
    std::uint8_t inter = train.inter[e];
    ChooseInterSequence(console, x - 1, y + 4, isNew, inter, items);
    if (inter > kHighestInterSequence) inter = 0;
    if (inter != 0) ++total;
    train.inter[e] = inter;
  }
  return kept;
}

}  // namespace

void EditTrain(Console& console, RadioConfig& config, int train, TrainEditMode mode, Point at,
               Window& panel) {
  SequenceTrain& edited = config.trains.sequenceTrains[static_cast<std::size_t>(train - 1)];
  ShowTrain(console, panel, config, train);
  {
    EntryWindow window(console, at.X, at.X + 28, at.Y, "Tapez O ou N");
    window.Prompt("Modification O/N? ");
    const InterSequenceItems items = InterSequenceItemTexts(config.trains);
    // On N the train is left as it was, gaps included, because nothing has been changed up to
    // here.
    if (!WaitYesNo(console)) return;
    if (mode == TrainEditMode::kAdvanced) ForgetPattern(config.programmingMode, train);
    // A loaded train may have empty entries among its used ones: the editor
    // offers the used ones in their order.
    if (CompactTrain(edited)) ShowTrain(console, panel, config, train);

    const int kept = ChooseEntries(console, config, edited, items, window, at);
    edited.count = static_cast<std::uint8_t>(kept);
    // An inter-sequence leads to the next entry, so the last one kept has none. This also clears
    // the old value where the tone limit skipped the question.
    if (kept > 0) edited.inter[static_cast<std::size_t>(kept - 1)] = 0;
    for (int e = kept; e < kTrainEntries; ++e) {
      edited.sequence[static_cast<std::size_t>(e)] = kEmptyEntry;
      edited.inter[static_cast<std::size_t>(e)] = kEmptyEntry;
    }
  }
  ShowTrain(console, panel, config, train);
}

}  // namespace px3
