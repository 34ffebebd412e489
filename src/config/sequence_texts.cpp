/*
 * Builds the two display lines of a tone sequence as separate pieces. Both TextOf overloads go
 * through TextWithLabel, which fills everything except the variable flags; the overload for
 * regular sequences adds those afterwards. SequenceTextOf picks the overload from the sequence
 * number, and Lines joins the pieces for callers that want whole lines.
 */
#include "config/sequence_texts.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "config/sequence_ops.h"
#include "config/texts.h"

namespace px3 {
namespace {

int ShownTones(const ToneSequence& sequence) {
  // The count is capped by the stored tones and by kToneCount because the loops below use it to
  // index both tones and durations.
  return std::min({static_cast<int>(sequence.toneCount), static_cast<int>(sequence.tones.size()),
                   kToneCount});
}

SequenceText TextWithLabel(const ToneSequence& sequence, std::string_view durationLabel) {
  SequenceText text;
  text.header = sequence.name + std::string(StandardText(sequence.standard));
  const int shown = ShownTones(sequence);
  for (int t = 0; t < shown; ++t) text.tones.push_back(std::string("  ") + sequence.tones[t] + "  ");
  // Unused positions take the same five columns as a tone, so the line keeps its width: with
  // kToneCount at 5 and 3 tones shown, this is 2 * 5 = 10 blanks.
  text.blanks.assign(static_cast<std::size_t>(kToneCount - shown) * 5, ' ');
  text.durations = durationLabel;
  // Durations are held in 10 ms units: a stored 7 becomes 70, padded to four characters after the
  // separating space.
  for (int t = 0; t < shown; ++t) text.durations += " " + RightAligned(sequence.durations[t] * 10, 4);
  return text;
}

}  // namespace

std::vector<std::string> SequenceText::Lines() const {
  std::string toneLine = header;
  for (const std::string& tone : tones) toneLine += tone;
  return {toneLine + blanks, durations};
}

SequenceText TextOf(const ToneSequence& sequence) {
  return TextWithLabel(sequence, "durées (en ms)  :"_cp);
}

SequenceText TextOf(const VariableToneSequence& sequence) {
  SequenceText text = TextWithLabel(sequence, "durées (en ms) : "_cp);
  for (std::size_t t = 0; t < text.tones.size(); ++t) text.variable.push_back(sequence.variableTones[t]);
  return text;
}

std::optional<SequenceText> SequenceTextOf(const ToneSequences& all, int number) {
  // The regular range is tested first because SequenceByNumber returns the base type, which would
  // select the overload that leaves the flags empty.
  if (number >= 1 && number <= kRegularSequenceCount) return TextOf(all.sequences[number - 1]);
  if (const ToneSequence* special = SequenceByNumber(all, number)) return TextOf(*special);
  return std::nullopt;
}

std::string VariableTonesLine(int number, const VariableToneSequence& sequence) {
  std::string positions;
  // Flags beyond toneCount are ignored even when set.
  for (int t = 0; t < std::min<int>(sequence.toneCount, kToneCount); ++t)
    if (sequence.variableTones[t])
      positions += (positions.empty() ? "" : " ") + std::to_string(t + 1);
  return std::string(number == kIdentitySequence ? "tons affichés à la mise sous tension : "_cp
                                                 : "tons variables : ") +
         (positions.empty() ? "aucun" : positions);
}

}  // namespace px3
