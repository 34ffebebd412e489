/*
 * Runs a table of numbered checks over a decoded configuration and reports the failures, each with
 * its number and two message lines. FailedChecks walks the table in order, asking each entry
 * whether it applies before asking whether it fails; FirstFailedCheck takes the front of that
 * list. A check's number is its position in the table, and ChannelOfFailedCheck, IsChannelCheck
 * and kFirstSelectiveCallCheck repeat such numbers as literals, so inserting or moving an entry
 * means adjusting them too. The configuration is only read.
 */
#include "config/consistency_checks.h"

#include <algorithm>
#include <array>

#include "image/codec_channels.h"
#include "platform/text/cp437.h"
#include "config/display_symbols.h"
#include "config/selcall_options.h"
#include "config/sequence_ops.h"

namespace px3 {
namespace {

constexpr int kMaxScannedChannels = 12;
constexpr int kStateVariableTones = 2;
constexpr int kMaxRelayVariableTones = 3;
constexpr int kMinSubscriberVariableTones = 2;
constexpr int kMaxSubscriberVariableTones = 4;
// Type 4 itself passes check 1; 5 and above fail it.
constexpr std::uint8_t kHighestKnownType = 4;

// The range is tested before the array is indexed, so a number such as 0 gives false and no access
// out of bounds.
bool NamesPresentChannel(const RadioConfig& config, int channel) {
  return channel >= 1 && channel <= kChannelCount &&
         config.channelPlan.channels[static_cast<std::size_t>(channel - 1)].present;
}

int VariableTones(const RadioConfig& config, int n) {
  return CountVariableTones(RegularSequence(config.toneSequences, n));
}

// One frequency group against the band and the two grids of the type. The
// part below 100 kHz is the 10 Hz word the set will be programmed with.
bool FrequencyFits(const TypeAndCode& type, std::uint16_t hundredKHz, std::uint16_t remainder,
                   std::optional<std::uint16_t> tenHzWord) {
  // The band is in whole MHz and the group in units of 100 kHz, hence the factor 10. The upper
  // limit is excluded: a band from 150 to 160 takes groups 1500 to 1599.
  const auto low = static_cast<std::uint16_t>(10 * type.bandLowMHz);
  const auto high = static_cast<std::uint16_t>(10 * type.bandHighMHz);
  if (hundredKHz < low || hundredKHz >= high) return false;
  const std::uint16_t below = RemainderWord(remainder, tenHzWord);
  // A step of 0 means no grid and must be caught before the remainder, which would divide by zero.
  // One grid is enough: with steps 1250 and 1000, a word of 3000 misses the first but fits the
  // second. With both steps 0 nothing fits.
  const auto onGrid = [below](std::uint16_t step) { return step != 0 && below % step == 0; };
  return onGrid(type.frequencyStepA) || onGrid(type.frequencyStepB);
}

// The first present channel (1..18) whose frequencies do not fit the type.
std::optional<int> ChannelOutOfBand(const RadioConfig& config) {
  const TypeAndCode& type = config.typeAndCode;
  for (int n = 1; n <= kChannelCount; ++n) {
    const ChannelRecord& c = config.channelPlan.channels[static_cast<std::size_t>(n - 1)];
    // An absent channel is passed over, so whatever frequencies its record still holds cannot fail
    // the check.
    if (!c.present) continue;
    if (!FrequencyFits(type, c.txHundredKHz, c.txRemainder, c.txTenHzWord) ||
        !FrequencyFits(type, c.rxHundredKHz, c.rxRemainder, c.rxTenHzWord))
      return n;
  }
  return std::nullopt;
}

// This is also true when no channel is present, since there is then nothing to compare.
bool ChannelFrequenciesFit(const RadioConfig& config) { return !ChannelOutOfBand(config); }

int ScannedChannels(const RadioConfig& config) {
  const auto& channels = config.channelPlan.channels;
  return static_cast<int>(std::count_if(channels.begin(), channels.end(), [](const auto& c) {
    return c.present && c.scanning;
  }));
}

int CellsHolding(const DisplayLayout& layout, std::uint8_t symbol) {
  return static_cast<int>(std::count(layout.begin(), layout.end(), symbol));
}

// Every rule is looked at; any one of them spoils the display.
bool DisplayFitsSequences(const RadioConfig& config) {
  const DisplayConfig& display = config.display;
  // The display check comes before the ones that need selective calls and so runs without them
  // too. The rules that compare a symbol's cells with a code or sequence must therefore ask for
  // this flag themselves.
  const bool selectiveCalls = config.selcall.selectiveCallsPresent;
  bool fits = true;
  for (std::uint8_t k : {kSymbolCallCode, kSymbolRelayCode}) {
    const DisplaySymbol& symbol = SymbolOf(display, k);
    if (CellsHolding(display.standardDisplay, k) != symbol.length && symbol.placed &&
        selectiveCalls)
      fits = false;
  }
  // In telephone mode the two displays are compared cell by cell, whether or not selective calls
  // are present.
  if (TelephoneModeUsed(config)) {
    for (int i = 0; i < kDisplayCells; ++i) {
      const std::uint8_t tel = display.telephoneDisplay[static_cast<std::size_t>(i)];
      const std::uint8_t standard = display.standardDisplay[static_cast<std::size_t>(i)];
      // These symbols may differ from the standard display, but only over a space or a call code
      // cell: a subscriber cell over a relay code cell spoils the display. Any other symbol must
      // stand in the same cell of both.
      const bool telephoneOnly =
          tel == kSymbolSpace || tel == kSymbolInterface || tel == kSymbolSubscriber;
      if (telephoneOnly ? (standard != kSymbolSpace && standard != kSymbolCallCode)
                        : standard != tel)
        fits = false;
    }
    // Each variable tone of the subscriber sequence needs one cell: four tones with three cells do
    // not fit, nor do three tones with four cells.
    const DisplaySymbol& subscriber = SymbolOf(display, kSymbolSubscriber);
    if (VariableTones(config, kSubscriberSequence) !=
            CellsHolding(display.telephoneDisplay, kSymbolSubscriber) &&
        subscriber.placed && selectiveCalls)
      fits = false;
  }
  const DisplaySymbol& channel = SymbolOf(display, kSymbolChannel);
  // Only a lack of room counts here: two channel digits in a symbol of length 1 fail, one digit in
  // a symbol of length 2 passes.
  if (config.channelPlan.channelDigits > channel.length && channel.placed) fits = false;
  return fits;
}

bool AbbreviatedNumbersFit(const RadioConfig& config) {
  for (const AbbreviatedNumber& a : config.selcall.abbreviatedNumbers) {
    if (!a.defined) continue;
    // A defined number needs exactly as many digits as there are variable positions, in both
    // sequences, and a present channel as well. One defined by its digits alone therefore still
    // fails on the channel.
    if (a.relayDigitCount != a.relayVariableCount || a.callDigitCount != a.callVariableCount ||
        !NamesPresentChannel(config, a.channel))
      return false;
  }
  return true;
}

// Besides having exactly two variable tones, the state sequence must have at least one fixed tone
// that differs from the identity sequence at the same position, so that the fixed tones tell the
// two apart.
bool StateSequenceFits(const RadioConfig& config) {
  return VariableTones(config, kStateSequence) == kStateVariableTones &&
         FixedTonesDiffer(config, kStateSequence, kIdentitySequence, true);
}

// Its check runs only while transfer is not allowed; the sequence must then hold five zeros and no
// variable tone.
bool TransferSequenceFits(const RadioConfig& config) {
  const VariableToneSequence& transfer = RegularSequence(config.toneSequences, kTransferSequence);
  return CountVariableTones(transfer) == 0 && GetTones(transfer) == "00000";
}

// Every rule is looked at; any one of them spoils the fleet sequence.
bool FleetSequenceFits(const RadioConfig& config) {
  const bool fleets = config.selcall.fleetsInNetwork;
  const int callVariables = VariableTones(config, kCallSequence);
  bool fits = true;
  // Without fleets in the network, the fleet sequence must be empty.
  if (ToneCount(RegularSequence(config.toneSequences, kFleetSequence)) != 0 && !fleets)
    fits = false;
  if (fleets && callVariables < 2) fits = false;
  // The comparisons wait for at least two variable call tones; with fewer, the rule above has
  // already failed.
  if (fleets && callVariables > 1) {
    // The two comparisons ask for opposite results. Call and fleet must agree wherever both are
    // fixed: a call fixed to 1, 2 in its first two positions fits a fleet sequence that starts 1,
    // 2. State and fleet must differ in at least one such position.
    if (FixedTonesDiffer(config, kCallSequence, kFleetSequence, false)) fits = false;
    if (!FixedTonesDiffer(config, kStateSequence, kFleetSequence, false)) fits = false;
  }
  return fits;
}

bool CallBackSequencesFit(const RadioConfig& config) {
  const TrainSettings& trains = config.trains;
  // The emitted sequence must have tones in every case, the received one only when decoding is
  // required for COM.
  if (!SequenceHasTones(config, trains.callBackEmitSequence)) return false;
  return !config.functionalities.decodingRequiredForCom ||
         SequenceHasTones(config, trains.callBackReceiveSequence);
}

// One check: when it runs, when it fails, and its two lines.
struct Check {
  // These are plain function pointers, so the lambdas in the table cannot capture anything and
  // must take all they need from the configuration.
  bool (*runs)(const RadioConfig&);
  bool (*fails)(const RadioConfig&);
  std::string_view line1;
  std::string_view line2;
};

constexpr bool Always(const RadioConfig&) { return true; }

// The train number is a template argument because the pointer in Check leaves no room for a second
// parameter: TrainInvalid<3> is a function of its own that tests train 3.
template <int Train>
bool TrainInvalid(const RadioConfig& config) {
  return !TrainIsValid(config, Train);
}

// In the order they run; check n is kChecks[n - 1]. Checks 7 and later need
// selective calls.
const std::array<Check, 24> kChecks = {{
    {Always, [](const RadioConfig& c) { return c.typeAndCode.radioType > kHighestKnownType; },
     " type de poste non défini"_cp, ""},
    {Always, [](const RadioConfig& c) { return c.channelPlan.channelDigits == 0; },
     " aucun canal"_cp, " n'est défini"_cp},
    {Always, [](const RadioConfig& c) { return !ChannelFrequenciesFit(c); },
     " fréquences des canaux  incompatibles"_cp, "   avec le type de poste"_cp},
    {Always,
     [](const RadioConfig& c) {
       return !NamesPresentChannel(c, c.functionalities.preferredChannel);
     },
     " numéro de canal préférentiel"_cp, " associé à un canal non défini"_cp},
    {[](const RadioConfig& c) { return c.functionalities.scanningEnabled; },
     [](const RadioConfig& c) { return ScannedChannels(c) > kMaxScannedChannels; },
     " nombre de canaux à scanner"_cp, " supérieur à 12"_cp},
    {Always, [](const RadioConfig& c) { return !DisplayFitsSequences(c); },
     " affichage non valable"_cp, " pour les séquences choisies"_cp},
    {[](const RadioConfig& c) { return c.selcall.transferAllowed; },
     [](const RadioConfig& c) { return !NamesPresentChannel(c, c.selcall.transferChannel); },
     " numéro de canal de transfert"_cp, " associé à un canal non défini"_cp},
    {Always, [](const RadioConfig& c) { return !AbbreviatedNumbersFit(c); },
     " numéros abrégés non conformes aux séquences"_cp, " ou au plan des canaux HF"_cp},
    {[](const RadioConfig& c) {
       // The condition for running is already the conflict, so the failure test that follows
       // simply answers true.
       return c.functionalities.comByOc && c.functionalities.endComBySequence;
     },
     [](const RadioConfig&) { return true; }, " conflit entre la mise en COM par OC et"_cp,
     " la fin de COM par reception d'une séquence"_cp},
    {Always, [](const RadioConfig& c) { return !StateSequenceFits(c); },
     " séquence état incompatible avec la séquence identité "_cp,
     " ou nombre de tons variables incorrect"_cp},
    {Always,
     [](const RadioConfig& c) { return VariableTones(c, kRelaySequence) > kMaxRelayVariableTones; },
     " nombre de tons variables"_cp, "dans la séquence relais incorrect"_cp},
    {TelephoneModeUsed,
     [](const RadioConfig& c) { return VariableTones(c, kInterfaceSequence) != 1; },
     "nombre de tons variables"_cp, "dans la séquence interface téléphone incorrect"_cp},
    {TelephoneModeUsed,
     [](const RadioConfig& c) {
       // Both limits are allowed: 2, 3 and 4 variable tones pass, 1 and 5 fail.
       const int n = VariableTones(c, kSubscriberSequence);
       return n < kMinSubscriberVariableTones || n > kMaxSubscriberVariableTones;
     },
     "nombre de tons variables"_cp, "dans la séquence abonné téléphone incorrect"_cp},
    {[](const RadioConfig& c) { return !c.selcall.transferAllowed; },
     [](const RadioConfig& c) { return !TransferSequenceFits(c); },
     "nombre de tons variables dans la séquence"_cp,
     "transfert incompatible avec \"transfert autorisé\""_cp},
    {Always, [](const RadioConfig& c) { return !FleetSequenceFits(c); },
     "séquence flotte incompatible"_cp,
     "avec séquence appel, état ou avec flotte dans le réseau"_cp},
    {[](const RadioConfig& c) { return c.selcall.decodeTelephoneMode; }, TrainInvalid<3>,
     "train de séquences décodage téléphone constitué"_cp, "de séquences non valables"_cp},
    {[](const RadioConfig& c) { return c.selcall.telephoneModeCall; }, TrainInvalid<4>,
     "train de séquences appel téléphone constitué"_cp, "de séquences non valables"_cp},
    {[](const RadioConfig& c) { return c.functionalities.callBack; }, TrainInvalid<5>,
     "train de séquences RA avec code d'état constitué"_cp, "de séquences non valables"_cp},
    {[](const RadioConfig& c) { return c.functionalities.callBack; }, TrainInvalid<6>,
     "train de séquences émission état constitué"_cp, "de séquences non valables"_cp},
    {[](const RadioConfig& c) { return c.selcall.transferAllowed; }, TrainInvalid<7>,
     "train de séquences transfert constitué"_cp, "de séquences non valables"_cp},
    {[](const RadioConfig& c) { return c.selcall.pttSuiteOutOfCom || c.selcall.pttSuiteInCom; },
     TrainInvalid<8>, "train de séquences émission lors de l'appui sur"_cp,
     "alternat constitué de séquences non valables"_cp},
    {[](const RadioConfig& c) { return c.selcall.decodeTelephoneMode; }, TrainInvalid<9>,
     "train de séquences ack interface téléphone"_cp, " constitué de séquences non valables"_cp},
    {[](const RadioConfig& c) { return c.selcall.endOfComSuite != 0; }, TrainInvalid<10>,
     "train de séquences ack fin de COM"_cp, "constitué de séquences non valables"_cp},
    {[](const RadioConfig& c) { return c.functionalities.callBack; },
     [](const RadioConfig& c) { return !CallBackSequencesFit(c); },
     "séquence à l'émission ou à la reception"_cp, " non valable"_cp},
}};

// This must stay the number of the first entry that needs selective calls, because FailedChecks
// stops here without them.
constexpr int kFirstSelectiveCallCheck = 7;

}  // namespace

// Check 3 is worked out again, so the configuration must be the one that was checked. Checks 4 and
// 7 return the stored number as it is, which may lie outside the channel plan, so test it before
// using it as an index.
std::optional<int> ChannelOfFailedCheck(const RadioConfig& config, int checkNumber) {
  switch (checkNumber) {
    case 3: return ChannelOutOfBand(config);
    case 4: return config.functionalities.preferredChannel;
    case 7: return config.selcall.transferChannel;
    default: return std::nullopt;
  }
}

bool TrainIsValid(const RadioConfig& config, int train) {
  // An unknown train number counts as not valid.
  if (train < 1 || train > kTrainCount) return false;
  const SequenceTrain& t = config.trains.sequenceTrains[static_cast<std::size_t>(train - 1)];
  // The count comes from the configuration and is cut to the entries the train can hold, which
  // keeps the index in bounds. A train with a count of 0 passes, as it has no entry to fail.
  const int count = std::min<int>(t.count, kTrainEntries);
  for (int i = 0; i < count; ++i)
    if (!SequenceHasTones(config, t.sequence[static_cast<std::size_t>(i)])) return false;
  return true;
}

bool SequenceHasTones(const RadioConfig& config, int number) {
  // A number that names no sequence gives a null pointer, treated here like a sequence without
  // tones.
  const ToneSequence* sequence = SequenceByNumber(config.toneSequences, number);
  return sequence != nullptr && ToneCount(*sequence) != 0;
}

// Compares position by position and is true at the first difference. Positions variable in a are
// skipped; those variable in b are skipped too unless onlyFirst is set. For example, "12345" with
// its third tone variable does not differ from "12945". If every position is skipped the result is
// false.
bool FixedTonesDiffer(const RadioConfig& config, int a, int b, bool onlyFirst) {
  const VariableToneSequence& first = RegularSequence(config.toneSequences, a);
  const VariableToneSequence& second = RegularSequence(config.toneSequences, b);
  for (std::size_t i = 0; i < kToneCount; ++i) {
    if (first.variableTones[i]) continue;
    if (!onlyFirst && second.variableTones[i]) continue;
    // A sequence shorter than the full tone count reads as kNoTone past its end, so a missing tone
    // differs from a real one but not from another missing one.
    const char toneA = i < first.tones.size() ? first.tones[i] : kNoTone;
    const char toneB = i < second.tones.size() ? second.tones[i] : kNoTone;
    if (toneA != toneB) return true;
  }
  return false;
}

std::optional<CheckFailure> FirstFailedCheck(const RadioConfig& config) {
  // All checks run even though one result is wanted, which keeps the order and the early stop in
  // one place.
  const std::vector<CheckFailure> failures = FailedChecks(config);
  if (failures.empty()) return std::nullopt;
  return failures.front();
}

std::vector<CheckFailure> FailedChecks(const RadioConfig& config) {
  std::vector<CheckFailure> failures;
  for (int n = 1; n <= static_cast<int>(kChecks.size()); ++n) {
    // Leaving the loop is enough, since all later checks need selective calls as well.
    if (n >= kFirstSelectiveCallCheck && !config.selcall.selectiveCallsPresent) break;
    const Check& check = kChecks[static_cast<std::size_t>(n - 1)];
    // The failure test is reached only when the check applies, so a setting switched off raises no
    // failure.
    if (check.runs(config) && check.fails(config)) failures.push_back({n, check.line1, check.line2});
  }
  return failures;
}

// These are the checks on the channel plan itself and on the numbers that refer to it: the
// preferred channel, scanning, transfer and the abbreviated numbers.
bool IsChannelCheck(int number) {
  constexpr std::array kChannelChecks = {2, 3, 4, 5, 7, 8};
  return std::find(kChannelChecks.begin(), kChannelChecks.end(), number) != kChannelChecks.end();
}

}  // namespace px3
