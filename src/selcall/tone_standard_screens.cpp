#include "selcall/tone_standard_screens.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/entry_window.h"
#include "dialogs/option_dialogs.h"
#include "help/help_viewer.h"
#include "image/codec_programming_mode.h"
#include "platform/text/cp437.h"
#include "radio/panel_lines.h"
#include "selcall/sequence_help.h"
#include "config/sequence_ops.h"
#include "config/simplified_programming.h"
#include "selcall/train_editor.h"
#include "selcall/train_help.h"
#include "selcall/train_view.h"
#include "tui/alert.h"
#include "tui/menu.h"
#include "config/texts.h"

namespace px3 {
namespace {

constexpr std::uint8_t kWindowBackground = 15;
constexpr std::uint8_t kWindowForeground = 0;
constexpr std::uint8_t kShortestDuration = 1;
// Durations are in units of 10 ms, so 1 to 200 means 10 to 2000 ms; the limit also keeps an entry
// within the byte it is stored in.
constexpr std::uint8_t kLongestDuration = 200;

enum SimplifiedTrainItem {
  kStandardCallItem = 1,
  kTelephoneItem,
  kTransferItem,
  kAlternateKeyItem,
  kEndOfComItem,
};
constexpr int kTransferTrain = 7;
constexpr int kAlternateKeyTrain = 8;
constexpr int kEndOfComTrain = 10;

// A one-line question window of a single frame over columns x1..x2 of row y,
// showing `text`.
class QuestionWindow {
 public:
  QuestionWindow(Console& console, int x1, int x2, int y, std::string_view text)
      : window_(console) {
    window_.Init(x1, y, x2, y, {.saveUnder = true, .framed = true}, kWindowBackground,
                 kWindowForeground);
    console.Write(text);
  }

 private:
  Window window_;
};

// Trains are numbered from 1 and the array from 0; t must be at least 1, since 0 would wrap to a
// huge index.
SequenceTrain& Train(RadioConfig& config, int t) {
  return config.trains.sequenceTrains[static_cast<std::size_t>(t - 1)];
}

// The call pattern is the last decimal digit of the preset, and kRelayFirst is added to it for a
// call with relay. A digit of 0 means that no pattern is set.
std::uint8_t Units(std::uint8_t preset) { return preset % 10; }

}  // namespace

void ToneStandardArea::ShowStandard(Window& panel) {
  const ProgrammingMode& mode = config_.programmingMode;
  // Mixed standards have no name to show, so eight spaces take its place. A common duration of 0
  // likewise leaves the durations line without a value; 7 is written as "  70".
  std::string standard = mode.commonStandard == kMixedStandards
                             ? std::string(8, ' ')
                             : std::string(StandardText(mode.commonStandard));
  std::string durations("durées (en ms) : "_cp);
  if (mode.commonToneDuration != 0) durations += RightAligned(mode.commonToneDuration * 10, 4);
  WritePanelLines(console_, panel, {"standard des tons : " + standard, durations});
}

void ToneStandardArea::ChooseStandard(Point at, Window& panel) {
  const auto [x, y] = at;
  const bool wasMixed = config_.programmingMode.commonStandard == kMixedStandards;
  EntryWindow window(console_, x - 5, x + 36, y, "Tapez O ou N");
  if (wasMixed) {
    window.Prompt("choix du standard simplifié"_cp);
    standardChoicePending_ = true;
  } else {
    window.Prompt("Modification du standard O/N? ");
    standardChoicePending_ = WaitYesNo(console_);
  }
  if (standardChoicePending_) ChooseCommonStandard(x + 25, y + 2, panel);
  // Mixed standards and none chosen: simplified programming cannot go on.
  if (wasMixed && standardChoicePending_) return;
  window.Prompt("Modification de la durée des tons O/N? "_cp);
  if (WaitYesNo(console_)) AskCommonDuration(at, panel);
}

bool ToneStandardArea::ChooseCommonStandard(int x, int y, Window& panel) {
  OptionMenu list(console_);
  list.Init(
      x, y, StandardListItems(),
      [&](int item) {
        px3::ChooseCommonStandard(config_, static_cast<std::uint8_t>(item - 1));
        standardChoicePending_ = false;
        ShowStandard(panel);
        return true;
      },
      MakeHelpAction(console_, help::kToneStandardList), console_.palette().menuColours);
  return !standardChoicePending_;
}

void ToneStandardArea::AskCommonDuration(Point at, Window& panel) {
  const std::string hint = HintText()
                               .Text("Entrez un nombre entre ")
                               .Key("1")
                               .Text(" et ")
                               .Key("200")
                               .str();
  EntryWindow window(console_, at.X - 5, at.X + 36, at.Y, hint);
  std::optional<int> value;
  // Only a duration ends the question: Esc and an empty entry ask again.
  while (!value)
    value = window.AskInRange(editor_, "Nouvelle durée : "_cp, 3, kShortestDuration,
                              kLongestDuration, "* 10 ms");
  SetCommonToneDuration(config_, static_cast<std::uint8_t>(*value));
  ShowStandard(panel);
}

void ToneStandardArea::WriteStateEmissionPattern() { ApplyStateEmissionPattern(config_); }

void ToneStandardArea::ShowSimplifiedTrains(Window& panel) {
  panel.MakeCurrent();
  console_.ClearRegion();
}

bool ToneStandardArea::SimplifiedTrainAction(int item, Point at, Window& panel) {
  switch (item) {
    case kStandardCallItem: StandardCall(at, panel); break;
    case kTelephoneItem: Telephone(at, panel); break;
    case kTransferItem:
      // kSimplified keeps the editor from clearing the presets, which it does for some trains in
      // advanced mode.
      EditTrain(console_, config_, kTransferTrain, TrainEditMode::kSimplified, at, panel);
      break;
    case kAlternateKeyItem:
      EditTrain(console_, config_, kAlternateKeyTrain, TrainEditMode::kSimplified, at, panel);
      break;
    case kEndOfComItem:
      EditTrain(console_, config_, kEndOfComTrain, TrainEditMode::kSimplified, at, panel);
      break;
    default: break;
  }
  return false;
}

void ToneStandardArea::StandardCall(Point at, Window& panel) {
  ShowStandardCall(panel);
  std::uint8_t& preset = config_.programmingMode.standardCallPreset;
  OptionMenu relayList(console_);
  relayList.Init(
      at.X + 2, at.Y + 2, Texts({"Avec relais", "Sans relais"}),
      [&](int relayItem) {
        // Stored before the pattern list opens because ApplyStandardCallPattern reads the relay
        // choice from the preset. Units keeps the pattern digit, so changing from no relay to
        // relay turns 2 into kRelayFirst + 2.
        preset = static_cast<std::uint8_t>((relayItem == 1 ? kRelayFirst : 0) + Units(preset));
        const Point relayAt = relayList.ItemPosition();
        bool chosen = false;
        OptionMenu patternList(console_);
        patternList.Init(
            relayAt.X + 2, relayAt.Y + 2,
            Texts({"Sans Signature", "Appel + Signature", "Signature + Appel"}),
            [&](int pattern) {
              // The item number is used as the StandardCallPattern value itself, so the list texts
              // must stay in the order of that enumeration.
              ApplyStandardCallPattern(static_cast<std::uint8_t>(pattern),
                                       patternList.ItemPosition(), panel);
              chosen = true;
              return true;
            },
            MakeHelpAction(console_, help::kStandardCallPatternList),
            console_.palette().menuColours);
        // False when the pattern list was left without a choice, which tells the relay list that
        // its own item led to nothing.
        return chosen;
      },
      MakeHelpAction(console_, help::kRelayChoiceList), console_.palette().menuColours);
}

void ToneStandardArea::ApplyStandardCallPattern(std::uint8_t pattern, Point at, Window& panel) {
  const auto [x, y] = at;
  const bool relay = config_.programmingMode.standardCallPreset >= kRelayFirst;
  const InterSequenceItems items = InterSequenceItemTexts(config_.trains);

  // Esc keeps the relay inter-sequence train 1 has now, if it begins with
  // the relay sequence; otherwise there is none to keep.
  std::uint8_t relayInter = RelayInterSequence(Train(config_, kStandardCallTrain));
  if (relay) {
    const QuestionWindow question(console_, x - 5, x + 36, y + 2,
                                  "Modification de l'interséquence du relais"_cp);
    ChooseInterSequence(console_, x - 5, y + 4, false, relayInter, items);
  }
  // The preset is set with the trains, so that the display shows the
  // pattern at once.
  const auto write = [&](std::uint8_t inter) {
    px3::ApplyStandardCallPattern(config_, static_cast<StandardCallPattern>(pattern), relay,
                                  relayInter, inter);
  };
  write(0);
  if (pattern == kCallThenSignature || pattern == kSignatureThenCall) {
    ShowStandardCall(panel);
    const QuestionWindow question(console_, x - 5, x + 26, y + 2,
                                  "Modification de l'interséquence"_cp);
    std::uint8_t inter = 0;
    ChooseInterSequence(console_, x - 5, y + 4, true, inter, items);
    write(inter);
  }
  ShowStandardCall(panel);
}

void ToneStandardArea::ShowStandardCall(Window& panel) {
  panel.SetTitle("Appel standard");
  panel.MakeCurrent();
  console_.GoToXY(1, 1);
  // The panel is not cleared as a whole: rows are cleared as they are written and
  // ClearRemainingRows takes the rest, so a shorter display leaves nothing of a longer one.
  console_.ClearLine();
  if (Units(config_.programmingMode.standardCallPreset) == 0) {
    console_.Write("          programmation non simplifiée  "_cp);
    console_.WriteLine();
  } else {
    const auto entries = [&](std::string_view heading, int train) {
      console_.Write(heading);
      console_.WriteLine();
      WriteTrainEntries(console_, config_.toneSequences, config_.trains, Train(config_, train));
      console_.ClearLine();
    };
    entries("       APPEL STANDARD  ", kStandardCallTrain);
    console_.WriteLine();
    console_.ClearLine();
    entries("       DECODAGE STANDARD  ", kStandardDecodingTrain);
  }
  ClearRemainingRows(console_);
}

void ToneStandardArea::Telephone(Point at, Window& panel) {
  ShowTelephone(panel);
  OptionMenu list(console_);
  list.Init(
      at.X + 2, at.Y + 2, Texts({"IT4 VORNE", "Autre"}),
      [&](int item) {
        if (item == 1) {
          ApplyTelephonePattern(config_);
        } else {
          const auto [x, y] = list.ItemPosition();
          HintLine hint(console_);
          hint.Init("Appuyez sur une touche");
          Window notice(console_);
          notice.Init(x - 3, y + 2, x + 38, y + 5,
                      {.saveUnder = true, .framed = true, .doubleLine = true}, kWindowBackground,
                      kWindowForeground);
          const std::array<std::string_view, 4> lines = {
              "Revenez  à  la  programmation  avancée"_cp,
              "pour programmer les trains de séquence"_cp, "décodage téléphone, appel téléphone"_cp,
              "et ack interface téléphone."_cp};
          for (int row = 1; row <= 4; ++row) {
            console_.GoToXY(1, row);
            console_.Write(lines[static_cast<std::size_t>(row - 1)]);
          }
          WaitForKeyPress(console_);
        }
        ShowTelephone(panel);
        return true;
      },
      MakeHelpAction(console_, help::kTelephonePatternList), console_.palette().menuColours);
}

void ToneStandardArea::ShowTelephone(Window& panel) {
  panel.SetTitle("Appel téléphone"_cp);
  panel.MakeCurrent();
  console_.GoToXY(1, 1);
  console_.ClearLine();
  console_.Write(config_.programmingMode.telephonePreset
                     ? "           programmation  IT4 VORNE  "
                     : "       programmation non simplifiée  "_cp);
  console_.WriteLine();
  ClearRemainingRows(console_);
}

}  // namespace px3
