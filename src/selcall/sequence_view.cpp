/*
 * Writes a sequence's text into the current window. The overloads that take a sequence or a number
 * first build its SequenceText, then hand it to the first one, which does the writing.
 */
#include "selcall/sequence_view.h"

namespace px3 {
namespace {

constexpr std::uint8_t kTextForeground = 0;
constexpr std::uint8_t kTextBackground = 15;

}  // namespace

void ShowSequence(Console& console, const SequenceText& text, bool newLineAfter) {
  console.Write(text.header);
  for (std::size_t t = 0; t < text.tones.size(); ++t) {
    // Special sequences come with an empty variable list, so their tones are written in the
    // colours the window has now.
    if (t >= text.variable.size()) {
      console.Write(text.tones[t]);
      continue;
    }
    const ToneColours& colours = text.variable[t] ? console.palette().variableToneColours
                                                  : console.palette().fixedToneColours;
    console.SetForeground(colours.foreground);
    console.SetBackground(colours.background);
    console.Write(text.tones[t]);
    // The text colours come back after each coloured tone, otherwise the blanks and the durations
    // line would take on the last tone's colours.
    console.SetForeground(kTextForeground);
    console.SetBackground(kTextBackground);
  }
  console.Write(text.blanks);
  console.WriteLine();
  console.Write(text.durations);
  console.ClearToEndOfRow();
  if (newLineAfter) console.WriteLine();
}

void ShowSequence(Console& console, const ToneSequence& sequence, bool newLineAfter) {
  ShowSequence(console, TextOf(sequence), newLineAfter);
}

void ShowSequence(Console& console, const VariableToneSequence& sequence, bool newLineAfter) {
  ShowSequence(console, TextOf(sequence), newLineAfter);
}

void ShowSequenceNumber(Console& console, const ToneSequences& all, int number,
                        bool newLineAfter) {
  if (const auto text = SequenceTextOf(all, number)) ShowSequence(console, *text, newLineAfter);
}

}  // namespace px3
