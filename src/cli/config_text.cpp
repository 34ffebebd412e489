#include "cli/config_text.h"

#include <functional>

#include "dialogs/yes_no_dialogs.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/terminal.h"
#include "radio/channel_texts.h"
#include "radio/display_symbols.h"
#include "radio/functionality_texts.h"
#include "radio/radio_type.h"
#include "selcall/abbreviated_numbers.h"
#include "selcall/selcall_option_texts.h"
#include "selcall/sequence_view.h"
#include "selcall/train_view.h"
#include "tui/console.h"
#include "tui/window.h"

namespace px3::cli {
namespace {

// The sequences and trains are written to a console by the screens; these
// let them write to one that no terminal shows, whose cells are then read.
class UnseenTerminal : public Terminal {
 public:
  void Present(const ScreenGrid&, const CursorState&) override {}
  bool KeyWaiting() override { return false; }
  std::uint8_t TakeKey() override { return 0; }
  bool IsMonochrome() const override { return false; }
  bool HasSpeaker() const override { return false; }
  void Sound(int) override {}
  void NoSound() override {}
  void Bell() override {}
};

class StillClock : public Clock {
 public:
  Ms Now() override { return 0; }
  bool WaitUntil(Ms, const std::function<bool()>& ready) override { return ready(); }
  void Notify() override {}
};

std::string TrimmedUtf8(std::string_view cp437) {
  std::string text = Cp437ToUtf8(cp437);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> Utf8Lines(const std::vector<std::string>& cp437) {
  std::vector<std::string> lines;
  for (const std::string& line : cp437) lines.push_back(TrimmedUtf8(line));
  return lines;
}

// Runs `draw` in a panel of the unseen console and gives back the panel's
// rows, without the blank ones at the end.
std::vector<std::string> Drawn(const std::function<void(Console&, Window&)>& draw) {
  UnseenTerminal terminal;
  StillClock clock;
  Console console(terminal, clock);
  Window panel(console);
  constexpr Rect kArea{2, 2, 79, 24};
  panel.Init(kArea.x1, kArea.y1, kArea.x2, kArea.y2, false, false, false, false, 15, 0);
  panel.MakeCurrent();
  draw(console, panel);
  std::vector<std::string> rows;
  for (int y = kArea.y1; y <= kArea.y2; ++y) {
    std::string row;
    for (int x = kArea.x1; x <= kArea.x2; ++x) row += static_cast<char>(console.CellAt(x, y).ch);
    rows.push_back(TrimmedUtf8(row));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string FlagPositions(const VariableToneSequence& s) {
  std::string text;
  for (int t = 0; t < std::min<int>(s.toneCount, kToneCount); ++t)
    if (s.variableTones[t]) text += (text.empty() ? "" : " ") + std::to_string(t + 1);
  return text.empty() ? "aucun" : text;
}

void AddSequences(const RadioConfig& config, std::vector<ConfigSection>& sections) {
  for (int n = 1; n <= kRegularSequenceCount + kSpecialSequenceCount; ++n) {
    std::vector<std::string> lines = Drawn([&](Console& console, Window&) {
      ShowSequenceNumber(console, config.toneSequences, n, false);
    });
    std::string title = "Séquence ";
    if (n <= kRegularSequenceCount) {
      const VariableToneSequence& s = config.toneSequences.sequences[n - 1];
      lines.push_back(std::string(n == kIdentitySequence ? "tons affichés à la mise sous tension : "
                                                         : "tons variables : ") +
                      FlagPositions(s));
      title += TrimmedUtf8(s.name);
    } else {
      title += TrimmedUtf8(config.toneSequences.specialSequences[n - 9].name);
    }
    sections.push_back({title, lines});
  }
}

void AddTrains(const RadioConfig& config, std::vector<ConfigSection>& sections) {
  for (int t = 1; t <= kTrainCount; ++t) {
    std::vector<std::string> lines = Drawn([&](Console& console, Window&) {
      WriteTrainEntries(console, config.toneSequences, config.trains,
                        config.trains.sequenceTrains[t - 1]);
    });
    std::erase(lines, std::string{});
    if (lines.empty()) lines.push_back("aucune séquence");
    sections.push_back({"Suite de séquences " + TrimmedUtf8(TrainTitle(t)), lines});
  }
  sections.push_back({"Interséquences", Utf8Lines(InterSequenceLines(config.trains))});
  sections.push_back({"Temporisations", Utf8Lines(TempoLines(config.trains))});
  sections.push_back({"Retour d'appel", Drawn([&](Console& console, Window& panel) {
                        ShowCallBackSequences(console, panel, config);
                      })});
}

}  // namespace

std::vector<ConfigSection> ConfigurationText(const RadioConfig& config) {
  std::vector<ConfigSection> sections;
  const auto typeLines = TypeAndCodeLines(config.typeAndCode);
  sections.push_back({"Divers", Utf8Lines({typeLines.begin(), typeLines.end()})});
  for (int n = 1; n <= kChannelCount; ++n) {
    const ChannelRecord& c = config.channelPlan.channels[n - 1];
    // The label keeps its blank before the value, as on the screen.
    std::vector<std::string> lines{"Présence du canal : " + TrimmedUtf8(YesNoText(c.present))};
    if (c.present) {
      const auto channel = Utf8Lines(ChannelLines(c, n));
      lines.insert(lines.end(), channel.begin() + 1, channel.end());  // without its title
    }
    sections.push_back({"Canal " + std::to_string(n), lines});
  }
  sections.push_back({"Fonctionnalités", Utf8Lines(FunctionalitiesLines(config.functionalities))});
  sections.push_back({"Scanning", Utf8Lines(ScanningLines(config.functionalities))});
  sections.push_back({"Secrets", Utf8Lines(CallControlLines(config.functionalities))});
  const DisplayConfig& d = config.display;
  sections.push_back({"Affichage",
                      {TrimmedUtf8("Affichage standard : " + LayoutText(d, d.standardDisplay, kDisplayCells)),
                       TrimmedUtf8(std::string("Affichage mode téléphone : "_cp) +
                                   LayoutText(d, d.telephoneDisplay, kDisplayCells))}});
  const SelectiveCallOptions& o = config.selcall;
  sections.push_back({"Appel sélectif", {TrimmedUtf8(PresenceLine(o))}});
  sections.push_back({"Appel sélectif : fonctionnalités", Utf8Lines(SelectiveCallOptionLines(o))});
  sections.push_back({"Appel sélectif : flottes", Utf8Lines(FleetLines(o))});
  sections.push_back({"Appel sélectif : mise en mémoire", Utf8Lines(CallMemoryLines(o))});
  std::vector<std::string> numbers;
  for (int n = 1; n <= kAbbreviatedNumberCount; ++n)
    numbers.push_back(TrimmedUtf8(AbbreviatedNumberLine(n, o.abbreviatedNumbers[n - 1])));
  sections.push_back({"Appel sélectif : numéros abrégés", numbers});
  AddSequences(config, sections);
  AddTrains(config, sections);
  return sections;
}

}  // namespace px3::cli
