// "Divers" and "Canaux": the type and access code, and the 18 channels.
#include <algorithm>

#include "fields/catalogue_parts.h"
#include "fields/field_kinds.h"
#include "image/band_table.h"
#include "image/codec_channels.h"
#include "image/codec_type_and_code.h"
#include "config/display_symbols.h"
#include "config/frequency_grid.h"
#include "config/radio_type.h"

namespace px3::fields {
namespace {

constexpr std::uint16_t kLastFiveDecimals = 9999;  // the 10 Hz word below 100 kHz

// A code of eight digits is shown as text. Other contents are shown as a raw list of bytes, which
// the write side accepts back, so an unusual code survives being written out and read in again.
Field AccessCodeField() {
  return MakeField(
      {"divers.code_d_acces", "Code d'accès", Bytes(kAccessCodeIndex, kAccessCodeLength)},
      "8 chiffres",
      [](const RadioConfig& c) {
        const std::string& code = c.typeAndCode.accessCode;
        if (IsAccessCodeEntry(code)) return FieldValue::Text(code);
        std::vector<FieldValue> bytes;
        // A code shorter than the field is filled with 0. The cast to unsigned char keeps bytes
        // above 127 from turning negative.
        for (std::size_t i = 0; i < kAccessCodeLength; ++i)
          bytes.push_back(FieldValue::Number(
              i < code.size() ? static_cast<unsigned char>(code[i]) : 0));
        return FieldValue::List(std::move(bytes)).Raw();
      },
      [](RadioConfig& c, const FieldValue& v) -> std::string {
        // Only a list marked raw may hold arbitrary bytes; other values must pass as text of eight
        // digits.
        if (v.kind == FieldValue::kList && v.raw) {
          if (v.items.size() != kAccessCodeLength) return "8 octets attendus";
          // Built aside and stored once every byte has passed, so a bad item leaves the old code
          // in place.
          std::string code;
          for (const FieldValue& item : v.items) {
            const auto byte = NumberOf(item, 255);
            if (!byte) return "octets de 0 à 255 attendus";
            code += static_cast<char>(*byte);
          }
          c.typeAndCode.accessCode = code;
          return {};
        }
        std::string text;
        if (auto problem = ExpectedText(v, text); !problem.empty()) return problem;
        if (!IsAccessCodeEntry(text)) return "8 chiffres attendus";
        c.typeAndCode.accessCode = text;
        return {};
      },
      SchemaOfPattern("^[0-9]{8}$"));
}

Field TypeField() {
  Choice choice;
  for (std::string_view item : kRadioTypeItems) choice.names.emplace_back(item);
  // The write goes through SetRadioType, which is given the whole typeAndCode, and not through the
  // plain reference: the frequency checks read the band and the grid from that structure.
  return ChoiceField({"divers.type_de_poste", "Type du poste", Bytes(kRadioTypeIndex)},
                     [](RadioConfig& c) -> std::uint8_t& { return c.typeAndCode.radioType; },
                     choice,
                     [](RadioConfig& c, std::uint8_t type) { SetRadioType(type, c.typeAndCode); });
}

// n counts from 1 and is not checked; 0 would wrap to a huge index.
ChannelRecord& Channel(RadioConfig& c, int n) {
  return c.channelPlan.channels[static_cast<std::size_t>(n - 1)];
}

// A frequency group as the set is programmed with it: the 100 kHz word and
// the 10 Hz word below 100 kHz.
struct Words {
  // 156,52500 MHz is 1565 here, and 2500 in the word below: 1565 x 100 kHz + 2500 x 10 Hz.
  std::uint16_t hundredKHz;
  std::uint16_t tenHz;
};

std::string FrequencyText(Words w) {
  std::string below = std::to_string(w.tenHz);
  // Zeros are needed in front: {1565, 250} gives "156,5" then "0250", so "156,50250". The min
  // keeps the unsigned subtraction from wrapping when the word has five digits.
  below.insert(0, 4 - std::min<std::size_t>(below.size(), 4), '0');
  return std::to_string(w.hundredKHz / 10) + "," + std::to_string(w.hundredKHz % 10) + below;
}

bool Fits(Words w, const TypeAndCode& type) {
  // The band is tested on whole MHz, so 1565 is tested as 156; the grid is tested on the part
  // below 100 kHz.
  return w.tenHz <= kLastFiveDecimals && InBand(w.hundredKHz / 10u, type) && OnGrid(w.tenHz, type);
}

// "156,52500", "156.525": MHz with up to five decimals (zeros past them),
// as the screens take it: digits and one decimal separator, nothing else.
std::string ReadFrequency(std::string_view given, const TypeAndCode& type, bool raw, Words& w) {
  // A blank after the separator is no zero.
  const std::string_view text0 = TrimmedBlanks(given);
  // Searched in the untrimmed text, to see blanks that trimming removes: "156 " passes as 156, but
  // "156, " and "156,5 " are refused.
  const std::size_t separator = given.find_first_of(",.");
  if (text0.find_first_of(" \t") != std::string_view::npos ||
      (separator != std::string_view::npos &&
       given.find_first_of(" \t", separator) != std::string_view::npos))
    return "blanc dans le nombre : des chiffres et une virgule (ou un point), sans blanc";
  if (text0.empty() || text0.find_first_not_of("0123456789,.") != std::string_view::npos)
    return "fréquence en MHz attendue (par exemple 156,52500)";
  if (text0.back() == ',' || text0.back() == '.')
    return "chiffres attendus après « " + std::string(1, text0.back()) + " »";
  std::string text(text0);
  // From here on there is one kind of separator, so a second one, even of the other kind, is found
  // in the decimals.
  std::replace(text.begin(), text.end(), ',', '.');
  const std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  if (decimals.find('.') != std::string::npos) return "un seul séparateur décimal attendu";
  if (decimals.size() > 5) {
    // Extra decimals pass only as zeros: "156,5250000" is cut to 52500, while "156,525001" is
    // refused rather than rounded.
    if (decimals.find_first_not_of('0', 5) != std::string::npos)
      return "au plus 5 décimales (10 Hz) attendues";
    decimals.resize(5);
  }
  // Fills on the right, as these are decimals: "525" becomes 52500, not 525.
  decimals.resize(5, '0');
  const auto mhz = WholeNumber(whole, 6553);
  const auto below = WholeNumber(decimals, 99999);
  if (!mhz || !below) return "fréquence en MHz attendue (par exemple 156,52500)";
  // For 156,52500 this is 1560 + 5 = 1565, and the rest of 52500 by 10000 is 2500.
  const long long hundredKHz = *mhz * 10 + *below / 10000;
  // The limit of 6553 MHz still lets 65539 through, so this test must come before the narrowing to
  // 16 bits. It also keeps a typed frequency from being taken for kNoFrequency.
  if (hundredKHz >= kNoFrequency) return "fréquence trop haute";
  w.hundredKHz = static_cast<std::uint16_t>(hundredKHz);
  w.tenHz = static_cast<std::uint16_t>(*below % 10000);
  // A raw value skips the band and grid tests only; its form has been checked and w is already
  // filled.
  if (raw) return {};
  if (!InBand(static_cast<std::uint32_t>(*mhz), type))
    return "hors de la bande du poste : de " + type.bandLowText + " à " + type.bandHighText +
           " MHz (exclu)";
  if (!OnGrid(w.tenHz, type)) return "hors de la grille de canaux du poste";
  return {};
}

// Serves both directions, transmit choosing the members. A value that is not raw is judged by the
// type held in the configuration at the moment of writing, so a new type has to be set before the
// frequencies.
Field FrequencyField(int n, bool transmit) {
  const std::size_t index = transmit ? ChannelTxFrequencyIndex(n) : ChannelRxFrequencyIndex(n);
  FieldBasics basics{"canal." + TwoDigits(n) + (transmit ? ".emission" : ".reception"),
                 transmit ? "Fréquence d'émission en Mhz" : "Fréquence de réception en Mhz",
                 Bytes(index, 4)};
  return MakeField(
      std::move(basics), "MHz à 5 décimales dans la bande et sur la grille du type, ou vide",
      [=](const RadioConfig& config) {
        const ChannelRecord& c = config.channelPlan.channels[static_cast<std::size_t>(n - 1)];
        // An absent channel shows no frequency, and is programmed with none.
        if (!c.present) return FieldValue::Text("");
        const Words w{transmit ? c.txHundredKHz : c.rxHundredKHz,
                      RemainderWord(transmit ? c.txRemainder : c.rxRemainder,
                                    transmit ? c.txTenHzWord : c.rxTenHzWord)};
        // Without its 100 kHz word a group holds no frequency (a channel
        // that only receives), whatever its lower word: that word belongs to
        // no field then.
        if (w.hundredKHz == kNoFrequency) return FieldValue::Text("");
        if (Fits(w, config.typeAndCode)) return FieldValue::Text(FrequencyText(w));
        // Off the band or the grid, but still writable as a frequency: the text is marked raw so
        // that the write side takes it back. A lower word such as 12000 does not fit four digits,
        // so the two words are then given as numbers.
        if (w.tenHz <= kLastFiveDecimals) return FieldValue::Text(FrequencyText(w)).Raw();
        return FieldValue::List({FieldValue::Number(w.hundredKHz), FieldValue::Number(w.tenHz)})
            .Raw();
      },
      [=](RadioConfig& config, const FieldValue& v) -> std::string {
        // Nothing is stored until the value has been accepted, so each error return leaves the
        // channel as it was. On success the lower part is kept twice, as the 10 Hz word and as
        // that word divided by 10: 2500 and 250. The channel's presence is not touched here.
        ChannelRecord& c = Channel(config, n);
        Words w{kNoFrequency, 0};
        if (v.kind == FieldValue::kList) {
          // Two bare words are accepted only when marked raw, and they bypass ReadFrequency with
          // its band and grid tests.
          if (!v.raw || v.items.size() != 2) return "fréquence en MHz attendue";
          const auto high = NumberOf(v.items[0], 0xFFFF);
          const auto low = NumberOf(v.items[1], 0xFFFF);
          if (!high || !low) return "deux mots de 0 à 65535 attendus";
          w = {static_cast<std::uint16_t>(*high), static_cast<std::uint16_t>(*low)};
        } else if (TrimmedBlanks(v.text).empty()) {
          // No frequency: the lower word stays as it was, for no field shows it.
          (transmit ? c.txHundredKHz : c.rxHundredKHz) = kNoFrequency;
          return {};
        } else if (auto problem = ReadFrequency(v.text, config.typeAndCode, v.raw, w);
                   !problem.empty()) {
          return problem;
        }
        (transmit ? c.txHundredKHz : c.rxHundredKHz) = w.hundredKHz;
        (transmit ? c.txRemainder : c.rxRemainder) = static_cast<std::uint16_t>(w.tenHz / 10);
        (transmit ? c.txTenHzWord : c.rxTenHzWord) = w.tenHz;
        return {};
      },
      SchemaOfPattern("^([0-9]+([,.][0-9]+)?)?$"));
}

// A CTCSS number, or "non" when none is used.
Field CtcssField(int n, bool transmit) {
  const std::size_t index = transmit ? ChannelTxToneIndex(n) : ChannelRxToneIndex(n);
  constexpr int kHighestTone = 37;
  FieldBasics basics{"canal." + TwoDigits(n) + (transmit ? ".ctcss_emission" : ".ctcss_reception"),
                 transmit ? "CTCSS en émission" : "CTCSS en réception", Bytes(index)};
  return MakeField(
      std::move(basics), "non, ou de 0 à 37",
      [=](const RadioConfig& config) {
        const ChannelRecord& c = config.channelPlan.channels[static_cast<std::size_t>(n - 1)];
        const bool on = transmit ? c.txToneOn : c.rxToneOn;
        const std::uint8_t number = transmit ? c.txToneNumber : c.rxToneNumber;
        // 0 is a real tone number, so "none" rests on the flag or on kNoToneNumber, not on zero.
        if (!on || number == kNoToneNumber) return FieldValue::Text("non");
        const FieldValue shown = FieldValue::Number(number);
        // A stored number above 37 is shown raw, which is the form the write side needs to accept
        // it again.
        return number <= kHighestTone ? shown : shown.Raw();
      },
      [=](RadioConfig& config, const FieldValue& v) -> std::string {
        ChannelRecord& c = Channel(config, n);
        // Only the flag is cleared; the tone number stays in the record, though the field then
        // reads "non" whatever it is.
        if (v.kind == FieldValue::kText && Folded(v.text) == "non") {
          (transmit ? c.txToneOn : c.rxToneOn) = false;
          return {};
        }
        const auto number = NumberOf(v, 254);
        if (!number) return "non ou un numéro de CTCSS attendu";
        // 38 is refused as an ordinary value but stored when raw; even raw, nothing above 254 gets
        // this far.
        if (!v.raw && *number > kHighestTone) return OutOfLimits(0, kHighestTone, "");
        (transmit ? c.txToneOn : c.rxToneOn) = true;
        (transmit ? c.txToneNumber : c.rxToneNumber) = static_cast<std::uint8_t>(*number);
        return {};
      },
      SchemaOfEither(SchemaOfNames({"non"}), SchemaOfNumber(0, kHighestTone)));
}

void AddChannel(std::vector<Field>& fields, int n) {
  const std::string key = "canal." + TwoDigits(n) + ".";
  const std::size_t flags = ChannelFlagsIndex(n);
  // n and key are captured by value in these functions, because the fields keep them after
  // AddChannel has returned.
  const auto record = [n](RadioConfig& c) -> ChannelRecord& { return Channel(c, n); };
  // Presence has no bit of its own: its place is the two frequency groups together, and setting it
  // goes through SetChannelPresence rather than the flag alone.
  Field presence = YesNoField(
      {key + "present", "Présence du canal n°" + std::to_string(n),
       Joined({Bytes(ChannelTxFrequencyIndex(n), 4), Bytes(ChannelRxFrequencyIndex(n), 4)})},
      [record](RadioConfig& c) -> bool& { return record(c).present; },
      [n](RadioConfig& c, bool present) { SetChannelPresence(c, n, present); });
  // A channel is read back present when it has a frequency.
  presence.whyNotKept = [key](const RadioConfig&) {
    // For channel 3 this names canal.03.emission and canal.03.reception, either of which is enough
    // to keep the channel.
    return "un canal présent a une fréquence au moins : donnez aussi " + key + "emission ou " +
           key + "reception";
  };
  fields.push_back(std::move(presence));
  fields.push_back(FrequencyField(n, true));
  fields.push_back(FrequencyField(n, false));
  fields.push_back(CtcssField(n, true));
  fields.push_back(CtcssField(n, false));
  // The power takes the low four bits of the flags byte; the three settings after it use 0x20,
  // 0x80 and 0x40 of the same byte, so the masks must not overlap.
  fields.push_back(ChoiceField({key + "puissance", "Puissance d'émission", Bits(flags, 0x0F)},
                               [record](RadioConfig& c) -> std::uint8_t& { return record(c).power; },
                               {{"2,5 W", "5 W", "10 W", "25 W"}, 1, 0, 15}));
  fields.push_back(TwoNamesField({key + "numerotation_ouverte", "Numérotation ouverte",
                                  Bits(flags, 0x20)},
                                 [record](RadioConfig& c) -> bool& {
                                   return record(c).openNumberingDtmf;
                                 },
                                 "CCIR", "DTMF"));
  fields.push_back(YesNoField({key + "shift_quartz", "Présence du SHIFT QUARTZ", Bits(flags, 0x80)},
                              [record](RadioConfig& c) -> bool& { return record(c).shiftQuartz; }));
  fields.push_back(YesNoField({key + "scanning", "Présence du SCANNING", Bits(flags, 0x40)},
                              [record](RadioConfig& c) -> bool& { return record(c).scanning; }));
}

}  // namespace

// 3 gives "03" and 12 gives "12", so that keys sorted as text follow the channel order.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void AddTypeAndCode(std::vector<Field>& fields) {
  fields.push_back(TypeField());
  fields.push_back(AccessCodeField());
}

void AddChannels(std::vector<Field>& fields) {
  // Starts at 1, as Channel and the keys expect, and ends with kChannelCount included.
  for (int n = 1; n <= kChannelCount; ++n) AddChannel(fields, n);
}

}  // namespace px3::fields
