/*
 * Turns a decoded RadioConfig into an ordered list of titled sections of UTF-8 lines.
 * ConfigurationText drives the work: it pushes the set's section, the channels, functionalities,
 * display and selective call options, then hands the same vector to AddSequences and AddTrains,
 * which append to it. The panel line builders give CP437 text, so their lines pass through
 * PanelText before they are stored. The order of the pushes is the order of the sections.
 */
#include "cli/config_text.h"

#include "config/yes_no_text.h"
#include "platform/text/cp437.h"
#include "config/channel_texts.h"
#include "config/display_symbols.h"
#include "config/functionality_texts.h"
#include "config/radio_type.h"
#include "config/abbreviated_numbers.h"
#include "config/selcall_option_texts.h"
#include "config/sequence_ops.h"
#include "config/sequence_texts.h"
#include "config/train_texts.h"

namespace px3::cli {
namespace {

// A screen's line in UTF-8, without the blanks that pad it to its panel.
std::string PanelText(std::string_view cp437) {
  // Trims at the end only, so a line that starts with blanks keeps its indentation.
  return px3::TrimmedUtf8(Cp437Text(cp437), Trim::kTrailing);
}

std::vector<std::string> Utf8Lines(const std::vector<std::string>& cp437) {
  std::vector<std::string> lines;
  for (const std::string& line : cp437) lines.push_back(PanelText(line));
  return lines;
}

// One loop covers two arrays, because sequence numbers run on from the regular sequences to the
// special ones.
void AddSequences(const RadioConfig& config, std::vector<ConfigSection>& sections) {
  for (int n = 1; n <= kRegularSequenceCount + kSpecialSequenceCount; ++n) {
    std::vector<std::string> lines;
    // A number without a text still gets its section, only without tone lines; a regular sequence
    // then still shows its variable tones line.
    if (const auto text = SequenceTextOf(config.toneSequences, n)) lines = Utf8Lines(text->Lines());
    std::string title = "Séquence ";
    if (n <= kRegularSequenceCount) {
      const VariableToneSequence& s = config.toneSequences.sequences[n - 1];
      lines.push_back(PanelText(VariableTonesLine(n, s)));
      title += PanelText(s.name);
    } else {
      // The special array starts again at index 0, so number 9 must be the first special sequence:
      // 9 - 9 = 0, 10 - 9 = 1. This holds while kRegularSequenceCount is 8, and the two must
      // change together.
      title += PanelText(config.toneSequences.specialSequences[n - 9].name);
    }
    sections.push_back({title, lines});
  }
}

void AddTrains(const RadioConfig& config, std::vector<ConfigSection>& sections) {
  for (int t = 1; t <= kTrainCount; ++t) {
    std::vector<std::string> lines = Utf8Lines(
        TrainEntryLines(config.toneSequences, config.trains, config.trains.sequenceTrains[t - 1]));
    // A train with no entries says so, which keeps its section from being blank.
    if (lines.empty()) lines.push_back("aucune séquence");
    sections.push_back({"Suite de séquences " + PanelText(TrainTitle(t)), lines});
  }
  sections.push_back({"Interséquences", Utf8Lines(InterSequenceLines(config.trains))});
  sections.push_back({"Temporisations", Utf8Lines(TempoLines(config.trains))});
  // The sequences by name: their tones are in their own sections, so a
  // change of tones shows once.
  const auto named = [&](std::string_view label, std::uint8_t number) {
    // A null result has two wordings: kEmptyEntry means that no sequence was chosen, any other
    // number names one that the lookup does not find.
    const ToneSequence* s = SequenceByNumber(config.toneSequences, number);
    return std::string(label) +
           (s != nullptr ? PanelText(s->name)
                         : number == kEmptyEntry ? "aucune séquence" : "séquence inconnue");
  };
  sections.push_back({"Retour d'appel",
                      {named("Séquence à l'émission : ", config.trains.callBackEmitSequence),
                       named("Séquence à la réception : ", config.trains.callBackReceiveSequence)}});
}

}  // namespace

std::vector<ConfigSection> ConfigurationText(const RadioConfig& config) {
  std::vector<ConfigSection> sections;
  const auto typeLines = TypeAndCodeLines(config.typeAndCode);
  sections.push_back({"Divers", Utf8Lines({typeLines.begin(), typeLines.end()})});
  for (int n = 1; n <= kChannelCount; ++n) {
    const ChannelRecord& c = config.channelPlan.channels[n - 1];
    // The label keeps its blank before the value, as on the screen.
    std::vector<std::string> lines{"Présence du canal : " + PanelText(YesNoText(c.present))};
    // An absent channel shows its presence line alone, so values left in its record do not appear
    // as content.
    if (c.present) {
      const auto channel = Utf8Lines(ChannelLines(c, n));
      // Starting at begin() + 1 needs ChannelLines to return at least its title line. The
      // section's own title already gives the channel number.
      lines.insert(lines.end(), channel.begin() + 1, channel.end());  // without its title
    }
    sections.push_back({"Canal " + std::to_string(n), lines});
  }
  sections.push_back({"Fonctionnalités", Utf8Lines(FunctionalitiesLines(config.functionalities))});
  sections.push_back({"Scanning", Utf8Lines(ScanningLines(config.functionalities))});
  sections.push_back({"Secrets", Utf8Lines(CallControlLines(config.functionalities))});
  const DisplayConfig& d = config.display;
  // Each label is joined to CP437 layout text and decoded with it. The accented label therefore
  // goes through _cp first, while the other is plain ASCII and reads the same in both encodings.
  sections.push_back({"Affichage",
                      {PanelText("Affichage standard : " + LayoutText(d, d.standardDisplay, kDisplayCells)),
                       PanelText(std::string("Affichage mode téléphone : "_cp) +
                                   LayoutText(d, d.telephoneDisplay, kDisplayCells))}});
  const SelectiveCallOptions& o = config.selcall;
  sections.push_back({"Appel sélectif", {PanelText(PresenceLine(o))}});
  sections.push_back({"Appel sélectif : fonctionnalités", Utf8Lines(SelectiveCallOptionLines(o))});
  sections.push_back({"Appel sélectif : flottes", Utf8Lines(FleetLines(o))});
  sections.push_back({"Appel sélectif : mise en mémoire", Utf8Lines(CallMemoryLines(o))});
  std::vector<std::string> numbers;
  // Every slot gives a line, numbered from 1 while the array counts from 0.
  for (int n = 1; n <= kAbbreviatedNumberCount; ++n)
    numbers.push_back(PanelText(AbbreviatedNumberLine(n, o.abbreviatedNumbers[n - 1])));
  sections.push_back({"Appel sélectif : numéros abrégés", numbers});
  AddSequences(config, sections);
  AddTrains(config, sections);
  return sections;
}

}  // namespace px3::cli
