/*
 * Types keys into the configuration menus and checks two things: the screens they leave and the
 * calls they make to the areas behind the leaves. Keys are queued first and played by Run, while a
 * hook stores the screen at each key wait. Key number i is thus typed on grids[i], and what it did
 * shows in grids[i + 1]. RecordingScreens takes the place of the areas and logs each request as
 * text; it shares config and state with the tree, so a change made on one side is seen by the
 * other. The help tests reuse all this with a numbered help file.
 */
#include "shell/config_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "empty_config_screens.h"

#include <algorithm>
#include <optional>

#include "platform/text/cp437.h"
#include "scratch_dir.h"
#include "shell/application.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

using namespace testing::key;
using ::testing::Contains;
using testing::Key;

// Row first, then the first and last column, both included and counted from 1. The cells are
// turned from CP437 into UTF-8 so that frames and accents compare with plain literals.
std::string GridSlice(const ScreenGrid& grid, int y, int x1, int x2) {
  std::string s;
  for (int x = x1; x <= x2; ++x) AppendUtf8(s, kCp437ToUnicode[grid.at(x, y).ch]);
  return s;
}

// Printed when a comparison fails; the bar closing each row makes trailing blanks visible.
std::string Dump(const ScreenGrid& grid) {
  std::string s;
  for (int y = 1; y <= grid.rows(); ++y) s += GridSlice(grid, y, 1, grid.columns()) + "|\n";
  return s;
}

std::string Where(Point p) { return "@" + std::to_string(p.X) + "," + std::to_string(p.Y); }
// An open panel is named by its top left cell, as in "[55,3]", which is enough to tell in the log
// which panel was handed over.
std::string Where(const Window& panel) {
  if (!panel.isOpen()) return "[closed]";
  return "[" + std::to_string(panel.topLeft().X) + "," + std::to_string(panel.topLeft().Y) + "]";
}

// The switch has no default, so a compiler can warn when an edit is added without a name; the last
// return serves values outside the enumerators.
const char* EditName(SequenceEdit e) {
  switch (e) {
    case SequenceEdit::kStandard:
      return "standard";
    case SequenceEdit::kTones:
      return "tones";
    case SequenceEdit::kDurations:
      return "durations";
    case SequenceEdit::kVariables:
      return "variables";
    case SequenceEdit::kDelete:
      return "delete";
  }
  return "?";
}

// Stands for the areas: logs what the tree asks of them, with the item
// position and the panel it hands over; sets channel presence and shows the
// selective-call presence in its panel as the real areas would.
class RecordingScreens : public EmptyConfigScreens {
 public:
  // The references are kept, so the console, config and state must outlive this object.
  RecordingScreens(Console& console, RadioConfig& config, const ConfigTreeState& state)
      : console_(console), config_(config), state_(state) {}

  std::vector<std::string> log;
  // What StandardChoicePending answers; a test sets it to keep the simplified menu from opening.
  bool choicePending = false;

  bool ChooseType(int item, Window& panel) override {
    return Log("ChooseType " + std::to_string(item) + " " + Where(panel));
  }
  void EnterAccessCode(Point at, Window& panel) override {
    Log("EnterAccessCode " + Where(at) + " " + Where(panel));
  }
  bool ChannelPresenceAction(int item, Point at, Window& panel) override {
    Log("ChannelPresenceAction " + std::to_string(item) + " " + Where(at) + " " + Where(panel));
    // Item 1 marks the channel present and item 2 absent; a higher item changes nothing. The tree
    // must have set currentChannel before the call, and it looks for the highest present channel
    // afterwards, so the record has to change here.
    if (item <= 2) Channel(state_.currentChannel).present = item == 1;
    // True asks the tree to close the menu: "NON" ends the question, "OUI" leaves it open.
    return item == 2;
  }
  void SetChannelSymbol(int highest) override {
    Log("SetChannelSymbol " + std::to_string(highest));
  }
  void BuildTelephoneDisplay(Point at, Window& panel) override {
    Log("BuildTelephoneDisplay " + Where(at) + " " + Where(panel));
  }
  bool FunctionalityAction(int item, Point at, Window& panel) override {
    return Log("FunctionalityAction " + std::to_string(item) + " " + Where(at) + " " +
               Where(panel));
  }
  void ShowSelectiveCallPresence(Window&) override {
    // Clears and writes in the console's current region, so the tree has to make the panel current
    // before it calls.
    console_.ClearRegion();
    console_.Write(config_.selcall.selectiveCallsPresent ? "oui" : "non");
    Log("ShowSelectiveCallPresence");
  }
  bool AbbreviatedNumberAction(int item, Point at, Window& panel) override {
    return Log("AbbreviatedNumberAction " + std::to_string(item) + " " + Where(at) + " " +
               Where(panel));
  }
  void ChooseStandard(Point at, Window& panel) override {
    Log("ChooseStandard " + Where(at) + " " + Where(panel));
  }
  bool StandardChoicePending() const override { return choicePending; }
  void WriteStateEmissionPattern() override { Log("WriteStateEmissionPattern"); }
  bool SimplifiedTrainAction(int item, Point at, Window& panel) override {
    return Log("SimplifiedTrainAction " + std::to_string(item) + " " + Where(at) + " " +
               Where(panel));
  }
  bool TrainAction(int train, Point at, Window& panel) override {
    return Log("TrainAction " + std::to_string(train) + " " + Where(at) + " " + Where(panel));
  }
  bool EditRegularSequence(SequenceEdit edit, Point at, Window& panel) override {
    return Log(std::string("EditRegularSequence ") + EditName(edit) + " " + Where(at) + " " +
               Where(panel));
  }
  bool EditSpecialSequence(SequenceEdit edit, Point at, Window& panel) override {
    return Log(std::string("EditSpecialSequence ") + EditName(edit) + " " + Where(at) + " " +
               Where(panel));
  }

 private:
  // Returns false so that an action can log and answer "keep the menu open" in one statement.
  bool Log(std::string entry) {
    log.push_back(std::move(entry));
    return false;
  }
  // Channels count from 1 and the array from 0: channel 10 is channels[9]. A channel of 0 would
  // wrap to a huge index.
  ChannelRecord& Channel(int n) {
    return config_.channelPlan.channels[static_cast<std::size_t>(n - 1)];
  }
  Console& console_;
  RadioConfig& config_;
  const ConfigTreeState& state_;
};

class ConfigTreeTest : public testing::UiFixture {
 protected:
  // The hook copies the screen before the key is taken, which is why a key's own index gives the
  // screen it was typed on.
  ConfigTreeTest() {
    terminal.OnKeyWait([this] { grids.push_back(terminal.shown()); });
  }

  // Types a key; gives the index of the key wait at which it is typed, which
  // is also the index in grids of the screen the key was typed on.
  std::size_t Press(Key k) {
    terminal.Type(k);
    return typed_++;
  }
  // Walks down a path of item numbers from the "Personnalisa." pull-down;
  // gives the index of each Enter.
  std::vector<std::size_t> Walk(const std::vector<int>& path) {
    std::vector<std::size_t> enters;
    for (int item : path) {
      // Counts from the highlighted item, taken as number 1. This fits a menu just opened; in one
      // already in use, the number is relative to where the highlight was left.
      for (int i = 1; i < item; ++i) Press(Down);
      enters.push_back(Press(Enter));
    }
    return enters;
  }
  void PressEsc(std::size_t times) {
    for (std::size_t i = 0; i < times; ++i) Press(Esc);
  }
  // Runs the pull-down as the main menu opens it, at (7, 3), until Esc.
  void Run() {
    // The action asks the pull-down for its item position at the time of the call, so it captures
    // the object by reference and must not outlive it.
    PullDownMenu pullDown(console);
    pullDown.Init(
        7, 3,
        {"Divers", "Canaux", std::string("Appel Sélectif"_cp), std::string("Fonctionnalités"_cp),
         "Affichage"},
        [&](int item) { return tree.ConfigurationMenuAction(item, pullDown.ItemPosition()); },
        nullptr, console.palette().menuColours);
    // A key left over means that the menus closed sooner than the test counted on, and every index
    // after it would be wrong.
    EXPECT_EQ(terminal.keysLeft(), 0u);
  }

  RadioConfig config;
  ConfigTreeState state;
  // Members are built in the order they are declared: the screens need config and state, and the
  // tree needs the screens.
  RecordingScreens screens{console, config, state};
  ConfigTree tree{console, config, state, screens.screens()};
  std::vector<ScreenGrid> grids;  // the screen at each key wait

 private:
  // Runs on from one Run to the next, as grids does, so the indexes stay in step when a test plays
  // several cases.
  std::size_t typed_ = 0;
};

// What one Enter is expected to open. The coordinates lie inside the frame: a first item at 10, 5
// has its corner at 9, 4.
struct Opened {
  int x, y;  // the menu's first item
  const char* firstItem;
  std::optional<Rect> panel;  // the panel opened with it
};

TEST_F(ConfigTreeTest, MenusOpenAtTheirPositionsAndEscClimbsBackOneLevelAtATime) {
  struct Case {
    const char* name;
    std::vector<int> path;
    std::vector<Opened> opened;  // one per item of the path
  };
  // Steps shared by the deeper paths, each being the menu opened by one item on the way down.
  const Opened selectiveCall{10, 5, "OUI", Rect{46, 3, 79, 3}};
  const Opened selectiveMenu{5, 7, "Fonctionnalités", std::nullopt};
  const Opened programming{8, 10, "Prog. avancée", std::nullopt};
  const Opened advanced{3, 14, "Séquences", std::nullopt};
  const Opened simplified{3, 13, "Séquences", std::nullopt};
  // Some positions follow the chosen item. Channel 18 stands on row 3 + 17 = 20, and its question
  // opens on that row. In the advanced menu, which starts on row 14, item 3 is on row 16 and its
  // menu opens 11 rows higher, on row 5; in the simplified one it goes from row 15 to row 8.
  const Case cases[] = {
      {"radio type",
       {1, 1},
       {{10, 5, "Type de poste", Rect{55, 3, 79, 4}}, {13, 7, "VE40", std::nullopt}}},
      {"channel 18",
       {2, 18},
       {{23, 3, "Canal 01", Rect{48, 3, 79, 20}}, {24, 20, "OUI", std::nullopt}}},
      {"functionalities", {4}, {{5, 8, "Scanning", Rect{44, 3, 79, 17}}}},
      {"display", {5}, {{10, 9, "Mode Normal", Rect{53, 4, 72, 6}}}},
      {"selective-call options",
       {3, 1, 1},
       {selectiveCall, selectiveMenu, {3, 9, "Décodage mode téléphone", Rect{39, 3, 79, 18}}}},
      {"call memory",
       {3, 1, 3},
       {selectiveCall, selectiveMenu, {7, 11, "des appels de groupe", Rect{34, 3, 79, 10}}}},
      {"abbreviated numbers",
       {3, 1, 4},
       {selectiveCall, selectiveMenu, {20, 7, "Numéro 1", Rect{30, 3, 79, 12}}}},
      {"advanced trains, 11 rows above",
       {3, 1, 2, 1, 3},
       {selectiveCall,
        selectiveMenu,
        programming,
        advanced,
        {3, 5, "Appel standard", Rect{31, 3, 79, 23}}}},
      {"simplified trains, 7 rows above",
       {3, 1, 2, 2, 3},
       {selectiveCall,
        selectiveMenu,
        programming,
        simplified,
        {3, 8, "Appel standard", Rect{32, 3, 79, 23}}}},
      {"inter-sequences",
       {3, 1, 2, 1, 2},
       {selectiveCall, selectiveMenu, programming, advanced, {3, 17, "n°1", Rect{41, 3, 79, 6}}}},
      {"tempos",
       {3, 1, 2, 1, 4},
       {selectiveCall,
        selectiveMenu,
        programming,
        advanced,
        {3, 19, "Recep appel et envoi RA", Rect{36, 3, 79, 8}}}},
      {"call-back",
       {3, 1, 2, 1, 5},
       {selectiveCall,
        selectiveMenu,
        programming,
        advanced,
        {3, 20, "Séquence à l'émission", Rect{36, 3, 79, 9}}}},
      {"advanced identity",
       {3, 1, 2, 1, 1, 1, 1},
       {selectiveCall,
        selectiveMenu,
        programming,
        advanced,
        {3, 16, "Générales", std::nullopt},
        {13, 13, "Identité", Rect{37, 3, 79, 19}},
        {21, 10, "Standard", std::nullopt}}},
      {"advanced special 4",
       {3, 1, 2, 1, 1, 2, 4},
       {selectiveCall,
        selectiveMenu,
        programming,
        advanced,
        {3, 16, "Générales", std::nullopt},
        {13, 18, "Spéciale n°1", Rect{36, 3, 79, 11}},
        {26, 17, "Standard", std::nullopt}}},
      {"simplified fleet",
       {3, 1, 2, 2, 1, 1, 8},
       {selectiveCall,
        selectiveMenu,
        programming,
        simplified,
        {3, 15, "Générales", std::nullopt},
        {13, 14, "Identité", Rect{37, 3, 79, 19}},
        {21, 21, "tons", std::nullopt}}},
      {"simplified special 4",
       {3, 1, 2, 2, 1, 2, 4},
       {selectiveCall,
        selectiveMenu,
        programming,
        simplified,
        {3, 15, "Générales", std::nullopt},
        {13, 17, "Spéciale n°1", Rect{36, 3, 79, 11}},
        {26, 21, "tons", std::nullopt}}},
  };
  // Already present, so that "OUI" redraws its panel as it was.
  config.selcall.selectiveCallsPresent = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::size_t> enters = Walk(c.path);
    std::vector<std::size_t> escs;
    // One Esc for each menu opened and a last one for the pull-down.
    for (std::size_t i = 0; i <= c.path.size(); ++i) escs.push_back(Press(Esc));
    Run();
    // The last Esc ends Run, so no screen follows it; the highest index read below is its own.
    ASSERT_GT(grids.size(), escs.back());
    for (std::size_t level = 0; level < c.opened.size(); ++level) {
      const Opened& o = c.opened[level];
      const ScreenGrid& open = grids[enters[level] + 1];
      const std::string item = std::string(o.firstItem);
      // Counted in CP437, where a character is one byte and one cell. In UTF-8 "Séquences" would
      // give 10 for its 9 cells.
      const int width = static_cast<int>(Utf8ToCp437(item).size());
      EXPECT_EQ(GridSlice(open, o.y - 1, o.x - 1, o.x - 1), "┌") << level << "\n" << Dump(open);
      EXPECT_EQ(GridSlice(open, o.y, o.x - 1, o.x - 1 + width), "│" + item) << level;
      if (o.panel) {
        const Rect& p = *o.panel;
        EXPECT_EQ(GridSlice(open, p.y1 - 1, p.x1 - 1, p.x1 - 1), "╔") << level;
        EXPECT_EQ(GridSlice(open, p.y2 + 1, p.x2 + 1, p.x2 + 1), "╝") << level;
        // The last cell inside the panel must have its colours too, foreground 0 on background 7,
        // which shows that the panel is filled to its corner.
        EXPECT_EQ(open.at(p.x2, p.y2).attr, 0x70) << level;
      }
    }
    // The i-th Esc closes the deepest menu still open: the screen is again
    // the one its Enter was typed on.
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      // Escs undo Enters in reverse order: with three Enters, Esc 0 is compared with the third and
      // Esc 2 with the first.
      const ScreenGrid& before = grids[enters[c.path.size() - 1 - i]];
      const ScreenGrid& after = grids[escs[i] + 1];
      EXPECT_TRUE(after == before) << "Esc " << i << "\n" << Dump(after) << Dump(before);
    }
  }
}

// Each leaf must pass on its item number, the cell of that item and the panel opened above it.
// Item 9 of the abbreviated numbers, whose menu starts on row 7, is at 20, 15.
TEST_F(ConfigTreeTest, LeafItemsReachTheirAreaWithTheItemPositionAndThePanel) {
  struct Case {
    const char* name;
    std::vector<int> path;  // its last item is the leaf
    std::string call;
  };
  // The same item number can mean another edit in another menu: item 2 is the variables in the
  // simplified regular menu and the deletion in the simplified special one.
  const Case cases[] = {
      {"radio type", {1, 1, 3}, "ChooseType 3 [55,3]"},
      {"access code", {1, 2}, "EnterAccessCode @10,6 [55,3]"},
      {"channel presence", {2, 5, 1}, "ChannelPresenceAction 1 @24,7 [48,3]"},
      {"functionality", {4, 15}, "FunctionalityAction 15 @5,22 [44,3]"},
      {"telephone display", {5, 2}, "BuildTelephoneDisplay @10,10 [53,4]"},
      {"abbreviated number", {3, 1, 4, 9}, "AbbreviatedNumberAction 9 @20,15 [30,3]"},
      {"advanced train", {3, 1, 2, 1, 3, 9}, "TrainAction 9 @3,13 [31,3]"},
      {"simplified train", {3, 1, 2, 2, 3, 2}, "SimplifiedTrainAction 2 @3,9 [32,3]"},
      {"regular sequence", {3, 1, 2, 1, 1, 1, 3, 3}, "EditRegularSequence durations @21,14 [37,3]"},
      {"simplified regular",
       {3, 1, 2, 2, 1, 1, 8, 2},
       "EditRegularSequence variables @21,22 [37,3]"},
      {"special sequence", {3, 1, 2, 1, 1, 2, 2, 1}, "EditSpecialSequence standard @26,15 [36,3]"},
      {"simplified special", {3, 1, 2, 2, 1, 2, 2, 2}, "EditSpecialSequence delete @26,20 [36,3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screens.log.clear();
    Walk(c.path);
    // A leaf opens no menu, so there is one Esc fewer than when every item of the path opens one.
    PressEsc(c.path.size());  // the leaf leaves its menu open
    Run();
    // The walk down also logs calls of its own, such as ShowSelectiveCallPresence, so the log is
    // searched and not compared whole.
    EXPECT_THAT(screens.log, Contains(c.call));
  }
  // The last two walks chose Flotte, then Spéciale n°2.
  EXPECT_EQ(state.currentSequence, 8);
  EXPECT_EQ(state.currentSpecial, 2);
}

TEST_F(ConfigTreeTest, ChannelQuestionSetsTheChannelAndHandsOnTheHighestPresentOne) {
  // Indexes 2 and 9 are channels 3 and 10.
  config.channelPlan.channels[2].present = true;
  config.channelPlan.channels[9].present = true;
  Walk({2, 5});
  PressEsc(3);  // the question left with Esc, then the channel menu, the pull-down
  Run();
  EXPECT_EQ(state.currentChannel, 5);
  // The symbol is set even when the question is left without an answer, and from the highest
  // channel present, 10, not from the current one, 5.
  EXPECT_THAT(screens.log, Contains("SetChannelSymbol 10"));

  screens.log.clear();
  Walk({2, 10, 2});  // "NON" for channel 10 closes the question
  // The highlight is still on channel 10; seven steps up bring it to channel 3, which the next
  // walk enters as its item 1.
  for (int i = 0; i < 7; ++i) Press(Up);
  Walk({1, 2});  // then "NON" for channel 3
  PressEsc(2);
  Run();
  // Without channel 10 the highest is 3, and with no channel left it is 0. The whole log is
  // compared, so a call too many fails as well.
  EXPECT_EQ(screens.log, (std::vector<std::string>{
                             "ChannelPresenceAction 2 @24,13 [48,3]", "SetChannelSymbol 3",
                             "ChannelPresenceAction 2 @24,6 [48,3]", "SetChannelSymbol 0"}));
  EXPECT_EQ(state.currentChannel, 3);
}

TEST_F(ConfigTreeTest, SelectiveCallPresenceOuiStaysOpenNonClosesAtOnce) {
  // The first index is the Enter that opens the question, the second the Enter on "OUI".
  const std::vector<std::size_t> oui = Walk({3, 1});
  const std::size_t back = Press(Esc);  // leaves the selective-call menu
  // The highlight stayed on "OUI", so item 2 is one step down.
  Walk({2});                            // "NON": the question closes by itself
  Press(Esc);                           // so this Esc closes the pull-down
  Run();
  EXPECT_FALSE(config.selcall.selectiveCallsPresent);
  // Behind the selective-call menu the question is still open, its panel
  // redrawn with the new value.
  EXPECT_EQ(GridSlice(grids[back + 1], 3, 46, 48), "oui");
  EXPECT_EQ(GridSlice(grids[back + 1], 5, 9, 13), "│OUI│");
  // The screen on which "OUI" was chosen still has the value found at the opening.
  EXPECT_EQ(GridSlice(grids[oui[1]], 3, 46, 48), "non");
  // Once when the question opens and once for each of the two answers.
  EXPECT_EQ(std::count(screens.log.begin(), screens.log.end(), "ShowSelectiveCallPresence"), 3);
}

TEST_F(ConfigTreeTest, SimplifiedProgrammingOpensNoMenuWhileTheStandardChoiceIsPending) {
  screens.choicePending = true;
  const std::vector<std::size_t> enters = Walk({3, 1, 2, 2});
  // Four levels are open: the programming menu, the selective-call menu, the question and the
  // pull-down. Had the simplified menu opened, a fifth Esc would be needed, as in the second half.
  PressEsc(4);
  Run();
  EXPECT_EQ(screens.log,
            (std::vector<std::string>{"ShowSelectiveCallPresence", "ShowSelectiveCallPresence",
                                      "ChooseStandard @8,11 [50,3]"}));
  EXPECT_TRUE(grids[enters.back() + 1] == grids[enters.back()]);  // panel closed, no menu

  screens.choicePending = false;
  screens.log.clear();
  Walk({3, 1, 2, 2});
  PressEsc(5);
  Run();
  // The pattern is written when the simplified menu does open; the exact log above shows that it
  // is not while the choice is pending.
  EXPECT_THAT(screens.log, Contains("WriteStateEmissionPattern"));
}

// Gives the tree a help file of 2000 lines in which each line holds its own number, so the text on
// the screen tells which range was read.
class ConfigTreeHelpTest : public ConfigTreeTest {
 protected:
  ConfigTreeHelpTest() {
    std::string text;
    for (int n = 1; n <= 2000; ++n) text += "L" + std::to_string(n) + "\r\n";
    dir.WriteFile("px3aide.hlp", text);
  }
  testing::ScratchDir dir;
};

// Moves the highlight to an item without entering it, presses F1 and checks the first and last
// help lines shown. Several items may share one topic, and the advanced and simplified menus may
// stop at different lines for the same item.
TEST_F(ConfigTreeHelpTest, F1ShowsTheHighlightedItemsRange) {
  struct Case {
    std::vector<int> path;  // to the menu
    int item;
    int first, last;
  };
  const Case cases[] = {
      {{1}, 1, 951, 952},                    // "Type de poste", out of file order
      {{1, 1}, 4, 961, 964},                 // one topic for the four types
      {{2}, 17, 1231, 1233},                 // one topic for the channels
      {{4}, 15, 1991, 1998},                 // "Gestion touche OPTION en COM"
      {{3}, 2, 191, 194},                    // "NON"
      {{3, 1, 3}, 5, 1781, 1784},            // "en fonctio. mode renvoi"
      {{3, 1, 2, 1, 3}, 8, 831, 843},        // advanced "Emission lors d'appui alt."
      {{3, 1, 2, 2, 3}, 4, 831, 842},        // the simplified one
      {{3, 1, 2, 1, 1, 2, 1}, 3, 651, 654},  // special "Durées"
      {{3, 1, 2, 1, 1, 1, 1}, 3, 651, 653},  // regular "Durées"
      {{3, 1, 2, 2, 1, 1, 1}, 1, 641, 646},  // simplified "tons"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first));
    Walk(c.path);
    for (int i = 1; i < c.item; ++i) Press(Down);
    Press(F1);
    // This key is typed while the help is up, so its index is that of the help screen; it also
    // closes the help, which leaves the Escs to the menus.
    const std::size_t shown = Press(Key::Plain(' '));
    PressEsc(c.path.size() + 1);
    Run();
    const ScreenGrid& help = grids[shown];
    // Both ends count: 951 to 952 is two lines, on rows 8 and 9.
    const int lines = c.last - c.first + 1;
    // Gives the frame and six cells, the seven columns 19 to 25. A number has at most four digits
    // here; a text longer than six would make the padding wrap round.
    const auto line = [](int n) {
      std::string text = "L" + std::to_string(n);
      return "║" + text + std::string(6 - text.size(), ' ');
    };
    EXPECT_EQ(GridSlice(help, 8, 19, 25), line(c.first)) << Dump(help);
    EXPECT_EQ(GridSlice(help, 7 + lines, 19, 25), line(c.last));
    // A shorter topic must be followed by a blank row, which proves that the range stops there.
    // The longest one, 831 to 843, has 13 lines and is left out of this check.
    if (lines < 13) {
      EXPECT_EQ(GridSlice(help, 8 + lines, 19, 25), "║      ");
    }
  }
}

TEST_F(ConfigTreeHelpTest, PersonnalisaOfTheMainMenuOpensTheTree) {
  dir.CopyDataFile("PROGDEF.PX3");
  // Welcome, "Personnalisa.", "Canaux", back out, "Sortie".
  terminal.Type({Key::Plain(' '), Enter, Down, Enter, Esc, Esc, Left, Enter});
  // The application builds its own menus, so the fixture's tree is not used here; its key hook
  // still fills grids.
  Application app(console);
  EXPECT_EQ(app.Run(), 0);
  ASSERT_GE(grids.size(), 5u);
  // The keys were not typed through Press, so the index is counted by hand: the fifth key, the
  // first Esc, is typed on the open channel menu. The menu and its panel stand where the channel
  // case above expects them.
  EXPECT_EQ(GridSlice(grids[4], 3, 22, 30), "│Canal 01");
  EXPECT_EQ(GridSlice(grids[4], 2, 47, 47), "╔");
}

}  // namespace
}  // namespace px3
