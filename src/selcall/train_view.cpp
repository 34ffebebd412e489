#include "selcall/train_view.h"

#include <array>

#include "platform/cp437.h"
#include "radio/panel_lines.h"
#include "selcall/sequence_ops.h"
#include "selcall/sequence_view.h"
#include "tui/texts.h"

namespace px3 {
namespace {

constexpr int kInterColumn = 22;
constexpr int kInterSequenceCount = 5;
constexpr std::size_t kItemNumberLength = 3;  // "n°1" in code page 437

// Names of what an entry holds when it names no sequence.
constexpr std::string_view kEmptyEntryName = "vide      ";
constexpr std::string_view kUnknownSequenceName = "inconnue  ";

// A duration in 10 ms units as milliseconds in four characters.
std::string Milliseconds(std::uint8_t duration) { return RightAligned(duration * 10, 4); }

std::string InterText(const TrainSettings& trains, std::uint8_t inter) {
  if (inter == 0) return std::string("pas d'interséquence"_cp);
  if (inter <= kInterSequenceCount)
    return std::string("interséquence de "_cp) + Milliseconds(trains.interSequenceDurations[inter - 1]) +
           " ms";
  // Only a loaded image holds these: there is no duration to show.
  return std::string("interséquence n°"_cp) + std::to_string(inter) + " inconnue";
}

void WriteEntryName(Console& console, const ToneSequences& sequences, std::uint8_t number) {
  if (const ToneSequence* sequence = SequenceByNumber(sequences, number)) {
    ShowName(console, *sequence);
    return;
  }
  ToneSequence unnamed;
  unnamed.name = number == kEmptyEntry ? kEmptyEntryName : kUnknownSequenceName;
  ShowName(console, unnamed);
}

void WriteMissingSequence(Console& console, std::uint8_t number) {
  console.Write(number == kEmptyEntry ? "aucune séquence"_cp : "séquence inconnue"_cp);
  console.WriteLine();
  console.ClearLine();
}

}  // namespace

InterSequenceItems InterSequenceItemTexts(const TrainSettings& trains) {
  InterSequenceItems items = PlainInterSequenceItems();
  for (int k = 0; k < kInterSequenceCount; ++k)
    items[k] = items[k].substr(0, kItemNumberLength) + " " +
               std::to_string(trains.interSequenceDurations[k]) + "0 ms";
  return items;
}

int ShownEntries(const SequenceTrain& train) {
  int last = 0;
  for (int e = 1; e <= kTrainEntries; ++e)
    if (train.sequence[e - 1] != kEmptyEntry) last = e;
  return last;
}

void WriteTrainEntries(Console& console, const ToneSequences& sequences,
                       const TrainSettings& trains, const SequenceTrain& train) {
  for (int e = 0; e < ShownEntries(train); ++e) {
    console.ClearLine();
    WriteEntryName(console, sequences, train.sequence[e]);
    console.GoToXY(kInterColumn, console.WhereY() - 1);
    console.Write(InterText(trains, train.inter[e]));
    console.ClearToEndOfRow();
    console.WriteLine();
    console.ClearLine();
    console.WriteLine();
  }
}

void ClearRemainingRows(Console& console) {
  const int rows = console.region().height();
  for (int row = console.WhereY(); row <= rows; ++row) {
    console.GoToXY(1, row);
    console.ClearLine();
  }
}

void ShowTrain(Console& console, Window& panel, const RadioConfig& config, int train) {
  panel.SetTitle(TrainTitle(train));
  panel.MakeCurrent();
  console.GoToXY(1, 1);
  WriteTrainEntries(console, config.toneSequences, config.trains,
                    config.trains.sequenceTrains[static_cast<std::size_t>(train - 1)]);
  ClearRemainingRows(console);
}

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

std::vector<std::string> TempoLines(const TrainSettings& trains) {
  std::vector<std::string> lines = {
      std::string("Tempo. entre la réception d'un appel et"_cp),
      "  l'envoi du retour d'appel       : " + Milliseconds(trains.callBackTempo) + " ms",
      std::string("Tempo. entre envoi état et renvoi vers"_cp),
      std::string("  interface téléphonique          : "_cp) + RightAligned(trains.stateToInterfaceTempo, 4) + "  s"};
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

void ShowCallBackSequences(Console& console, Window& panel, const RadioConfig& config) {
  panel.MakeCurrent();
  console.ClearRegion();
  const auto show = [&](std::string_view label, std::uint8_t number, bool newLineAfter) {
    console.Write(label);
    console.WriteLine();
    if (SequenceByNumber(config.toneSequences, number) != nullptr) {
      ShowSequenceNumber(console, config.toneSequences, number, newLineAfter);
    } else {
      WriteMissingSequence(console, number);
      if (newLineAfter) console.WriteLine();
    }
  };
  show("Séquence à l'émission :"_cp, config.trains.callBackEmitSequence, true);
  show("Séquence à la réception :"_cp, config.trains.callBackReceiveSequence, false);
}

}  // namespace px3
