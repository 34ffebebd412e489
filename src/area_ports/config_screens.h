#pragma once
// What the configuration menu tree asks of the areas it leads to: each area
// fills the information panel the tree opens beside its menu, and runs the
// leaf items of its menus. The tree owns the menus and the panels; an area
// owns the values it shows and edits.
//
// Each port is implemented by one class of the area's own folder, named
// after the port: RadioTypeScreens by RadioTypeArea, ChannelScreens by
// ChannelArea, and so on. The ports sit below the areas and the tree, so
// neither reaches the other.
//
// Conventions for every operation below:
// - `panel` is the information panel open beside the running menu (for the
//   sequence editing menus, the sequence panel they were opened from); it is
//   already the current output region, in its own colours, when a Show
//   operation is called. An operation that changes a value rewrites the panel
//   itself (MakeCurrent, then its Show operation).
// - `at` is the screen position of the highlighted item of the running menu
//   (ItemPosition), which the area's dialogs and lists are placed against.
// - `item` counts from 1 in the menu's own order. An operation returning bool
//   is the menu's item action: true closes the menu.
#include "tui/window.h"

namespace px3 {

// Radio type and access code ("Divers").
class RadioTypeScreens {
 public:
  virtual ~RadioTypeScreens() = default;
  virtual void ShowTypeAndCode(Window& panel) = 0;
  // Item action of the "VE40", "VU80", "ZA160", "RI450" list.
  virtual bool ChooseType(int item, Window& panel) = 0;
  virtual void EnterAccessCode(Point at, Window& panel) = 0;
};

// Channel plan ("Canaux").
class ChannelScreens {
 public:
  virtual ~ChannelScreens() = default;
  virtual void ShowPresenceList(Window& panel) = 0;
  // Item action of the "OUI"/"NON" presence question of currentChannel.
  virtual bool ChannelPresenceAction(int item, Point at, Window& panel) = 0;
};

// Functionalities of the set ("Fonctionnalités" of the configuration menu).
class FunctionalityScreens {
 public:
  virtual ~FunctionalityScreens() = default;
  virtual void ShowFunctionalities(Window& panel) = 0;
  virtual bool FunctionalityAction(int item, Point at, Window& panel) = 0;
};

// The set's display layouts ("Affichage").
class DisplayScreens {
 public:
  virtual ~DisplayScreens() = default;
  virtual void ShowDisplay(Window& panel) = 0;
  virtual void BuildStandardDisplay(Point at, Window& panel) = 0;
  virtual void BuildTelephoneDisplay(Point at, Window& panel) = 0;
  // The highest present channel (0 when none) decides the channel symbol.
  virtual void SetChannelSymbol(int highestChannel) = 0;
};

// Selective-call options ("Appel Sélectif": presence, "Fonctionnalités",
// "mise en mémoire", "numéros abrégés").
class SelectiveCallScreens {
 public:
  virtual ~SelectiveCallScreens() = default;
  virtual void ShowSelectiveCallPresence(Window& panel) = 0;
  virtual void ShowSelectiveCallOptions(Window& panel) = 0;
  virtual bool SelectiveCallOptionAction(int item, Point at, Window& panel) = 0;
  virtual void ShowCallMemory(Window& panel) = 0;
  virtual bool CallMemoryAction(int item, Point at, Window& panel) = 0;
  virtual void ShowAbbreviatedNumbers(Window& panel) = 0;
  virtual bool AbbreviatedNumberAction(int item, Point at, Window& panel) = 0;
};

// Tone standards and simplified programming ("Prog. simplifiée").
class ToneStandardScreens {
 public:
  virtual ~ToneStandardScreens() = default;
  virtual void ShowStandard(Window& panel) = 0;
  // The standard choice dialog; afterwards StandardChoicePending tells
  // whether simplified programming may go on.
  virtual void ChooseStandard(Point at, Window& panel) = 0;
  virtual bool StandardChoicePending() const = 0;
  // Trains 5 and 6 get the state-emission pattern of simplified programming.
  virtual void WriteStateEmissionPattern() = 0;
  virtual void ShowSimplifiedTrains(Window& panel) = 0;
  // Item action of the five-item "Suites de séquences" list.
  virtual bool SimplifiedTrainAction(int item, Point at, Window& panel) = 0;
};

// What a sequence editing menu item does to the sequence being edited.
enum class SequenceEdit { kStandard, kTones, kDurations, kVariables, kDelete };

// Sequences (the regular or special sequence the tree last chose is edited).
class SequenceScreens {
 public:
  virtual ~SequenceScreens() = default;
  virtual void ShowRegularSequences(Window& panel) = 0;  // with the legend
  virtual void ShowSpecialSequences(Window& panel) = 0;
  virtual bool EditRegularSequence(SequenceEdit edit, Point at, Window& panel) = 0;
  virtual bool EditSpecialSequence(SequenceEdit edit, Point at, Window& panel) = 0;
};

// Sequence trains, inter-sequences, tempos and call-back sequences.
class TrainScreens {
 public:
  virtual ~TrainScreens() = default;
  virtual void ShowInterSequences(Window& panel) = 0;
  virtual bool InterSequenceAction(int item, Point at, Window& panel) = 0;
  virtual void ShowTrains(Window& panel) = 0;
  // Item action of the ten-train list of advanced programming: item = train.
  virtual bool TrainAction(int train, Point at, Window& panel) = 0;
  virtual void ShowTempos(Window& panel) = 0;
  virtual bool TempoAction(int item, Point at, Window& panel) = 0;
  virtual void ShowCallBackSequences(Window& panel) = 0;
  virtual bool CallBackAction(int item, Point at, Window& panel) = 0;
};

// The areas the tree leads to, supplied by the application.
struct ConfigScreens {
  RadioTypeScreens& radioType;
  ChannelScreens& channels;
  FunctionalityScreens& functionalities;
  DisplayScreens& display;
  SelectiveCallScreens& selectiveCalls;
  ToneStandardScreens& toneStandards;
  SequenceScreens& sequences;
  TrainScreens& trains;
};

}  // namespace px3
