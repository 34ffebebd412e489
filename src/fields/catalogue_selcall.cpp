// "Appel Sélectif": presence, options, fleets, transfer, the sequences, the
// inter-sequences, trains, tempos and call-back sequences, memorisation and
// the abbreviated numbers.
#include <algorithm>

#include "fields/catalogue_parts.h"
#include "fields/field_kinds.h"
#include "fields/sequence_names.h"
#include "image/codec_functionalities.h"
#include "image/codec_selcall_options.h"
#include "image/codec_sequences.h"
#include "image/codec_trains.h"
#include "platform/text/cp437.h"
#include "config/abbreviated_numbers.h"
#include "config/selcall_option_texts.h"
#include "config/selcall_options.h"
#include "config/sequence_ops.h"
#include "config/train_ops.h"
#include "config/train_titles.h"

namespace px3::fields {
namespace {

// Builds the catalogue entries for selective calling: options, tone sequences, trains, timings,
// call memory and abbreviated numbers. Each entry joins a key, the image bits it reaches, a getter
// and a setter on the configuration. Getters give a readable value when an editor could have
// produced the stored state, and otherwise a raw one; setters check typed values more strictly
// than raw ones. Entries depend on each other through the configuration: fleets must be on before
// fleet tones are set, tones come before variable positions and trains, and variable tones before
// abbreviated digits. The order of the pushes follows these needs.
constexpr std::string_view kToneDigits = "0123456789ABCDE";
// Relay digits are limited to these ten, while call digits may be any tone of kToneDigits;
// DigitsField picks the set.
constexpr std::string_view kDecimalDigits = "0123456789";
// Shared by the setters of the tones and of the standard of the fleet sequence, which both refuse
// typed values while fleets are off.
constexpr std::string_view kNoFleets =
    "les flottes ne sont pas en service (option.flottes_dans_le_reseau = \"oui\" d'abord)";

using OptionFlag = bool SelectiveCallOptions::*;

// The bit number is turned into a mask of one bit, so it must be 0 to 7. The flag itself lives in
// the selective call options even when its byte also holds flags of the functionalities screens.
Field Option(const std::string& key, const std::string& label, std::size_t index, int bit,
             OptionFlag flag) {
  return YesNoField({key, label, Bits(index, static_cast<std::uint8_t>(1u << bit))},
                    [flag](RadioConfig& c) -> bool& { return c.selcall.*flag; });
}

using OptionByte = std::uint8_t SelectiveCallOptions::*;

Access<std::uint8_t> OptionByteOf(OptionByte field) {
  return [field](RadioConfig& c) -> std::uint8_t& { return c.selcall.*field; };
}

// Sequence numbers start at 1 and run through the regular sequences, then the special ones, which
// have a table of their own. Number 1 is at offset 0 of the first table and number
// kRegularSequenceCount + 1 at offset 0 of the second. A number of 0 would wrap around in the
// unsigned offset.
std::size_t SequenceRecord(int number) {
  return number <= kRegularSequenceCount
             ? kRegularSequencesIndex + static_cast<std::size_t>(number - 1) * kSequenceRecordSize
             : kSpecialSequencesIndex +
                   static_cast<std::size_t>(number - 1 - kRegularSequenceCount) * kSequenceRecordSize;
}

// The tone nibbles of a record: the low nibble of byte 0, bytes 1 and 2.
std::vector<ReachedBits> ToneBits(int number) {
  // The high nibble of byte 0 is left out because it holds the standard, which StandardField
  // reaches. With four bits a tone, the 4 + 16 bits make up five tones.
  const std::size_t record = SequenceRecord(number);
  return Joined({Bits(record, 0x0F), Bytes(record + 1, 2)});
}

// The bytes the display lengths that follow a sequence's variable tones live
// in (none for the sequences that give no length).
std::vector<ReachedBits> LengthBits(int number) {
  // An empty result also tells LayoutBits that the sequence has no bearing on the display, so a
  // new case here extends both.
  switch (number) {
    case kRelaySequence: return Bytes(0x01A);
    case kCallSequence: return Bytes(0x019);
    case kSubscriberSequence: return Bytes(0x01B);
    default: return {};
  }
}

// The display's start cells, which the screens rebuild when the length that
// follows a sequence's variable tones changes.
std::vector<ReachedBits> LayoutBits(int number) {
  // The five bytes cover the start cells of both layouts, since a changed length can move symbols
  // in either.
  return LengthBits(number).empty() ? std::vector<ReachedBits>{} : Bytes(0x013, 5);
}

// The flags follow byte 0, two more tone bytes and five duration bytes: 1 + 2 + 5 puts them at
// offset 8. The mask keeps five bits, one for each tone.
std::vector<ReachedBits> FlagBits(int number) { return Bits(SequenceRecord(number) + 8, 0x1F); }

// An empty text passes, which lets a sequence be emptied; a caller that needs a tone must check
// the size itself. Letters count only in upper case, so setters call Upper beforehand.
bool IsToneText(std::string_view text, bool fillerAllowed) {
  return std::all_of(text.begin(), text.end(), [&](char t) {
    return kToneDigits.find(t) != std::string_view::npos || (fillerAllowed && t == kNoTone);
  });
}

// Changes ASCII letters alone, whatever the locale, and leaves the bytes of UTF-8 characters as
// they are. It lets "3b" be typed for "3B", as the schemas allow.
std::string Upper(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

// A typed text is shorter than the stored one, which is padded with fillers to kToneCount. The
// getter strips the padding and the setter hands the short text to SetSequenceTones with the
// sequence number.
Field TonesField(int number) {
  const std::string key = "sequence." + SequenceKey(number) + ".tons";
  std::vector<ReachedBits> reaches = ToneBits(number);
  // A special sequence has no variable tones, so only its tone nibbles are reached. For a regular
  // one the flags and the display length hang on the tones that exist, so they are declared with
  // them.
  if (number <= kRegularSequenceCount)
    reaches = Joined({reaches, FlagBits(number), LengthBits(number)});
  Field f = MakeField(
      {key, "Séquence " + SequenceLabel(number) + " : tons", std::move(reaches)},
      "au plus 5 tons de 0 à E",
      [number](const RadioConfig& c) {
        const std::string tones = SequenceByNumber(c.toneSequences, number)->tones;
        // Only fillers at the end are dropped. Tones 1, 2, 3 followed by two fillers show as
        // "123", whereas a filler between two tones stays in the text and makes the value raw.
        std::string shown = tones;
        while (!shown.empty() && shown.back() == kNoTone) shown.pop_back();
        const FieldValue value = FieldValue::Text(shown);
        // The raw form gives the stored text whole, fillers included, so that setting it back
        // restores each tone at its own position.
        return tones.size() == kToneCount && IsToneText(shown, false) ? value
                                                                      : FieldValue::Text(tones).Raw();
      },
      [number](RadioConfig& c, const FieldValue& v) -> std::string {
        std::string text;
        if (auto problem = ExpectedText(v, text); !problem.empty()) return problem;
        // Must come before the check of the tones, which knows only upper case letters.
        text = Upper(text);
        if (text.size() > kToneCount) return "au plus 5 tons";
        if (!IsToneText(text, v.raw)) return "tons de 0 à 9 et de A à E attendus";
        // Emptying the fleet sequence stays possible without fleets, and a raw value from an image
        // passes too. The option that switches fleets on comes earlier in the catalogue, so
        // setting both in catalogue order works.
        if (number == kFleetSequence && !v.raw && !text.empty() && !c.selcall.fleetsInNetwork)
          return std::string(kNoFleets);
        // A raw text keeps its fillers where they stand.
        SetSequenceTones(c, number, text);
        return {};
      },
      SchemaOfPattern("^[0-9A-Ea-e]{0,5}$"));
  // Kept apart from the bits the field owns: the layout cells may change as a consequence of new
  // tones, but they belong to the layout fields.
  if (number <= kRegularSequenceCount) f.mayReach = LayoutBits(number);
  return f;
}

// The standard is the high nibble of the first byte of the record, hence raw values of 0 to 15,
// with the first name standing for 0. Only the fleet sequence needs more than the plain choice,
// and the rest of the function wraps its getter and setter.
Field StandardField(int number) {
  Choice choice{StandardListItems(), 0, 0, 15};
  Field f = ChoiceField({"sequence." + SequenceKey(number) + ".standard",
                      "Séquence " + SequenceLabel(number) + " : standard",
                      Bits(SequenceRecord(number), 0xF0)},
                     [number](RadioConfig& c) -> std::uint8_t& {
                       return SequenceByNumber(c.toneSequences, number)->standard;
                     },
                     choice);
  if (number != kFleetSequence) return f;
  // Without fleets a save writes 0xFF over the byte of the standard; an
  // image read without fleets may hold another standard, which only it can.
  const auto get = f.get;
  // The wrapper calls the copy taken just before; calling f.get from inside would call the wrapper
  // itself without end.
  f.get = [get](const RadioConfig& c) {
    const FieldValue v = get(c);
    return c.selcall.fleetsInNetwork ? v : v.Raw();
  };
  const auto set = f.set;
  // Typed names are refused without fleets because a save would not keep them. Raw values go
  // through, so that what the getter gave for such an image can be set again.
  f.set = [set](RadioConfig& c, const FieldValue& v) -> std::string {
    if (!v.raw && !c.selcall.fleetsInNetwork) return std::string(kNoFleets);
    return set(c, v);
  };
  // A raw standard given while fleets are off is accepted as whatever the save leaves, since the
  // byte is overwritten. The test looks at the edited configuration because the same edit may have
  // switched the fleets.
  f.takenAsSaved = [](const FieldValue& given, const RadioConfig& edited, const RadioConfig&) {
    return given.raw && !edited.selcall.fleetsInNetwork;
  };
  return f;
}

// Durations are stored in units of 10 ms and shown in ms: 10 for 100 ms, 200 for 2000 ms. The
// setter fills local arrays first, so a bad item leaves the sequence unchanged.
Field DurationsField(int number) {
  return MakeField(
      {"sequence." + SequenceKey(number) + ".durees",
       "Séquence " + SequenceLabel(number) + " : durées des tons (ms)",
       Bytes(SequenceRecord(number) + 3, kToneCount)},
      "5 durées de 10 à 2000 ms, par 10 ms",
      [number](const RadioConfig& c) {
        const ToneSequence& s = *SequenceByNumber(c.toneSequences, number);
        std::vector<FieldValue> items;
        bool shown = true;
        for (std::uint8_t d : s.durations) {
          items.push_back(FieldValue::Number(d * 10));
          // One duration outside 1 to 200 units makes the whole list raw, still in ms. A stored
          // 230 gives 2300 among the other values.
          shown = shown && d >= 1 && d <= 200;
        }
        const FieldValue value = FieldValue::List(std::move(items));
        return shown ? value : value.Raw();
      },
      [number](RadioConfig& c, const FieldValue& v) -> std::string {
        // A list shorter than five is accepted, but an empty one is not, as it would change
        // nothing.
        if (v.kind != FieldValue::kList || v.items.empty() || v.items.size() > kToneCount)
          return "liste de 1 à 5 durées attendue";
        std::array<std::uint8_t, kToneCount> values{};
        // Marks which tones the list covers. With [100, 120] only the first two are marked, with
        // 10 and 12 units, and SetDurations is told to change those alone.
        ToneFlags change{};
        for (std::size_t t = 0; t < v.items.size(); ++t) {
          // The ceiling is far above the real limit on purpose: 2500 then reaches the test of the
          // units and gets the message that states the limits, not the one about steps of 10 ms.
          const auto ms = NumberOf(v.items[t], 100'000);
          if (!ms || *ms % 10 != 0) return "durées en ms, par 10 ms, attendues";
          const int units = *ms / 10;
          // Raw values may fill the byte, 0 to 255 units, while typed ones must be 1 to 200. So
          // 2500 ms, or 250 units, is refused when typed and accepted when raw.
          if (v.raw ? units > 255 : units < 1 || units > 200)
            return v.raw ? "valeur brute hors limites : de 0 à 2550 ms" : OutOfLimits(10, 2000, "ms");
          values[t] = static_cast<std::uint8_t>(units);
          change[t] = true;
        }
        SetDurations(change, values, *SequenceByNumber(c.toneSequences, number));
        return {};
      },
      SchemaOfList(SchemaOfNumber(10, 2000, 10), kToneCount, 1));
}

// Positions are numbered from 1 for the user and from 0 in the flags. Only regular sequences may
// be passed, because RegularSequence is asked for the record; AddSequences sees to that.
Field VariablesField(int number) {
  const std::string label = number == kIdentitySequence
                                ? "Séquence identité : tons affichés à la mise sous tension"
                                : "Séquence " + SequenceLabel(number) + " : tons variables";
  Field f = MakeField(
      {"sequence." + SequenceKey(number) + ".variables", label,
       Joined({FlagBits(number), LengthBits(number)})},
      "liste des positions (1 à 5) parmi les tons de la séquence",
      [number](const RadioConfig& c) {
        const VariableToneSequence& s = RegularSequence(c.toneSequences, number);
        std::vector<FieldValue> positions;
        bool shown = true;
        for (int t = 0; t < kToneCount; ++t) {
          if (!s.variableTones[static_cast<std::size_t>(t)]) continue;
          positions.push_back(FieldValue::Number(t + 1));
          // A flag on a tone the sequence does not have cannot be typed, so it makes the list raw.
          // With three tones and flags on the second and fourth, the value is a raw [2, 4].
          shown = shown && t < s.toneCount;
        }
        const FieldValue value = FieldValue::List(std::move(positions));
        return shown ? value : value.Raw();
      },
      [number](RadioConfig& c, const FieldValue& v) -> std::string {
        if (v.kind != FieldValue::kList) return "liste de positions attendue (par exemple [3, 4])";
        VariableToneSequence& s = RegularSequence(c.toneSequences, number);
        // Starts with every flag off, so the list replaces the former positions and an empty list
        // removes them all. Order and repeats do not matter: [4, 3, 3] sets the same flags as [3,
        // 4].
        ToneFlags flags{};
        for (const FieldValue& item : v.items) {
          const auto t = NumberOf(item, 5);
          if (!t || *t < 1) return "positions de 1 à 5 attendues";
          // The limit is the current number of tones, so the tones must be set first. Raw lists
          // skip this test and may mark any of the five positions.
          if (!v.raw && *t > s.toneCount)
            return "le ton " + std::to_string(*t) + " n'existe pas : la séquence " +
                   (s.toneCount == 0   ? std::string("n'a aucun ton")
                    : s.toneCount == 1 ? std::string("a 1 ton")
                                       : "a " + std::to_string(s.toneCount) + " tons");
          flags[static_cast<std::size_t>(*t - 1)] = true;
        }
        // Goes through the sequence operation with the sequence number instead of writing the
        // flags here, because the display lengths follow the variable tones of some sequences.
        SetSequenceVariableTones(c, number, flags);
        return {};
      },
      SchemaOfList(SchemaOfNumber(1, kToneCount), kToneCount));
  f.mayReach = LayoutBits(number);
  return f;
}

// The tones are pushed before the variable positions, whose setter checks against the tone count.
// Special sequences get no field for variable tones, as they have no such flags.
void AddSequences(std::vector<Field>& f) {
  for (int n = 1; n <= kRegularSequenceCount + kSpecialSequenceCount; ++n) {
    f.push_back(StandardField(n));
    f.push_back(TonesField(n));
    f.push_back(DurationsField(n));
    if (n <= kRegularSequenceCount) f.push_back(VariablesField(n));
  }
}

// "appel+1": the sequence and the inter-sequence after it.
std::string EntryText(std::uint8_t sequence, std::uint8_t inter) {
  // Inverse of ReadEntry: an inter-sequence of 0 means none and adds nothing, which is why
  // ReadEntry refuses "+0".
  std::string text = SequenceKey(sequence);
  if (inter != 0) text += "+" + std::to_string(inter);
  return text;
}

// A train as the editor leaves it: its entries first, each a sequence with
// an inter-sequence of 0..5, none after the last, 20 tones and
// inter-sequences at most.
bool AsEdited(const RadioConfig& c, const SequenceTrain& train) {
  // Adds up what the train holds, one for each tone and one for each inter-sequence. The rules
  // mirror those of the setter in TrainField; if they drift apart, an accepted train would be read
  // back as raw bytes.
  int weight = 0;
  for (int e = 0; e < kTrainEntries; ++e) {
    const auto i = static_cast<std::size_t>(e);
    if (e >= train.count) {
      // Past the count both halves of an entry must be empty. A leftover there would be lost in
      // the named form, so the train is shown as bytes instead.
      if (train.sequence[i] != kEmptyEntry || train.inter[i] != kEmptyEntry) return false;
      continue;
    }
    // The lookup must succeed before ToneCountOf is asked about the same number further down. The
    // fleet sequence exists but cannot be named in a train, so it also forces the raw form.
    if (SequenceByNumber(c.toneSequences, train.sequence[i]) == nullptr ||
        train.sequence[i] == kFleetSequence)
      return false;
    if (train.inter[i] > kHighestInterSequence || (e + 1 == train.count && train.inter[i] != 0))
      return false;
    // Four sequences of five tones without inter-sequences weigh exactly 20 and pass; adding one
    // inter-sequence between them makes 21 and fails.
    weight += ToneCountOf(c.toneSequences, train.sequence[i]) + (train.inter[i] != 0 ? 1 : 0);
  }
  return weight <= kMostTonesInTrain;
}

// Returns an empty text on success. The outputs may already be partly written when the
// inter-sequence is refused, so the caller passes entries of a temporary train.
std::string ReadEntry(const FieldValue& item, std::uint8_t& sequence, std::uint8_t& inter) {
  if (item.kind != FieldValue::kText) return "séquences nommées attendues (par exemple \"appel+1\")";
  const std::string text = Folded(item.text);
  const std::size_t plus = text.find('+');
  // Without a plus sign the position is npos and substr takes the whole text. "appel+1" gives the
  // name "appel" here and the digit "1" below.
  const auto number = SequenceNumberOf(text.substr(0, plus));
  if (!number) return "séquence inconnue « " + item.text + " »";
  // The train editor does not offer the fleet sequence.
  if (*number == kFleetSequence) return "la séquence flotte ne se met pas dans une suite";
  sequence = *number;
  inter = 0;
  if (plus != std::string::npos) {
    const auto n = WholeNumber(text.substr(plus + 1), 5);
    // A zero is refused because an absent inter-sequence is written by leaving out the plus sign.
    if (!n || *n == 0) return "interséquence de 1 à 5 attendue après « + »";
    inter = static_cast<std::uint8_t>(*n);
  }
  return {};
}

// The value has two forms: a list of names for a train the editor could have made, and a raw list
// of exactly kTrainEntries bytes for anything else. Trains are numbered from 1, and their array
// from 0.
Field TrainField(int t) {
  return MakeField(
      {"suite." + TrainKey(t) + ".sequences",
       "Suite de séquences " + Cp437ToUtf8(TrainTitle(t)), Bytes(TrainIndex(t), kTrainEntries)},
      "liste d'au plus 10 séquences, chacune suivie de +1 à +5 pour une interséquence",
      [t](const RadioConfig& c) {
        const SequenceTrain& train = c.trains.sequenceTrains[static_cast<std::size_t>(t - 1)];
        std::vector<FieldValue> items;
        if (AsEdited(c, train)) {
          for (int e = 0; e < train.count; ++e)
            items.push_back(FieldValue::Text(EntryText(train.sequence[static_cast<std::size_t>(e)],
                                                       train.inter[static_cast<std::size_t>(e)])));
          return FieldValue::List(std::move(items));
        }
        // The bytes come from the same encoding that DecodeTrain undoes in the setter, so a train
        // that cannot be named can still be written down and set again.
        for (std::uint8_t b : EncodeTrain(train)) items.push_back(FieldValue::Number(b));
        return FieldValue::List(std::move(items)).Raw();
      },
      [t](RadioConfig& c, const FieldValue& v) -> std::string {
        SequenceTrain& train = c.trains.sequenceTrains[static_cast<std::size_t>(t - 1)];
        if (v.kind != FieldValue::kList) return "liste de séquences attendue";
        if (v.raw) {
          if (v.items.size() != kTrainEntries) return "10 octets attendus";
          // All the bytes are collected before decoding, so a bad one in the middle leaves the
          // current train as it was.
          std::array<std::uint8_t, kTrainEntries> bytes{};
          for (std::size_t e = 0; e < kTrainEntries; ++e) {
            const auto b = NumberOf(v.items[e], 255);
            if (!b) return "octets de 0 à 255 attendus";
            bytes[e] = static_cast<std::uint8_t>(*b);
          }
          train = DecodeTrain(bytes);
          return {};
        }
        if (v.items.size() > kTrainEntries) return "au plus 10 séquences";
        // Built aside and assigned only after the last check, so a refused list changes nothing.
        // The tones are counted on the sequences as they stand now, which is why the sequence
        // fields come before the trains.
        SequenceTrain edited;
        edited.count = static_cast<std::uint8_t>(v.items.size());
        int weight = 0;
        for (std::size_t e = 0; e < v.items.size(); ++e) {
          if (auto problem = ReadEntry(v.items[e], edited.sequence[e], edited.inter[e]);
              !problem.empty())
            return problem;
          weight +=
              ToneCountOf(c.toneSequences, edited.sequence[e]) + (edited.inter[e] != 0 ? 1 : 0);
        }
        // The test of the count guards the index: an empty list is accepted, and count - 1 would
        // then point outside the array.
        if (edited.count != 0 && edited.inter[edited.count - 1u] != 0)
          return "pas d'interséquence après la dernière séquence";
        if (weight > kMostTonesInTrain) return "plus de 20 tons et interséquences";
        train = edited;
        return {};
      },
      SchemaOfList(SchemaOfPattern("^(identite|etat|relais|appel|interface|abonne|transfert|"
                                   "speciale_[1-4])([+][1-5])?$"),
                   kTrainEntries));
}

// Emission and reception share one byte, the first in the high nibble and the second in the low
// one. The field is a plain choice of sequences whose getter, setter, accepted text and schema are
// then adjusted to shut out the fleet sequence.
Field CallBackField(bool emit) {
  Choice choice;
  // The names are matched by position, names[0] being sequence 1. The fleet sequence therefore
  // keeps a placeholder in its place; leaving it out would shift every later sequence by one.
  for (int n = 1; n <= kRegularSequenceCount + kSpecialSequenceCount; ++n)
    choice.names.push_back(n == kFleetSequence ? std::string("(flotte)") : SequenceKey(n));
  choice.first = 1;
  choice.rawLow = 1;
  // Raw values may go up to kUnnamedSequence, beyond the named sequences, so that a nibble without
  // a name can still be given.
  choice.rawHigh = kUnnamedSequence;
  Field f = ChoiceField({emit ? "retour_d_appel.emission" : "retour_d_appel.reception",
                         emit ? "Séquence à l'émission" : "Séquence à la réception",
                         Bits(kCallBackSequencesIndex, emit ? 0xF0 : 0x0F)},
                        [emit](RadioConfig& c) -> std::uint8_t& {
                          return emit ? c.trains.callBackEmitSequence
                                      : c.trains.callBackReceiveSequence;
                        },
                        choice);
  // The fleet sequence cannot be chosen: an image holding it gives it raw.
  const auto get = f.get;
  // Turns the placeholder into the raw sequence number, so the invented name does not appear as a
  // value the user could copy.
  f.get = [get](const RadioConfig& c) {
    FieldValue v = get(c);
    if (v.kind == FieldValue::kText && v.text == "(flotte)")
      return FieldValue::Number(kFleetSequence).Raw();
    return v;
  };
  const auto set = f.set;
  // The name is resolved before the comparison, so any spelling SequenceNumberOf takes for the
  // fleet sequence is caught. A name it does not know gives no number, differs from the fleet
  // sequence and goes on to the wrapped setter.
  f.set = [set](RadioConfig& c, const FieldValue& v) -> std::string {
    if (!v.raw && v.kind == FieldValue::kText && SequenceNumberOf(Folded(v.text)) == kFleetSequence)
      return "la séquence flotte ne peut servir de retour d'appel";
    return set(c, v);
  };
  f.accepted = "une séquence autre que flotte (identite, etat, ..., speciale_4)";
  // The schema is rebuilt from a copy without the placeholder, because the choice itself was made
  // with it. The names in the choice must keep their positions, so only the copy is trimmed.
  std::vector<std::string> names = choice.names;
  std::erase(names, std::string("(flotte)"));
  f.schema = SchemaOfNames(names);
  return f;
}

// The sequences come first because the fields of the trains count their tones, and setting fields
// in catalogue order then checks each train against the new tones.
void AddProgramming(std::vector<Field>& f) {
  AddSequences(f);
  // Entries of a train accept inter-sequences 1 to 5, but only the first four have a duration
  // field. The bounds count units of 10 ms, as in the tone durations: 18 to 200 is 180 to 2000 ms.
  for (int k = 1; k <= 4; ++k)
    f.push_back(NumberField({"intersequence." + std::to_string(k),
                             "Durée de l'interséquence n°" + std::to_string(k) + " (ms)",
                             Bytes(kInterSequenceIndex + static_cast<std::size_t>(k - 1))},
                            [k](RadioConfig& c) -> std::uint8_t& {
                              return c.trains.interSequenceDurations[static_cast<std::size_t>(k - 1)];
                            },
                            {18, 200, 10, "ms"}));
  for (int t = 1; t <= kTrainCount; ++t) f.push_back(TrainField(t));
  // The reference serves for reading, while the write goes through SetCallBackTempo, given as the
  // setter. A plain store through the reference would bypass that operation.
  f.push_back(NumberField({"tempo.reception_appel_envoi_ra",
                           "Tempo. entre la réception d'un appel et l'envoi du retour d'appel (ms)",
                           Bytes(kCallBackTempoIndex)},
                          [](RadioConfig& c) -> std::uint8_t& { return c.trains.callBackTempo; },
                          {18, 200, 10, "ms"}, [](RadioConfig& c, std::uint8_t tempo) {
                            SetCallBackTempo(c.trains, tempo);
                          }));
  f.push_back(NumberField({"tempo.envoi_etat_envoi_interface",
                           "Tempo. entre envoi état et renvoi vers interface téléphonique (s)",
                           Bytes(kStateToInterfaceTempoIndex)},
                          [](RadioConfig& c) -> std::uint8_t& {
                            return c.trains.stateToInterfaceTempo;
                          },
                          {1, 255, 1, "s"}));
  // Zero is a legal value here and switches the check off, unlike the other tempos of this screen,
  // which start above it. In units of 10 ms the highest value is 2550 ms.
  f.push_back(NumberField({"tempo.verification_relais",
                           "Attente avant vérification par le poste du déclenchement relais (ms, "
                           "0 : pas de vérification)",
                           Bytes(kRelayCheckDelayIndex)},
                          [](RadioConfig& c) -> std::uint8_t& { return c.trains.relayCheckDelay; },
                          {0, 255, 10, "ms"}));
  f.push_back(CallBackField(true));
  f.push_back(CallBackField(false));
}

// The switch for fleets is pushed here, ahead of the sequences, since the fleet sequence refuses
// typed tones and standards until it is on. The flags share bytes with the functionalities
// screens, so a new one must take a bit unused in both places.
void AddOptions(std::vector<Field>& f) {
  using O = SelectiveCallOptions;
  const std::string k = "option.";
  f.push_back(Option(k + "decodage_mode_telephone", "Décodage mode téléphone", kFeatureByte1C, 6,
                     &O::decodeTelephoneMode));
  f.push_back(Option(k + "decodage_identite_seule", "Décodage identité seule", kFeatureByte1C, 7,
                     &O::decodeIdentityOnly));
  f.push_back(Option(k + "decodage_en_cours_de_com", "Décodage en cours de COM", kFeatureByte1D, 0,
                     &O::decodeDuringCom));
  f.push_back(Option(k + "appel_de_groupe", "Appel de groupe", kFeatureByte1D, 1, &O::groupCall));
  f.push_back(Option(k + "appel_general", "Appel général", kFeatureByte1D, 6, &O::generalCall));
  f.push_back(Option(k + "appel_mode_telephone", "Appel mode téléphone", kFeatureByte1F, 3,
                     &O::telephoneModeCall));
  // The captions are in CP437 and are converted before they become choice names. Here the first
  // name stands for 0, and the two bits of the mask allow raw values up to 2.
  std::vector<std::string> suites;
  for (const std::string& item : EndOfComSuiteItems()) suites.push_back(Cp437ToUtf8(item));
  f.push_back(ChoiceField({k + "suite_fin_de_com", "Suite de séq. fin de COM",
                           Bits(kFeatureByte1E, 0x03)},
                          OptionByteOf(&O::endOfComSuite), {suites, 0, 0, 2}));
  f.push_back(Option(k + "suite_alternat_hors_com", "Suite de séq. alternat hors com",
                     kFeatureByte1D, 4, &O::pttSuiteOutOfCom));
  f.push_back(Option(k + "suite_alternat_en_com", "Suite de séq. alternat en COM", kFeatureByte1D,
                     5, &O::pttSuiteInCom));
  // "NON" empties the fleet sequence (tones and flags); without fleets its
  // first byte is 0xFF.
  Field fleetsField = YesNoField({k + "flottes_dans_le_reseau", "Flotte dans le réseau",
                          Joined({Bytes(SequenceRecord(kFleetSequence), 3),
                                  FlagBits(kFleetSequence)})},
                         [](RadioConfig& c) -> bool& { return c.selcall.fleetsInNetwork; },
                         SetFleetsInNetwork);
  // Fleets are read back from the fleet sequence's tones.
  fleetsField.whyNotKept = [](const RadioConfig&) {
    // Returned whatever the configuration holds, because the sole cause is that the option and the
    // fleet tones disagree; the text names the other key to give.
    return std::string("suit les tons de la séquence flotte : donnez aussi sequence.flotte.tons");
  };
  f.push_back(std::move(fleetsField));
  for (int n = 0; n < kFleetCount; ++n) {
    // Fleets 0 to 7 fill one byte from the high bit down, so fleet 2 is bit 5, mask 0x20. Fleets 8
    // and 9 take bits 7 and 6 of another byte. A number above 9 would fall on the bit of fleet 9.
    const std::size_t index = n < 8 ? kFleetByte20 : kFeatureByte1F;
    const int bit = n < 8 ? 7 - n : (n == 8 ? 7 : 6);
    f.push_back(YesNoField({k + "flotte_" + std::to_string(n), "Flotte n°" + std::to_string(n),
                            Bits(index, static_cast<std::uint8_t>(1u << bit))},
                           [n](RadioConfig& c) -> bool& {
                             return c.selcall.fleetMembership[static_cast<std::size_t>(n)];
                           }));
  }
  f.push_back(Option(k + "appel_de_flotte", "Appel de flotte", kFeatureByte1F, 5, &O::fleetCall));
  // "non" makes the transfer sequence 00000 without variable tone.
  Field transfer = YesNoField({k + "transfert_autorise", "Transfert autorisé",
                          Joined({ToneBits(kTransferSequence), FlagBits(kTransferSequence)})},
                         [](RadioConfig& c) -> bool& { return c.selcall.transferAllowed; },
                         SetTransferAllowed);
  // The transfer is read back from the transfer sequence's variable tones.
  transfer.whyNotKept = [](const RadioConfig&) {
    // Spells out both directions, since either answer can be contradicted by the sequence: "oui"
    // without a variable tone, or "non" with one.
    return std::string(
        "suit les tons variables de la séquence de transfert (sequence.transfert.variables) : "
        "« oui » en demande un, « non » n'en admet aucun");
  };
  f.push_back(std::move(transfer));
  f.push_back(NumberField({k + "canal_transfert", "Canal HF pour le transfert",
                           Bytes(kTransferChannelIndex)},
                          OptionByteOf(&O::transferChannel), {1, 18, 1, ""}));
  f.push_back(NumberField({k + "duree_sonnerie_individuelle", "Durée sonnerie appel indiv. (s)",
                           Bytes(kIndividualRingIndex)},
                          OptionByteOf(&O::individualRingDuration), {1, 255, 1, "s"}));
  f.push_back(NumberField({k + "duree_sonnerie_collective", "Durée sonnerie appel collectif (s)",
                           Bytes(kCollectiveRingIndex)},
                          OptionByteOf(&O::collectiveRingDuration), {1, 255, 1, "s"}));
  f.push_back(NumberField({k + "tempo_emission_appel", "Tempo émission-appel (ms)",
                           Bytes(kEmissionCallTempoIndex)},
                          OptionByteOf(&O::emissionCallTempo), {1, 255, 10, "ms"}));
  // One tone in the low nibble of its byte, held in the configuration as a character. A stored
  // character outside 0 to E, such as the filler, is given raw.
  f.push_back(MakeField(
      {k + "tonalite_de_groupe", "Tonalité de groupe", Bits(kGroupToneIndex, 0x0F)},
      "un ton de 0 à E",
      [](const RadioConfig& c) {
        const std::string tone(1, c.selcall.groupTone);
        return IsToneText(tone, false) ? FieldValue::Text(tone) : FieldValue::Text(tone).Raw();
      },
      [](RadioConfig& c, const FieldValue& v) -> std::string {
        std::string text;
        if (auto problem = ExpectedText(v, text); !problem.empty()) return problem;
        text = Upper(text);
        // The size is tested first because IsToneText accepts an empty text, and text[0] below
        // needs a character. Only a raw value may be the filler.
        if (text.size() != 1 || !IsToneText(text, v.raw)) return "un ton de 0 à 9 ou de A à E attendu";
        c.selcall.groupTone = text[0];
        return {};
      },
      SchemaOfPattern("^[0-9A-Ea-e]$")));
}

void AddCallMemory(std::vector<Field>& f) {
  // The position in this table is both the index in callMemory and the bit in the image byte.
  // Reordering the lines would tie the keys to other flags, so the order may not follow taste.
  static const std::array<std::pair<const char*, const char*>, kCallMemoryFlags> kFlags = {{
      {"appels_de_groupe", "Mise en mémoire des appels de groupe"},
      {"appel_general", "Mise en mémoire de l'appel général"},
      {"appels_de_flotte", "Mise en mémoire des appels de flotte"},
      {"appels_individuels", "Mise en mémoire des appels indiv."},
      {"mode_renvoi", "Mise en mémoire en fonc. renvoi"},
      {"etat_et_parole", "Mise en mémoire en fonc. état et parole"},
      {"canal_d_appel", "Mise en mémoire du canal d'appel"},
      {"relais_d_appel", "Mise en mémoire du relais d'appel"},
  }};
  for (int k = 0; k < kCallMemoryFlags; ++k) {
    const auto& [key, label] = kFlags[static_cast<std::size_t>(k)];
    // The first line of the table gets mask 0x01 and the eighth 0x80, so the single byte has no
    // room for a ninth flag.
    f.push_back(YesNoField({std::string("memoire.") + key, label,
                            Bits(kCallMemoryIndex, static_cast<std::uint8_t>(1u << k))},
                           [k](RadioConfig& c) -> bool& {
                             return c.selcall.callMemory[static_cast<std::size_t>(k)];
                           }));
  }
}

// The nibbles (from 0, high first) of an abbreviated number's record.
std::vector<ReachedBits> NibbleBits(std::size_t record, int first, int count) {
  // Two nibbles go to a byte, the even one high. Relay digits start at nibble 2 and end in the
  // high half of byte 3; call digits start at nibble 7, its low half, and end with byte 5. The two
  // fields thus share a byte without overlapping.
  std::vector<ReachedBits> bits;
  for (int n = first; n < first + count; ++n)
    bits.push_back({record + static_cast<std::size_t>(n / 2),
                    static_cast<std::uint8_t>(n % 2 == 0 ? 0xF0 : 0x0F)});
  return bits;
}

// "3 chiffres attendus (...)": as many digits as the sequence has variable tones.
std::string DigitsExpected(std::size_t variable, std::string_view sequence) {
  // None, one and several variable tones are worded apart for the sake of French grammar. With
  // none, the only text accepted is an empty one.
  const std::string named = "de la séquence " + std::string(sequence);
  if (variable == 0) return "aucun chiffre : la séquence " + std::string(sequence) + " n'a pas de ton variable";
  if (variable == 1) return "1 chiffre attendu (le ton variable " + named + ")";
  return std::to_string(variable) + " chiffres attendus (les tons variables " + named + ")";
}

// The relay or call digits of a number: the digits typed, each on the next
// variable tone of the relay or call sequence.
Field DigitsField(int n, bool relay) {
  // Stored digits keep their places among the five tones, while the user types only those that
  // fall on variable tones. With variable tones 3 and 4, "72" puts 7 on the third place and 2 on
  // the fourth. One function serves relay and call digits, which differ in sequence, digit set and
  // nibbles.
  const std::size_t record =
      kAbbreviatedNumbersIndex + static_cast<std::size_t>(n - 1) * kAbbreviatedNumberBytes;
  const int sequence = relay ? kRelaySequence : kCallSequence;
  const std::string_view allowed = relay ? kDecimalDigits : kToneDigits;
  // Returns a reference to whichever text the field is about, so the getter and the setter below
  // share one way to reach it.
  const auto digits = [n, relay](RadioConfig& c) -> std::string& {
    AbbreviatedNumber& a = c.selcall.abbreviatedNumbers[static_cast<std::size_t>(n - 1)];
    return relay ? a.relayDigits : a.callDigits;
  };
  return MakeField(
      {"numero_abrege." + std::to_string(n) + (relay ? ".relais" : ".appel"),
       "Numéro " + std::to_string(n) + (relay ? " : relais" : " : appel"),
       NibbleBits(record, relay ? 2 : 7, 5)},
      relay ? "un chiffre par ton variable de la séquence relais"
            : "un ton (0 à E) par ton variable de la séquence appel",
      [=](const RadioConfig& c) {
        const std::string& stored = Read(Access<std::string>(digits), c);
        const std::string shown = DigitsShown(stored);
        const ToneFlags& flags = RegularSequence(c.toneSequences, sequence).variableTones;
        const auto variable = static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
        const bool typed = std::all_of(shown.begin(), shown.end(), [&](char d) {
          return allowed.find(d) != std::string_view::npos;
        });
        // The short form is used only if placing it again gives back the stored text. If the
        // variable tones have moved since, the same digits would land elsewhere, so the stored
        // text is given raw.
        if (typed && (shown.empty() || shown.size() == variable) && PlaceDigits(shown, flags) == stored)
          return FieldValue::Text(shown);
        return FieldValue::Text(stored).Raw();
      },
      [=](RadioConfig& c, const FieldValue& v) -> std::string {
        std::string text;
        if (auto problem = ExpectedText(v, text); !problem.empty()) return problem;
        text = Upper(text);
        if (v.raw) {
          // A raw text must cover all five places, fillers included, because it is stored as it
          // stands and not placed on the variable tones.
          if (text.size() != kToneCount || !IsToneText(text, true))
            return "5 chiffres de 0 à F attendus";
          digits(c) = text;
        } else {
          // The flags are read when the value is set, so the variable tones must already be final.
          // The sequences come before the abbreviated numbers in the catalogue for that reason.
          const ToneFlags& flags = RegularSequence(c.toneSequences, sequence).variableTones;
          const auto variable = static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
          if (!std::all_of(text.begin(), text.end(),
                           [&](char d) { return allowed.find(d) != std::string_view::npos; }))
            return relay ? "chiffres de 0 à 9 attendus" : "tons de 0 à 9 et de A à E attendus";
          // An empty text clears the digits; otherwise the count must match exactly. With two
          // variable tones "7" is refused and "72" accepted.
          if (!text.empty() && text.size() != variable)
            return DigitsExpected(variable, relay ? "relais" : "appel");
          digits(c) = PlaceDigits(text, flags);
        }
        // Runs after both the raw and the typed branch, so the stored digit count always follows
        // the text just written instead of the length of what was typed.
        AbbreviatedNumber& a = c.selcall.abbreviatedNumbers[static_cast<std::size_t>(n - 1)];
        (relay ? a.relayDigitCount : a.callDigitCount) =
            static_cast<std::uint8_t>(DigitsShown(digits(c)).size());
        return {};
      },
      SchemaOfPattern(relay ? "^[0-9]{0,5}$" : "^[0-9A-Ea-e]{0,5}$"));
}

// The channel takes byte 0 of a record, and the relay and call digits start from nibble 2, right
// behind it. Records are numbered from 1 and follow each other every kAbbreviatedNumberBytes.
void AddAbbreviatedNumbers(std::vector<Field>& f) {
  for (int n = 1; n <= kAbbreviatedNumberCount; ++n) {
    const std::size_t record =
        kAbbreviatedNumbersIndex + static_cast<std::size_t>(n - 1) * kAbbreviatedNumberBytes;
    // An unused number holds kNoChannel, which lies outside the channels 1 to 18 and is written
    // "aucun".
    f.push_back(NumberOrNoneField(
        {"numero_abrege." + std::to_string(n) + ".canal", "Numéro " + std::to_string(n) + " : canal",
         Bytes(record)},
        [n](RadioConfig& c) -> std::uint8_t& {
          return c.selcall.abbreviatedNumbers[static_cast<std::size_t>(n - 1)].channel;
        },
        {1, 18, 1, ""}, kNoChannel, "aucun"));
    f.push_back(DigitsField(n, true));
    f.push_back(DigitsField(n, false));
  }
}

}  // namespace

// The order of these calls matters as well as the order of the screens: the options switch fleets
// on before the sequences are set, and the sequences fix the variable tones before the abbreviated
// numbers place digits on them.
void AddSelectiveCalls(std::vector<Field>& f) {
  f.push_back(YesNoField({"appel_selectif.presence", "Présence d'appels sélectifs",
                          Bits(kFeatureByte21, 0x40)},
                         [](RadioConfig& c) -> bool& { return c.selcall.selectiveCallsPresent; }));
  AddOptions(f);
  AddProgramming(f);
  AddCallMemory(f);
  AddAbbreviatedNumbers(f);
}

}  // namespace px3::fields
