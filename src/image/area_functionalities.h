#pragma once
// The set's general switches: scanning and dual watch, tempos, remote
// control, on/off mode, the yes/no functions and the call-control settings.
#include <cstdint>

namespace px3 {

struct Functionalities {
  bool scanningEnabled = false;
  std::uint8_t preferredChannel = 1;   // 1..18
  std::uint8_t antiBabbleTempo = 0;    // seconds, 0 = none
  std::uint8_t rearRemoteControl = 1;  // 1 none, 2 keypad lighting, 3 horn
  bool ramSave = false;
  std::uint8_t onOffMode = 1;  // 1 not validated, 2 automatic, 3 button
  bool carrierOverride = false;
  bool beepDuringSequences = false;
  bool comByOc = false;
  bool endComByHpKey = false;
  bool openNumbering = false;
  bool comAfterRinging = false;
  bool rogerBip = false;
  bool optionKeyInCom = false;

  bool dualWatchScan = false;
  bool dualWatchPause = false;
  bool presentAtPowerOn = false;
  bool scanResumeAfterCom = false;
  bool scanStopByPtt = false;
  std::uint8_t mdcThreshold = 48;
  bool scanTypeSelectiveCall = false;  // false: channel busy

  bool pttInStandby = false;
  std::uint8_t afControl = 1;  // 1 free, 2 by COM, 3 by received call
  bool endComBySequence = false;
  bool comAfterIndividualCall = false;
  bool callBack = false;
  bool decodingRequiredForCom = false;
};

}  // namespace px3
