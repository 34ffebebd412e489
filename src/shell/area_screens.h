#pragma once
// The screens of each configuration area, as the menu tree reaches them.
#include "image/radio_config.h"
#include "radio/channel_screens.h"
#include "radio/display_screens.h"
#include "radio/display_symbols.h"
#include "radio/functionality_editor.h"
#include "radio/type_and_code_screen.h"
#include "selcall/selcall_option_screens.h"
#include "selcall/tone_standard_screens.h"
#include "selcall/train_screens.h"
#include "shell/config_screens.h"
#include "shell/config_tree.h"
#include "shell/sequence_area.h"
#include "tui/console.h"
#include "tui/line_editor.h"

namespace px3 {

class RadioTypeArea : public RadioTypeScreens {
 public:
  RadioTypeArea(Console& console, EditorState& editor, RadioConfig& config)
      : screen_(console, editor, config.typeAndCode) {}
  void ShowTypeAndCode(Window& panel) override { screen_.ShowTypeAndCode(panel); }
  bool ChooseType(int item, Window& panel) override { return screen_.ChooseType(item, panel); }
  void EnterAccessCode(Point at, Window& panel) override { screen_.EnterAccessCode(at, panel); }

 private:
  TypeAndCodeScreen screen_;
};

class DisplayArea : public DisplayScreens {
 public:
  DisplayArea(Console& console, EditorState& editor, RadioConfig& config)
      : config_(config), editor_(console, editor, config) {}
  void ShowDisplay(Window& panel) override { editor_.ShowDisplay(panel); }
  void BuildStandardDisplay(Point at, Window& panel) override {
    editor_.BuildStandardDisplay(at, panel);
  }
  void BuildTelephoneDisplay(Point at, Window& panel) override {
    editor_.BuildTelephoneDisplay(at, panel);
  }
  void SetChannelSymbol(int highestChannel) override {
    px3::SetChannelSymbol(config_, highestChannel);
  }

 private:
  RadioConfig& config_;
  DisplayEditor editor_;
};

class FunctionalityArea : public FunctionalityScreens {
 public:
  FunctionalityArea(Console& console, EditorState& editor, RadioConfig& config)
      : editor_(console, editor, config.functionalities) {}
  void ShowFunctionalities(Window& panel) override { editor_.ShowFunctionalities(panel); }
  bool FunctionalityAction(int item, Point at, Window& panel) override {
    return editor_.FunctionalityAction(item, at, panel);
  }

 private:
  FunctionalityEditor editor_;
};

class AreaScreens {
 public:
  AreaScreens(Console& console, EditorState& editor, RadioConfig& config, ConfigTreeState& tree)
      : radioType_(console, editor, config),
        channels_(console, editor, config, tree.currentChannel),
        functionalities_(console, editor, config),
        display_(console, editor, config),
        selectiveCalls_(console, editor, config),
        sequences_(console, editor, config, tree),
        toneStandards_(console, editor, config),
        trains_(console, editor, config) {}
  AreaScreens(const AreaScreens&) = delete;
  AreaScreens& operator=(const AreaScreens&) = delete;

  ConfigScreens screens() {
    return ConfigScreens{radioType_,      channels_,      functionalities_, display_,
                         selectiveCalls_, toneStandards_, sequences_,       trains_};
  }

 private:
  RadioTypeArea radioType_;
  ChannelPlanScreens channels_;
  FunctionalityArea functionalities_;
  DisplayArea display_;
  SelectiveCallOptionEditor selectiveCalls_;
  SequenceArea sequences_;
  ToneStandardArea toneStandards_;
  TrainArea trains_;
};

}  // namespace px3
