/*
 * Drives the file pull-down with typed keys and checks what ends up on disk, in the held image and
 * on the screen. A test queues its keys first, then RunFileMenu consumes them, the last Esc
 * closing the pull-down. Alerts and questions are gone once the menu returns, so hooks on the key
 * waits copy the screen while it runs and the test looks at the copies afterwards. Directory,
 * configuration and status field belong to the fixture, so a second run within a test starts from
 * what the first one left. Relative paths work because the scratch directory is the working
 * directory.
 */
#include "files/file_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "config/consistency_checks.h"
#include "image/codec.h"
#include "image/codec_type_and_code.h"
#include "image/config_file.h"
#include "image/default_config.h"
#include "platform/files/drive_probe.h"
#include "scratch_dir.h"
#include "tui/host_path.h"
#include "tui/menu.h"
#include "ui_fixture.h"
#include "unprivileged.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;
using namespace testing::key;
using ::testing::Contains;
using testing::Key;

// The main menu opens the "Fichier" pull-down at (26, 3); its items go by
// their first letters C, S and I. A save first shows the directory list,
// where Esc chooses the directory shown.
class FileMenuTest : public testing::UiFixture {
 protected:
  // Starts without drive letters A: and B:, so no drive menu comes between the pull-down and the
  // lists. The status field begins with PROGDEF.PX3, which lets a test see that a refused load or
  // save left the name alone.
  FileMenuTest() {
    UseDrives("", "");
    files.statusFileName = "PROGDEF.PX3";
    status.Open();
    status.ShowStatusFileName(files.statusFileName);
  }

  // The third place, shown as C: in the drive menu, is the scratch directory, so whatever a test
  // saves there is removed from the user's view and found by ConfigFiles.
  void UseDrives(std::string_view a, std::string_view b) {
    files.drives = DetectDrives(a, b, dir.path());
  }

  // Runs the pull-down on the keys typed so far, which close it with Esc.
  void RunFileMenu() {
    FileMenu fileMenu(console, editor, configuration, files, status,
                      [this](const EepromImage& printed) {
                        // onPrint is empty in most runs, and calling an empty std::function would
                        // throw.
                        if (onPrint) onPrint(printed);
                      });
    PullDownMenu menu(console);
    menu.Init(
        26, 3, {"Chargement", "Sauvegarde", "Impression"},
        [&](int item) { return fileMenu.FileMenuAction(item, menu.ItemPosition()); }, nullptr,
        console.palette().menuColours);
    // A key left over means that the menu closed earlier than the test meant, so its later keys
    // were never tried.
    EXPECT_EQ(terminal.keysLeft(), 0u);
  }

  // Keeps columns x1..x2 of row y as they are at every wait for a key.
  const std::vector<std::string>& WatchRow(int y, int x1, int x2) {
    // The hook adds to the member that is returned by reference, so the caller may take the
    // reference before the run and read it after. Nothing is cleared here: a loop over several
    // cases has to empty watched itself.
    terminal.OnKeyWait([=, this] { watched.push_back(Slice(y, x1, x2)); });
    return watched;
  }

  // The field is 14 columns wide: a blank, then 13 for the name.
  std::string StatusText() { return Slice(24, 1, 14); }

  // Paths are relative to the scratch directory and include its subdirectories, as in
  // "disk_a/ABC.PX3". The extension is compared with its case, so "low.px3" is not listed. Sorting
  // is needed because directory iteration has no fixed order.
  std::vector<std::string> ConfigFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.path().extension() == ".PX3") names.push_back(fs::relative(e.path(), dir.path()).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Puts the factory image in place before the menu runs, so that a test can take heldImage() as
  // the state a refused load must keep.
  void LoadFactoryConfig() {
    EepromImage image{};
    ASSERT_EQ(ReadDefaultConfig(testing::DataDir(), image), DefaultConfigStatus::kLoaded);
    configuration.Load(image);
  }

  testing::ScratchDir dir;
  Configuration configuration;
  // A reference into configuration, so a load done through the menu shows here without fetching it
  // again. It has to be declared after configuration, as members are initialised in that order.
  RadioConfig& config = configuration.config();
  EditorState editor;
  FileState files;
  StatusField status{console};
  // Stands in for the printer; receives the image that the print item hands over.
  std::function<void(const EepromImage& printed)> onPrint;
  // Filled by WatchRow, one entry for each wait for a key.
  std::vector<std::string> watched;
};

TEST_F(FileMenuTest, SaveWritesTheEncodedImageUnderTheNameInCapitals) {
  config.typeAndCode.radioType = kVU80;
  config.typeAndCode.accessCode = "12345678";
  // The expected image is encoded here, apart from the menu, so the file is compared with
  // something the save did not produce.
  EepromImage encoded{};
  EncodeImage(config, encoded);
  struct Case {
    const char* typed;
    bool enter;  // eight characters end the field by themselves
    const char* saved;
  };
  const Case cases[] = {{"ABC", true, "ABC.PX3"},
                        {"abc", true, "ABC.PX3"},
                        {"a_9Z", true, "A_9Z.PX3"},
                        {"abcdefgh", false, "ABCDEFGH.PX3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // "ABC" and "abc" give the same file name. Without the removal the second case would meet the
    // first one's file, and the replacement question would take its keys.
    for (const std::string& name : ConfigFiles()) fs::remove(dir.path() / name);
    terminal.Type({Key::Plain('S'), Esc});
    terminal.TypeText(c.typed);
    if (c.enter) terminal.Type(Enter);
    terminal.Type(Esc);
    RunFileMenu();

    EXPECT_EQ(ConfigFiles(), std::vector<std::string>{c.saved});
    const std::string text = dir.ReadFile(c.saved);
    EXPECT_EQ(text, FormatConfigText(encoded));
    // A complete file has 510 lines; the refusal test further down shows that 509 are not
    // accepted.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 510);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    // The name is filled with blanks to 13 columns, which also wipes a longer name before it:
    // "ABC.PX3" has 7 characters and gets 6 blanks.
    EXPECT_EQ(StatusText(), " " + std::string(c.saved) + std::string(13 - std::strlen(c.saved), ' '));
    EXPECT_EQ(files.currentDirectory, dir.path());
  }
}

TEST_F(FileMenuTest, EscInTheNameFieldSavesNothing) {
  config.typeAndCode.accessCode = "12345678";
  // The first Esc takes the directory shown, the second leaves the name field with "A" in it, the
  // third closes the pull-down.
  terminal.Type({Key::Plain('S'), Esc, Key::Plain('A'), Esc, Esc});
  RunFileMenu();
  EXPECT_THAT(ConfigFiles(), ::testing::IsEmpty());
  EXPECT_EQ(StatusText(), " PROGDEF.PX3  ");
  EepromImage encoded{};
  EncodeImage(config, encoded);
  EXPECT_EQ(configuration.heldImage(), encoded) << "the image is encoded before the name is asked for";
}

TEST_F(FileMenuTest, NameWindowShowsTheDirectoryCutToFit) {
  // The last part of the path alone has 28 characters, more than the window can show, so the path
  // is cut wherever the scratch directory lies.
  const fs::path deep = dir.path() / "a-directory-with-a-long-name";
  fs::create_directories(deep);
  UseDrives(deep.string(), "");
  std::vector<std::string> rows;
  terminal.OnKeyWait([&] {
    // Takes the picture once, at the first wait with the title on row 11; later waits find rows
    // filled and add nothing.
    if (Slice(11, 10, 24) != "sauvegarde dans" || !rows.empty()) return;
    for (int y = 11; y <= 13; ++y) rows.push_back(Slice(y, 3, 32));
    rows.push_back(Row(25));
  });
  terminal.Type({Key::Plain('S'), Key::Plain('A'), Esc, Esc, Esc});
  RunFileMenu();

  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], " ╔════ sauvegarde dans ═════╗ ");
  EXPECT_EQ(rows[1], " ║                          ║ ");
  // The slice has 30 columns. Blanks and frame take 6 of them and the dots 3, which leaves 21 for
  // the end of the path.
  const std::string tail = deep.string().substr(deep.string().size() - 21);
  EXPECT_EQ(rows[2], " ╚ ..." + tail + " ╝ ");
  EXPECT_EQ(rows[3], std::string(28, ' ') + "Entrez le nom du fichier" + std::string(28, ' '));
}

// Runs the same save twice, first answered N and then o, and compares file and status name after
// each.
TEST_F(FileMenuTest, AnExistingFileIsReplacedOnlyAfterO) {
  dir.WriteFile("ABC.PX3", "old\r\n");
  const auto& question = WatchRow(12, 5, 51);
  terminal.Type({Key::Plain('S'), Esc});
  // The return ends the name, x is no answer and rings the bell, N keeps the file.
  terminal.TypeText("ABC\rxN");
  terminal.Type(Esc);
  RunFileMenu();
  const std::string text = "remplacement du fichier existant : O/N? ";
  // The row watched has 47 columns, two of them frame. The question has 40 characters, so 5 blanks
  // fill the remaining 45.
  EXPECT_THAT(question, Contains("│" + text + std::string(45 - text.size(), ' ') + "│"));
  EXPECT_EQ(terminal.bells(), 1) << "x rings the bell";
  EXPECT_EQ(dir.ReadFile("ABC.PX3"), "old\r\n");
  EXPECT_EQ(StatusText(), " PROGDEF.PX3  ");

  terminal.Type({Key::Plain('S'), Esc});
  // The answer is taken in small letters too.
  terminal.TypeText("ABC\ro");
  terminal.Type(Esc);
  RunFileMenu();
  EXPECT_EQ(dir.ReadFile("ABC.PX3"), FormatConfigText(configuration.heldImage()));
  EXPECT_EQ(StatusText(), " ABC.PX3      ");
}

// Names are typed in capitals, so saving LOW next to "low.px3" is a
// replacement of that file: the question is asked, the file keeps its own
// name, and the status field shows that name, as a load of it would.
TEST_F(FileMenuTest, ANameThatDiffersOnlyInLetterCaseReplacesTheExistingFile) {
  dir.WriteFile("low.px3", "old\r\n");
  const auto& question = WatchRow(12, 6, 50);
  terminal.Type({Key::Plain('S'), Esc});
  terminal.TypeText("low\rN");
  terminal.Type(Esc);
  RunFileMenu();
  EXPECT_THAT(question, Contains(::testing::HasSubstr("remplacement du fichier existant")));
  EXPECT_EQ(dir.ReadFile("low.px3"), "old\r\n");

  terminal.Type({Key::Plain('S'), Esc});
  terminal.TypeText("LOW\rO");
  terminal.Type(Esc);
  RunFileMenu();
  EXPECT_EQ(dir.ReadFile("low.px3"), FormatConfigText(configuration.heldImage()));
  // ConfigFiles would not list a name in small letters, so the directory is read directly. One
  // entry proves that no LOW.PX3 was made next to the old file.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"low.px3"});
  EXPECT_EQ(StatusText(), " low.px3      ");
}

// Renaming over a read-only file would work (the directory allows it), but
// the user could not open it for writing: "lecteur non pret", file kept.
// Root passes every permission check, so the save runs as an unprivileged
// user.
TEST_F(FileMenuTest, AFileTheUserMayNotWriteIsNotReplaced) {
  // Everyone may create and rename in the directory, so the refusal can come only from the mode of
  // the file itself.
  fs::permissions(dir.path(), fs::perms(0777));
  dir.WriteFile("RO.PX3", "old\r\n");
  fs::permissions("RO.PX3", fs::perms(0444));
  if (testing::RunningAsRoot()) {
    // Gives the file to the user the save will run as. Without root it already belongs to the user
    // running the test.
    ASSERT_EQ(::chown("RO.PX3", testing::kNobodyUser, testing::kNobodyGroup), 0);
  }
  // The block reports through its result: 0 when the alert appeared and the status name stayed, 1
  // otherwise. No result at all means that the save could not be run as that user, and the test is
  // skipped.
  const std::optional<int> seen = testing::RunUnprivileged([&] {
    const auto& alert = WatchRow(12, 5, 26);
    terminal.Type({Key::Plain('S'), Esc});
    // The name and return, O to the replacement question, then a blank to dismiss the alert.
    terminal.TypeText("RO\rO ");
    terminal.Type(Esc);
    RunFileMenu();
    const bool refused = std::find(alert.begin(), alert.end(), "║  lecteur non pret  ║") != alert.end();
    return refused && StatusText() == " PROGDEF.PX3  " ? 0 : 1;
  });
  if (!seen) GTEST_SKIP() << "no unprivileged user to run the save as";
  EXPECT_EQ(*seen, 0) << "the save is refused with the drive alert";
  EXPECT_EQ(dir.ReadFile("RO.PX3"), "old\r\n");
}

TEST_F(FileMenuTest, LoadDecodesThePickedFileAndASaveGivesItBack) {
  // The one configuration file in the directory, so Enter in the list picks it without moving.
  fs::copy_file(testing::DataDir() / "PROGDEF.PX3", dir.path() / "CONF1.PX3");
  const auto& hints = WatchRow(25, 1, 80);
  terminal.Type({Key::Plain('C'), Enter, Esc});
  RunFileMenu();
  EXPECT_THAT(hints, Contains(::testing::HasSubstr("Esc: annulation")));  // the file list ran
  EXPECT_EQ(config.typeAndCode.radioType, kZA160);
  EXPECT_EQ(config.typeAndCode.accessCode, "40718253");
  EXPECT_EQ(FormatConfigText(configuration.heldImage()), dir.ReadFile("CONF1.PX3"));
  EXPECT_EQ(StatusText(), " CONF1.PX3    ");
  EXPECT_EQ(files.fileName, "CONF1.PX3");

  // Saves the loaded configuration under a second name. Equal texts show that decoding and
  // encoding lose nothing of this file.
  terminal.Type({Key::Plain('S'), Esc});
  terminal.TypeText("copy\r");
  terminal.Type(Esc);
  RunFileMenu();
  EXPECT_EQ(dir.ReadFile("COPY.PX3"), dir.ReadFile("CONF1.PX3"));
}

// A file of type 4 (a type without a band of its own) loaded over a
// configuration of a known type is judged as when it is loaded at start:
// its frequencies fit no band, so the checks before programming refuse it,
// as px3 check does.
TEST_F(FileMenuTest, AFileOfTypeFourIsJudgedAsWhenLoadedAtStart) {
  LoadFactoryConfig();
  // Makes sure a band of the former type is set, since the test is about it not staying in force
  // after the load of type 4.
  ASSERT_EQ(config.typeAndCode.bandLowMHz, 136);
  EepromImage typeFour = configuration.heldImage();
  // Changes the type in the image alone and leaves the frequencies as they were.
  typeFour[kRadioTypeIndex] = 4;
  ASSERT_TRUE(WriteConfigFile(dir.path() / "TYPE4.PX3", typeFour).ok());
  terminal.Type({Key::Plain('C'), Enter, Esc});
  RunFileMenu();
  ASSERT_EQ(config.typeAndCode.radioType, 4);
  // A fresh configuration knows no earlier type. The one loaded through the menu must fail the
  // same check as this one, number 3.
  RadioConfig atStart;
  DecodeImage(typeFour, atStart);
  EXPECT_EQ(FirstFailedCheck(config), FirstFailedCheck(atStart));
  ASSERT_TRUE(FirstFailedCheck(config).has_value());
  EXPECT_EQ(FirstFailedCheck(config)->number, 3);
}

TEST_F(FileMenuTest, AFileThatIsNotAConfigurationIsRefused) {
  LoadFactoryConfig();
  const EepromImage before = configuration.heldImage();
  std::string short509, word;
  for (int i = 0; i < 509; ++i) short509 += "1\r\n";
  // This text has the right 510 lines, and the third alone is not a number, so the count cannot be
  // the reason for the refusal.
  for (int i = 0; i < 510; ++i) word += i == 2 ? "abc\r\n" : "1\r\n";
  const std::map<std::string, std::string> contents = {
      {"509 lines", short509}, {"a word", word}, {"empty", ""}, {"binary", "\x01\xFF\r\n"}};
  for (const auto& [what, content] : contents) {
    SCOPED_TRACE(what);
    dir.WriteFile("BAD.PX3", content);
    // Without this the alert of the case before would satisfy the check of this one.
    watched.clear();
    const auto& alert = WatchRow(12, 5, 26);
    // The blank dismisses the alert; the Esc after it closes the pull-down.
    terminal.Type({Key::Plain('C'), Enter, Key::Plain(' '), Esc});
    RunFileMenu();
    EXPECT_THAT(alert, Contains("║  fichier illisible ║"));
    // The refused file must not leave a partly loaded configuration behind.
    EXPECT_EQ(configuration.heldImage(), before);
    EXPECT_EQ(config.typeAndCode.radioType, kZA160);
    EXPECT_EQ(StatusText(), " PROGDEF.PX3  ");
  }
}

// The list shows regular files only, but what stands under a listed name
// may change before it is opened: a FIFO would hold the open for good and
// /dev/zero would be read without end. Both get the alert at once.
TEST_F(FileMenuTest, AFifoOrADeviceInPlaceOfAListedFileIsRefused) {
  LoadFactoryConfig();
  const EepromImage before = configuration.heldImage();
  for (const std::string what : {"FIFO", "/dev/zero"}) {
    SCOPED_TRACE(what);
    // In the first round there is nothing to remove, which fs::remove accepts. In the second it
    // removes the FIFO, as the copy needs a free name.
    fs::remove("BAD.PX3");
    fs::copy_file(testing::DataDir() / "PROGDEF.PX3", dir.path() / "BAD.PX3");
    int waits = 0;
    std::vector<std::string> alert;
    terminal.OnKeyWait([&] {
      // The first wait belongs to the pull-down and the second to the list, which by then has been
      // read with a regular file under this name. The exchange happens just before Enter picks it.
      if (++waits == 2) {  // the file list waits for Enter
        fs::remove("BAD.PX3");
        if (what == "FIFO") {
          ASSERT_EQ(mkfifo("BAD.PX3", 0644), 0);
        } else {
          fs::create_symlink("/dev/zero", "BAD.PX3");
        }
      }
      alert.push_back(Slice(12, 5, 26));
    });
    terminal.Type({Key::Plain('C'), Enter, Key::Plain(' '), Esc});
    RunFileMenu();
    EXPECT_THAT(alert, Contains("║  fichier illisible ║"));
    EXPECT_EQ(configuration.heldImage(), before);
    EXPECT_EQ(StatusText(), " PROGDEF.PX3  ");
  }
}

TEST(DriveMenuItems, FollowTheDrivesFound) {
  struct Case {
    bool a, b, c;
    std::vector<std::string> items;
  };
  // In these rows a menu needs A and at least one other drive. A alone, or C without A, gives an
  // empty list.
  const Case cases[] = {{true, true, true, {"A:", "B:", "C:"}},
                        {true, false, true, {"A:", "C:"}},
                        {true, true, false, {"A:", "B:"}},
                        {true, false, false, {}},
                        {false, false, true, {}},
                        {false, false, false, {}}};
  for (const Case& c : cases) {
    DriveSetup drives;
    drives.floppyPresent = c.a;
    drives.secondFloppyPresent = c.b;
    drives.hardDiskPresent = c.c;
    EXPECT_EQ(DriveMenuItems(drives), c.items) << c.a << c.b << c.c;
  }
}

TEST_F(FileMenuTest, DriveMenuOnlyWithADriveAConfigured) {
  fs::create_directories("disk_a");
  UseDrives("disk_a", "");
  std::vector<std::string> menu;
  // Copies the drive menu once, at the first wait where "A:" stands in its first row. B: is not
  // configured and has no row.
  terminal.OnKeyWait([&] {
    if (menu.empty() && Slice(6, 28, 29) == "A:")
      for (int y = 5; y <= 8; ++y) menu.push_back(Slice(y, 27, 30));
  });
  terminal.Type({Key::Plain('S'), Key::Plain('A'), Esc});  // "Sauvegarde" on A:
  terminal.TypeText("ABC\r");
  terminal.Type(Esc);
  RunFileMenu();
  EXPECT_EQ(menu, (std::vector<std::string>{"┌──┐", "│A:│", "│C:│", "└──┘"}));
  EXPECT_EQ(ConfigFiles(), std::vector<std::string>{"disk_a/ABC.PX3"});
  EXPECT_EQ(files.driveChoice, "A:");

  terminal.Type({Key::Plain('C'), Esc, Esc});  // Esc in the drive menu: nothing happens
  RunFileMenu();
  // Leaving the drive menu with Esc does not keep the "A:" of the save before; the choice becomes
  // "0".
  EXPECT_EQ(files.driveChoice, "0");
  EXPECT_EQ(StatusText(), " ABC.PX3      ");

  terminal.Type({Key::Plain('S'), Key::Plain('C'), Esc});  // C: is the working directory
  terminal.TypeText("DEF\r");
  terminal.Type(Esc);
  RunFileMenu();
  EXPECT_EQ(ConfigFiles(), (std::vector<std::string>{"DEF.PX3", "disk_a/ABC.PX3"}));
}

TEST_F(FileMenuTest, ADriveThatTakesNoFileIsNotReady) {
  UseDrives("no-such-directory", "");
  struct Case {
    const char* what;
    std::vector<Key> keys;
  };
  // The load has its alert as soon as the drive is picked, so the blank follows A directly. The
  // save is given a name and Enter before its alert.
  const Case cases[] = {
      {"load", {Key::Plain('C'), Key::Plain('A'), Key::Plain(' '), Esc}},
      {"save", {Key::Plain('S'), Key::Plain('A'), Key::Plain('X'), Enter, Key::Plain(' '), Esc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    watched.clear();
    const auto& alert = WatchRow(12, 5, 26);
    for (const Key& k : c.keys) terminal.Type(k);
    RunFileMenu();
    EXPECT_THAT(alert, Contains("║  lecteur non pret  ║"));
    EXPECT_EQ(StatusText(), " PROGDEF.PX3  ");
  }
  // A failed save must not create the missing directory to make room for the file.
  EXPECT_FALSE(fs::exists("no-such-directory"));
}

TEST_F(FileMenuTest, AFailedSaveIsNotReportedAsSaved) {
  fs::create_directories("ABC.PX3");  // a directory in the way of the file
  // The file inside shows afterwards that the directory was not emptied or replaced.
  dir.WriteFile("ABC.PX3/keep", "keep");
  const auto& alert = WatchRow(12, 5, 29);
  terminal.Type({Key::Plain('S'), Esc});  // Esc in the directory list: this directory
  // A directory of that name counts as existing, so O answers the replacement question and the
  // blank dismisses the alert.
  terminal.TypeText("ABC\rO ");
  terminal.Type(Esc);
  RunFileMenu();
  EXPECT_THAT(alert, Contains("║  écriture impossible  ║"));
  EXPECT_EQ(StatusText(), " PROGDEF.PX3  ");
  EXPECT_EQ(dir.ReadFile("ABC.PX3/keep"), "keep");
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename(), "ABC.PX3") << "no temporary file is left";
}

// Another user's link in a sticky folder everyone writes (/tmp) is not
// followed: the alert names it and the file it points to is kept.
TEST_F(FileMenuTest, ALinkOfAnotherUserInASharedFolderIsNamedAndNotFollowed) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "a link of another user needs root to make";
  fs::create_directory("victim");
  dir.WriteFile("victim/OWN.PX3", "old\r\n");
  // The mode of a shared folder such as /tmp: writable by everyone, with the sticky bit.
  fs::permissions(dir.path(), fs::perms(01777));
  fs::create_symlink(dir.path() / "victim/OWN.PX3", "ABC.PX3");
  // lchown changes the owner of the link; chown would follow it and change the file it points to.
  ASSERT_EQ(::lchown("ABC.PX3", testing::kNobodyUser, testing::kNobodyGroup), 0);
  std::vector<std::string> title, name;
  terminal.OnKeyWait([&] {
    title.push_back(Slice(12, 5, 31));
    name.push_back(Slice(13, 5, 31));
  });
  terminal.Type({Key::Plain('S'), Esc});
  terminal.TypeText("ABC\rO ");
  terminal.Type(Esc);
  RunFileMenu();
  EXPECT_THAT(title, Contains(::testing::HasSubstr("  lien symbolique refusé ")));
  const std::string shown = ScreenText((dir.path() / "ABC.PX3").string());
  // The slice has 27 columns, so a long path cannot appear whole; a blank and the first 25
  // characters are compared.
  EXPECT_THAT(name, Contains(::testing::HasSubstr(" " + shown.substr(0, 25))));
  EXPECT_EQ(dir.ReadFile("victim/OWN.PX3"), "old\r\n");
  EXPECT_EQ(StatusText(), " PROGDEF.PX3  ");
}

TEST_F(FileMenuTest, DriveProbeLeavesTheDirectoryAsItWas) {
  dir.WriteFile("fich", "the user's own file");
  // Compares names alone, so the content of the file is checked separately.
  const auto listing = [&] {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path());
    return names;
  };
  const auto before = listing();
  EXPECT_TRUE(ProbeDrive(dir.path()));
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(dir.ReadFile("fich"), "the user's own file");
  EXPECT_FALSE(ProbeDrive(dir.path() / "missing"));
}

TEST_F(FileMenuTest, PrintingEncodesTheImageUnderItsHint) {
  config.typeAndCode.accessCode = "12345678";
  EepromImage encoded{};
  EncodeImage(config, encoded);
  std::string hintWhilePrinting;
  EepromImage imageWhilePrinting{};
  // Hint and image are copied while the print runs, the moment the hint has to be on the screen.
  onPrint = [&](const EepromImage& printed) {
    hintWhilePrinting = Row(25);
    imageWhilePrinting = printed;
  };
  terminal.Type({Key::Plain('I'), Esc});
  RunFileMenu();
  EXPECT_NE(hintWhilePrinting.find("impression en cours"), std::string::npos);
  EXPECT_EQ(imageWhilePrinting, encoded);
}

TEST_F(FileMenuTest, StatusFieldShowsTheNameCutToTheField) {
  status.ShowStatusFileName("CONFIGURATION-LONGUE.PX3");
  // 13 characters of the name fit behind the blank, which is exactly "CONFIGURATION".
  EXPECT_EQ(StatusText(), " CONFIGURATION");
  // Column first, then row, the reverse of Slice: this is the last column of the field.
  EXPECT_EQ(AttrAt(14, 24), 0x70);
  status.ShowStatusFileName("");
  EXPECT_EQ(StatusText(), std::string(14, ' '));
  status.Close();
  status.ShowStatusFileName("ABC.PX3");  // a closed field draws nothing
  EXPECT_EQ(StatusText(), std::string(14, ' '));
}

}  // namespace
}  // namespace px3
