#pragma once
// A test double of every configuration area the menu tree reaches.
#include "area_ports/config_screens.h"

namespace px3 {

// Stands in for the areas a test does not look at: panels stay empty, leaf
// items do nothing and keep their menu open, and no standard choice is
// pending, so the whole tree can be walked without any value being changed.
class EmptyConfigScreens : public RadioTypeScreens,
                           public ChannelScreens,
                           public FunctionalityScreens,
                           public DisplayScreens,
                           public SelectiveCallScreens,
                           public ToneStandardScreens,
                           public SequenceScreens,
                           public TrainScreens {
 public:
  ConfigScreens screens();

  void ShowTypeAndCode(Window&) override {}
  bool ChooseType(int, Window&) override { return false; }
  void EnterAccessCode(Point, Window&) override {}

  void ShowPresenceList(Window&) override {}
  bool ChannelPresenceAction(int, Point, Window&) override { return false; }

  void ShowFunctionalities(Window&) override {}
  bool FunctionalityAction(int, Point, Window&) override { return false; }

  void ShowDisplay(Window&) override {}
  void BuildStandardDisplay(Point, Window&) override {}
  void BuildTelephoneDisplay(Point, Window&) override {}
  void SetChannelSymbol(int) override {}

  void ShowSelectiveCallPresence(Window&) override {}
  void ShowSelectiveCallOptions(Window&) override {}
  bool SelectiveCallOptionAction(int, Point, Window&) override { return false; }
  void ShowCallMemory(Window&) override {}
  bool CallMemoryAction(int, Point, Window&) override { return false; }
  void ShowAbbreviatedNumbers(Window&) override {}
  bool AbbreviatedNumberAction(int, Point, Window&) override { return false; }

  void ShowStandard(Window&) override {}
  void ChooseStandard(Point, Window&) override {}
  bool StandardChoicePending() const override { return false; }
  void WriteStateEmissionPattern() override {}
  void ShowSimplifiedTrains(Window&) override {}
  bool SimplifiedTrainAction(int, Point, Window&) override { return false; }

  void ShowRegularSequences(Window&) override {}
  void ShowSpecialSequences(Window&) override {}
  bool EditRegularSequence(SequenceEdit, Point, Window&) override { return false; }
  bool EditSpecialSequence(SequenceEdit, Point, Window&) override { return false; }

  void ShowInterSequences(Window&) override {}
  bool InterSequenceAction(int, Point, Window&) override { return false; }
  void ShowTrains(Window&) override {}
  bool TrainAction(int, Point, Window&) override { return false; }
  void ShowTempos(Window&) override {}
  bool TempoAction(int, Point, Window&) override { return false; }
  void ShowCallBackSequences(Window&) override {}
  bool CallBackAction(int, Point, Window&) override { return false; }
};

inline ConfigScreens EmptyConfigScreens::screens() {
  return {*this, *this, *this, *this, *this, *this, *this, *this};
}

}  // namespace px3
