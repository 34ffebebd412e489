#include "selcall/sequence_view.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "selcall/sequence_ops.h"
#include "tui/texts.h"

namespace px3 {
namespace {

constexpr std::uint8_t kTextForeground = 0;
constexpr std::uint8_t kTextBackground = 15;

int ShownTones(const ToneSequence& sequence) {
  return std::min({static_cast<int>(sequence.toneCount), static_cast<int>(sequence.tones.size()),
                   kToneCount});
}

void WriteHeader(Console& console, const ToneSequence& sequence) {
  console.Write(sequence.name);
  console.Write(StandardText(sequence.standard));
}

void WriteBlankPositionsAndBreak(Console& console, int shown) {
  for (int t = shown; t < kToneCount; ++t) console.Write("     ");
  console.WriteLine();
}

void WriteDurations(Console& console, const ToneSequence& sequence, std::string_view label,
                    bool newLineAfter) {
  console.Write(label);
  console.ClearToEndOfRow();
  for (int t = 0; t < ShownTones(sequence); ++t) {
    console.Write(' ');
    console.Write(RightAligned(sequence.durations[t] * 10, 4));
  }
  if (newLineAfter) console.WriteLine();
}

void WriteTone(Console& console, char tone) {
  console.Write("  ");
  console.Write(tone);
  console.Write("  ");
}

}  // namespace

void ShowSequence(Console& console, const ToneSequence& sequence, bool newLineAfter) {
  WriteHeader(console, sequence);
  const int shown = ShownTones(sequence);
  for (int t = 0; t < shown; ++t) WriteTone(console, sequence.tones[t]);
  WriteBlankPositionsAndBreak(console, shown);
  WriteDurations(console, sequence, "durées (en ms)  :"_cp, newLineAfter);
}

void ShowSequence(Console& console, const VariableToneSequence& sequence, bool newLineAfter) {
  WriteHeader(console, sequence);
  const int shown = ShownTones(sequence);
  for (int t = 0; t < shown; ++t) {
    const ToneColours& colours = sequence.variableTones[t] ? console.palette().variableToneColours
                                                           : console.palette().fixedToneColours;
    console.SetForeground(colours.foreground);
    console.SetBackground(colours.background);
    WriteTone(console, sequence.tones[t]);
    console.SetForeground(kTextForeground);
    console.SetBackground(kTextBackground);
  }
  WriteBlankPositionsAndBreak(console, shown);
  WriteDurations(console, sequence, "durées (en ms) : "_cp, newLineAfter);
}

void ShowSequenceNumber(Console& console, const ToneSequences& all, int number,
                        bool newLineAfter) {
  if (number >= 1 && number <= kRegularSequenceCount) {
    ShowSequence(console, all.sequences[number - 1], newLineAfter);
  } else if (const ToneSequence* special = SequenceByNumber(all, number)) {
    ShowSequence(console, *special, newLineAfter);
  }
}

void ShowName(Console& console, const ToneSequence& sequence) {
  console.Write("   ");
  console.Write(sequence.name);
  console.Write("   +   ");
  console.WriteLine();
  console.ClearLine();
}

}  // namespace px3
