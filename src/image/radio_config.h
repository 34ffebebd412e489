#pragma once
// The decoded configuration: one plain record per area. The editing screens
// read and write it; DecodeImage and EncodeImage move it to and from the
// EEPROM image. A default-constructed RadioConfig holds the start-up values.
#include "image/area_channels.h"
#include "image/area_display.h"
#include "image/area_functionalities.h"
#include "image/area_programming_mode.h"
#include "image/area_selcall_options.h"
#include "image/area_sequences.h"
#include "image/area_trains.h"
#include "image/area_type_and_code.h"

namespace px3 {

struct RadioConfig {
  TypeAndCode typeAndCode;
  ChannelPlan channelPlan;
  Functionalities functionalities;
  DisplayConfig display;
  ProgrammingMode programmingMode;
  ToneSequences toneSequences;
  TrainSettings trains;
  SelectiveCallOptions selcall;
};

}  // namespace px3
