#pragma once
// Configurations for the checks, built in code: one with every selective-call
// feature switched on and consistent, and the small changes the tests make
// to it.
#include <initializer_list>

#include "image/band_table.h"
#include "image/radio_config.h"
#include "config/display_symbols.h"
#include "config/sequence_ops.h"

namespace px3::testing {

inline ChannelRecord& Channel(RadioConfig& c, int n) {
  return c.channelPlan.channels[static_cast<std::size_t>(n - 1)];
}

// Channel n present on 156.5 MHz both ways.
inline void AddChannel(RadioConfig& c, int n) {
  ChannelRecord& channel = Channel(c, n);
  channel.present = true;
  channel.txHundredKHz = channel.rxHundredKHz = 1565;
  channel.txRemainder = channel.rxRemainder = 0;
}

// Channels 1..count present and scanned.
inline void ScanChannels(RadioConfig& c, int count) {
  for (int n = 1; n <= count; ++n) {
    AddChannel(c, n);
    Channel(c, n).scanning = true;
  }
  c.channelPlan.channelDigits = count > 9 ? 2 : 1;
}

inline void Flags(RadioConfig& c, int sequence, ToneFlags flags) {
  SetVariableTones(flags, RegularSequence(c.toneSequences, sequence));
}

inline void Sequence(RadioConfig& c, int n, std::string_view tones, ToneFlags flags) {
  SetTones(tones, RegularSequence(c.toneSequences, n));
  Flags(c, n, flags);
}

// Train t holds identity then state; broken, its second entry names an
// empty special sequence.
inline void BreakTrain(RadioConfig& c, int t) {
  c.trains.sequenceTrains[static_cast<std::size_t>(t - 1)].sequence[1] = 12;
}

inline void NoTelephoneModes(RadioConfig& c) {
  c.selcall.decodeTelephoneMode = c.selcall.telephoneModeCall = false;
}

// Symbol k placed with the given length, in `cells` cells of both layouts
// from cell 12 on.
inline void PlaceSymbol(RadioConfig& c, int k, int length, int cells) {
  DisplaySymbol& symbol = SymbolOf(c.display, k);
  symbol.placed = true;
  symbol.length = static_cast<std::uint8_t>(length);
  for (int i = 0; i < cells; ++i)
    c.display.standardDisplay[static_cast<std::size_t>(12 + i)] = static_cast<std::uint8_t>(k);
}

// The subscriber number placed in `cells` cells of the telephone layout.
inline void PlaceSubscriber(RadioConfig& c, int cells) {
  DisplaySymbol& symbol = SymbolOf(c.display, kSymbolSubscriber);
  symbol.placed = true;
  symbol.length = static_cast<std::uint8_t>(cells);
  for (int i = 0; i < cells; ++i)
    c.display.telephoneDisplay[static_cast<std::size_t>(i)] = kSymbolSubscriber;
}

// A ZA160 with channel 1 and every selective-call feature on, consistent.
inline RadioConfig ConsistentConfig() {
  RadioConfig c;
  c.typeAndCode.radioType = kZA160;
  SetBandValues(kZA160, c.typeAndCode);
  AddChannel(c, 1);
  Channel(c, 1).scanning = true;
  c.channelPlan.channelDigits = 1;

  Functionalities& f = c.functionalities;
  f.scanningEnabled = true;
  f.preferredChannel = 1;
  f.endComBySequence = true;
  f.callBack = true;
  f.decodingRequiredForCom = true;

  SelectiveCallOptions& s = c.selcall;
  s.selectiveCallsPresent = true;
  s.decodeTelephoneMode = s.telephoneModeCall = true;
  s.endOfComSuite = 1;
  s.pttSuiteOutOfCom = true;
  s.fleetsInNetwork = true;
  s.transferAllowed = true;
  s.transferChannel = 1;
  AbbreviatedNumber& a = s.abbreviatedNumbers[8];
  a.defined = true;
  a.channel = 1;
  a.callDigitCount = a.callVariableCount = 2;

  Sequence(c, kIdentitySequence, "12345", {});
  Sequence(c, kStateSequence, "92345", {false, false, false, true, true});
  Sequence(c, kRelaySequence, "11111", {});
  Sequence(c, kCallSequence, "12300", {false, false, false, true, true});
  Sequence(c, kInterfaceSequence, "50000", {true, false, false, false, false});
  Sequence(c, kSubscriberSequence, "0000", {true, true, true, false, false});
  Sequence(c, kTransferSequence, "12345", {true, false, false, false, false});
  Sequence(c, kFleetSequence, "12300", {});
  SetTones("777", c.toneSequences.specialSequences[0]);

  for (SequenceTrain& t : c.trains.sequenceTrains) {
    t.sequence[0] = kIdentitySequence;
    t.sequence[1] = kStateSequence;
    t.count = 2;
  }
  c.trains.callBackEmitSequence = kIdentitySequence;
  c.trains.callBackReceiveSequence = kStateSequence;
  return c;
}

}  // namespace px3::testing
