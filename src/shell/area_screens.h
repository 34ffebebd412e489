/*
 * Owns one screen object per configuration area and hands them to the menu tree as a single
 * ConfigScreens bundle. The constructor gives each area the shared console and editor, plus either
 * the whole configuration or just the part it works on. The channel and sequence areas also get
 * members of ConfigTreeState, which the tree sets before it calls them.
 */
#pragma once
// The configuration areas the menu tree reaches, built once for a run: each
// area implements its port of area_ports/config_screens.h in its own folder.
#include "area_ports/config_screens.h"
#include "image/radio_config.h"
#include "radio/channel_screens.h"
#include "radio/display_screens.h"
#include "radio/functionality_screens.h"
#include "radio/type_and_code_screens.h"
#include "selcall/selcall_option_screens.h"
#include "selcall/sequence_screens.h"
#include "selcall/tone_standard_screens.h"
#include "selcall/train_screens.h"
#include "shell/config_tree.h"
#include "tui/console.h"
#include "tui/line_editor.h"

namespace px3 {

class AreaScreens {
 public:
  AreaScreens(Console& console, EditorState& editor, RadioConfig& config, ConfigTreeState& tree)
      : radioType_(console, editor, config.typeAndCode),
        channels_(console, editor, config, tree.currentChannel),
        functionalities_(console, editor, config.functionalities),
        display_(console, editor, config),
        selectiveCalls_(console, editor, config),
        sequences_(console, editor, config, tree.currentSequence, tree.currentSpecial),
        toneStandards_(console, editor, config),
        trains_(console, editor, config) {}
  AreaScreens(const AreaScreens&) = delete;
  AreaScreens& operator=(const AreaScreens&) = delete;

  // Lists the areas in the bundle's own order, which differs from the member order below:
  // toneStandards_ comes before sequences_ here. The bundle refers to these members, so this
  // object must outlive the tree using it.
  ConfigScreens screens() {
    return ConfigScreens{radioType_,      channels_,      functionalities_, display_,
                         selectiveCalls_, toneStandards_, sequences_,       trains_};
  }

 private:
  RadioTypeArea radioType_;
  ChannelArea channels_;
  FunctionalityArea functionalities_;
  DisplayArea display_;
  SelectiveCallArea selectiveCalls_;
  SequenceArea sequences_;
  ToneStandardArea toneStandards_;
  TrainArea trains_;
};

}  // namespace px3
