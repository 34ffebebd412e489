/*
 * Turns trains, inter-sequence durations, tempos and call-back sequences into panel lines.
 * Sequence numbers are resolved through SequenceByNumber, and a number that names nothing yields a
 * replacement text instead of an error, so a loaded configuration with odd values can still be
 * displayed. CallBackTexts returns the pieces, and CallBackLines flattens them into whole lines.
 */
#include "config/train_texts.h"

#include "platform/text/cp437.h"
#include "config/sequence_ops.h"
#include "config/texts.h"

namespace px3 {
namespace {

// Counted from 1, so the text before it is 21 characters long.
constexpr std::size_t kInterColumn = 22;
constexpr int kInterSequenceCount = 5;

// Names of what an entry holds when it names no sequence.
constexpr std::string_view kEmptyEntryName = "vide      ";
// Both replacement names are ten characters long, so an entry without a sequence takes 3 + 10 + 7
// = 20 characters, short of the inter-sequence column.
constexpr std::string_view kUnknownSequenceName = "inconnue  ";

// A duration in 10 ms units as milliseconds in four characters.
std::string Milliseconds(std::uint8_t duration) { return RightAligned(duration * 10, 4); }

// Inter-sequences count from 1 and their durations from index 0, so 0 must be handled before the
// subtraction: inter 2 reads interSequenceDurations[1].
std::string InterText(const TrainSettings& trains, std::uint8_t inter) {
  if (inter == 0) return std::string("pas d'interséquence"_cp);
  if (inter <= kInterSequenceCount)
    return std::string("interséquence de "_cp) + Milliseconds(trains.interSequenceDurations[inter - 1]) +
           " ms";
  // Only a loaded image holds these: there is no duration to show.
  return std::string("interséquence n°"_cp) + std::to_string(inter) + " inconnue";
}

std::string EntryName(const ToneSequences& sequences, std::uint8_t number) {
  if (const ToneSequence* sequence = SequenceByNumber(sequences, number)) return sequence->name;
  return std::string(number == kEmptyEntry ? kEmptyEntryName : kUnknownSequenceName);
}

// Fills exactly one of the two results: sequence when the number names one, otherwise missing.
// CallBackLines relies on this to choose what to print.
CallBackText CallBackOf(const ToneSequences& sequences, std::string_view label,
                        std::uint8_t number) {
  CallBackText text{std::string(label), std::nullopt, {}};
  if (SequenceByNumber(sequences, number) != nullptr) {
    text.sequence = SequenceTextOf(sequences, number);
  } else {
    text.missing = number == kEmptyEntry ? "aucune séquence"_cp : "séquence inconnue"_cp;
  }
  return text;
}

}  // namespace

// Scans the whole train rather than stopping at the first gap or trusting count: with only entries
// 1 and 3 used, the result is 3 and entry 2 is shown as empty.
int ShownEntries(const SequenceTrain& train) {
  int last = 0;
  for (int e = 1; e <= kTrainEntries; ++e)
    if (train.sequence[e - 1] != kEmptyEntry) last = e;
  return last;
}

std::vector<std::string> TrainEntryLines(const ToneSequences& sequences,
                                         const TrainSettings& trains, const SequenceTrain& train) {
  std::vector<std::string> lines;
  for (int e = 0; e < ShownEntries(train); ++e) {
    std::string line = "   " + EntryName(sequences, train.sequence[e]) + "   +   ";
    // Brings the line to exactly 21 characters. A ten-character name gives 20 and gains one blank;
    // a line that is too long is cut, so the inter-sequence text still starts in its column.
    line.resize(kInterColumn - 1, ' ');
    lines.push_back(line + InterText(trains, train.inter[e]));
  }
  return lines;
}

// Only the first four durations get a line. SetCallBackTempo makes the fifth equal to the
// call-back tempo, which TempoLines shows.
std::vector<std::string> InterSequenceLines(const TrainSettings& trains) {
  std::vector<std::string> lines;
  const std::string label("Durée de l'interséquence n°"_cp);
  for (int k = 1; k <= 3; ++k)
    lines.push_back(label + std::to_string(k) + " : " +
                    Milliseconds(trains.interSequenceDurations[k - 1]) + " ms");
  // The last line writes its duration without padding.
  lines.push_back(label + "4 : " + std::to_string(trains.interSequenceDurations[3] * 10) + " ms");
  return lines;
}

// The units differ: callBackTempo and relayCheckDelay are held in 10 ms steps and are multiplied
// for display, while stateToInterfaceTempo is printed as it is, in seconds.
std::vector<std::string> TempoLines(const TrainSettings& trains) {
  std::vector<std::string> lines = {
      std::string("Tempo. entre la réception d'un appel et"_cp),
      "  l'envoi du retour d'appel       : " + Milliseconds(trains.callBackTempo) + " ms",
      std::string("Tempo. entre envoi état et renvoi vers"_cp),
      std::string("  interface téléphonique          : "_cp) + RightAligned(trains.stateToInterfaceTempo, 4) + "  s"};
  // A delay of 0 means that no check is made. Either branch adds two lines, so the result has six
  // in both cases.
  if (trains.relayCheckDelay != 0) {
    lines.emplace_back("Attente avant vérification par le poste"_cp);
    lines.push_back(std::string("  du déclenchement relais         : "_cp) +
                    Milliseconds(trains.relayCheckDelay) + " ms");
  } else {
    lines.emplace_back("Pas de vérification par le poste"_cp);
    lines.emplace_back("  du déclenchement relais."_cp);
  }
  return lines;
}

// The emission text comes first and the reception text second; CallBackLines prints them in this
// order.
std::array<CallBackText, 2> CallBackTexts(const RadioConfig& config) {
  return {CallBackOf(config.toneSequences, "Séquence à l'émission :"_cp,
                     config.trains.callBackEmitSequence),
          CallBackOf(config.toneSequences, "Séquence à la réception :"_cp,
                     config.trains.callBackReceiveSequence)};
}

std::vector<std::string> CallBackLines(const RadioConfig& config) {
  std::vector<std::string> lines;
  for (const CallBackText& text : CallBackTexts(config)) {
    lines.push_back(text.label);
    if (text.sequence) {
      const auto sequence = text.sequence->Lines();
      lines.insert(lines.end(), sequence.begin(), sequence.end());
    } else {
      // The empty string stands in for the durations line, so a missing sequence still takes two
      // lines and the next label keeps its row.
      lines.insert(lines.end(), {text.missing, std::string{}});
    }
  }
  return lines;
}

}  // namespace px3
