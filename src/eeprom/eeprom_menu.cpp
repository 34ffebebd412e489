/*
 * Puts the radio link on the screen: the connection dialogue, then programming, reading, verifying
 * and restoring factory values. Each operation opens a progress window, hands its reporter to the
 * conversation, closes the window, and then acts on the outcome. EepromMenuAction turns stopped,
 * failed and timed-out outcomes into alerts, so an operation that has shown its own alert for such
 * a case returns an empty outcome. The configuration and the status file name belong to the caller
 * and are reached by reference through context_, which must not outlive them.
 */
#include "eeprom/eeprom_menu.h"

#include <algorithm>

#include "eeprom/transfer_progress.h"
#include "platform/text/cp437.h"
#include "tui/alert.h"
#include "platform/terminal/keys.h"

namespace px3 {

namespace {

constexpr std::uint8_t kProgressBackground = 15;
constexpr std::uint8_t kProgressForeground = 0;
constexpr Clock::Ms kVerifiedShown = 2000;

std::string EscHint(std::string_view what) {
  return HintText().Key("Esc").Text(what).str();
}

// A transfer's window on one row from column x1 to x2, with its hint and
// its text.
class TransferWindow {
 public:
  TransferWindow(Console& console, int x1, int x2, int y, std::string_view hint,
                 std::string_view text)
      : console_(console), window_(console), hint_(console) {
    window_.Init(x1, y, x2, y, {.saveUnder = true, .framed = true, .doubleLine = true},
                 kProgressBackground, kProgressForeground);
    hint_.Init(hint);
    // The text goes to the current window, so this one has to be made current before the Write.
    window_.MakeCurrent();
    console_.Write(text);
  }
  ~TransferWindow() { Close(); }
  TransferWindow(const TransferWindow&) = delete;
  TransferWindow& operator=(const TransferWindow&) = delete;

  Window& window() { return window_; }
  void CloseHint() { hint_.Done(); }
  // Runs from the destructor too, and after CloseHint the hint is ended a second time, so Done
  // must remain repeatable on both members.
  void Close() {
    window_.Done();
    hint_.Done();
  }

 private:
  Console& console_;
  Window window_;
  HintLine hint_;
};

}  // namespace

// The function returned keeps a reference to console and must not outlive it. Each call empties
// the waiting keys up to the first Esc; keys typed after that Esc stay queued.
std::function<bool()> StopOnEscape(Console& console) {
  return [&console] {
    while (console.KeyPressed()) {
      std::uint8_t key = console.ReadKey();
      if (key == keys::kExtended) key = console.ReadKey();
      if (key == keys::kEsc) return true;
    }
    return false;
  };
}

EepromMenu::EepromMenu(Console& console, EepromMenuContext context, set::Conversation* conversation,
                       std::string deviceProblem)
    : console_(console),
      context_(std::move(context)),
      conversation_(conversation),
      deviceProblem_(std::move(deviceProblem)) {}

bool EepromMenu::ConnectRadio(int c, int r) {
  // Cleared first, so that a refused or failed attempt does not leave linkConnected() true from an
  // earlier one.
  linkConnected_ = false;
  // Asked again at each attempt, since a line can come and go; without this callback the text
  // given to the constructor stands for good.
  if (context_.lineProblem) deviceProblem_ = context_.lineProblem();
  if (!conversation_ || !deviceProblem_.empty()) {
    ShowDeviceProblem();
    return false;
  }
  HintLine hint(console_);
  hint.Init("liaison avec la eeprom");
  const AlertColours& colours = console_.palette().alertColours;
  Window window(console_);
  window.Init(c - 3, r + 2, c + 29, r + 5, {.saveUnder = true, .framed = true, .doubleLine = true},
              colours.background, colours.foreground);
  window.SetTitle("connexion");
  console_.WriteLine("      Eteignez le poste");
  console_.WriteLine(" Entrez en mode personnalisation");
  console_.WriteLine("  en composant la clef d'accès"_cp);
  console_.Write("   Esc : abandon de la liaison");
  // Connect holds control until it ends, so the instructions must be on the screen before it
  // starts.
  console_.Present();
  console_.Beep();
  linkConnected_ = conversation_->Connect().done();
  // Keys pressed during the wait are dropped, or they would act on whatever screen comes next.
  console_.FlushKeyboard();
  window.Done();
  hint.Done();
  return linkConnected_;
}

bool EepromMenu::EepromMenuAction(int item, Point itemPosition) {
  if (!conversation_) return false;
  const int c = itemPosition.X;
  const int r = itemPosition.Y;
  // Stays as constructed for an unknown item. No alert then follows, which relies on a default
  // outcome being neither stopped, failed nor timed out; the empty outcomes returned by the
  // operations rely on it too.
  set::Outcome outcome;
  switch (item) {
    case 1:
      outcome = Program(c, r);
      break;
    case 2:
      outcome = Read(c, r);
      break;
    case 3:
      outcome = VerifyRadio(c, r);
      break;
    case 4:
      outcome = RestoreFactoryProgramming(c, r);
      break;
    default:
      break;
  }
  if (outcome.result == set::Result::kStopped) ShowLinkError(20, 5, kAborted);
  // A timeout and a failure give the same alert; only a stop by the user has its own text.
  if (outcome.result == set::Result::kFailed || outcome.result == set::Result::kTimedOut)
    ShowLinkError(17, 5, kFailed);
  return false;
}

void EepromMenu::OpenProgressWindow(Window& window, int x1, int y1, int x2, int y2,
                                    std::string_view text) {
  window.Init(x1, y1, x2, y2, {.saveUnder = true, .framed = true, .doubleLine = true},
              kProgressBackground, kProgressForeground);
  window.MakeCurrent();
  // A text as wide as the window would scroll itself away once written:
  // its cells are filled without moving the cursor.
  if (static_cast<int>(text.size()) < x2 - x1 + 1) {
    console_.Write(text);
  } else {
    // ShowEnded's window is 24 columns wide, from c - 5 to c + 18. "  programmation terminée" has
    // 24 characters and comes here, while "  vérification réussie" has 22 and is written normally.
    console_.PokeText(text);
  }
}

void EepromMenu::ShowEnded(int c, int r, std::string_view text) {
  Window window(console_);
  OpenProgressWindow(window, c - 5, r + 2, c + 18, r + 2, text);
  console_.Delay(kVerifiedShown);
  window.Done();
}

set::Outcome EepromMenu::Program(int c, int r) {
  // The checks show their own error, so the empty outcome keeps EepromMenuAction from adding a
  // link alert. Nothing has been sent to the set at this point.
  if (!context_.runConsistencyChecks()) return {};
  set::Outcome outcome;
  {
    TransferWindow window(console_, c - 5, c + 18, r + 2, EscHint(" : abandon de la programmation"),
                          " programmation en cours");
    // Declared after the window it draws in, so it is destroyed first. The block ends both before
    // an alert or the closing message opens.
    TransferProgress progress(console_, window.window());  // presents the window
    outcome = conversation_->Program(
        context_.configuration.Image(), {.file = context_.statusFileName, .progress = progress.Reporter()});
  }
  if (!outcome.done()) return outcome;
  if (!outcome.endConfirmed) {
    // Every record was taken, but the set did not say it ended well: a
    // verification tells.
    ShowLinkError(10, 5, kEndNotConfirmed);
    return outcome;
  }
  // Reached only with a confirmed end: after an unconfirmed one the set may not hold this
  // configuration, so the callback is not told.
  if (context_.configurationKept) context_.configurationKept();
  ShowEnded(c, r, kProgrammingEnded);
  return outcome;
}

void EepromMenu::TakeRead(const set::Outcome& outcome) {
  // Dereferences the image without a test: call this only for an outcome that is done.
  context_.configuration.TakeRead(*outcome.read);
  context_.statusFileName.clear();
  // Must follow the clear, so that the field is redrawn empty. This callback is called without a
  // test and has to be set, unlike configurationKept and showCopyNotKept.
  context_.showStatusFileName();
  if (context_.configurationKept) context_.configurationKept();
  // A copy that could not be written is only reported; the configuration read just before stays in
  // place.
  if (!outcome.copyProblem.empty() && context_.showCopyNotKept) context_.showCopyNotKept();
}

set::Outcome EepromMenu::Read(int c, int r) {
  set::Outcome outcome;
  {
    TransferWindow window(console_, c - 2, c + 15, r + 2, EscHint(" : abandon de la lecture"),
                          " lecture en cours");
    TransferProgress progress(console_, window.window());
    outcome = conversation_->Read({.progress = progress.Reporter(),
                                   .keepCopy = context_.keepReadCopy,
                                   .base = context_.configuration.heldImage()});
  }
  // On a stop or a failure the configuration and the status field are left alone, and the outcome
  // goes up for its alert.
  if (outcome.done()) TakeRead(outcome);
  return outcome;
}

set::Outcome EepromMenu::RestoreFactoryProgramming(int c, int r) {
  set::Outcome outcome;
  {
    TransferWindow window(console_, c - 5, c + 19, r + 2, "Veuillez patienter",
                          " programmation en cours");
    // What the set held is read into the copies first, then up to ten
    // seconds of waiting, then the read after, without the hint: the
    // progress counts both reads, one half each.
    TransferProgress progress(console_, window.window());
    outcome = conversation_->RestoreFactory(
        {.progress =
             [&](const set::Progress& p) {
               // With a total of 100, 40 done in the backup is drawn as 40 of 200, or 20 %; the
               // factory request stands at 100 of 200, or 50 %; and 40 done in the last read is
               // 140 of 200, or 70 %. Without a copy to keep there is no first read, so p is
               // reported as it came.
               set::Progress whole = p;
               whole.total = 2 * p.total;
               if (p.stage == set::Stage::kFactoryRequest) whole.done = p.total;
               if (p.stage == set::Stage::kReading) {
                 // Called at every report of this stage, not just the first, so closing the hint
                 // has to be repeatable.
                 window.CloseHint();
                 whole.done = p.total + p.done;
               }
               progress.Report(context_.keepReadCopy ? whole : p);
             },
         .backupFirst = context_.keepReadCopy,
         .keepCopy = context_.keepReadCopy,
         .base = context_.configuration.heldImage()});
  }
  if (outcome.done()) TakeRead(outcome);
  // Only a failure is caught here; a stop or a timeout during the backup goes on to the usual
  // alerts of EepromMenuAction.
  if (outcome.stage == set::Stage::kBackup && outcome.result == set::Result::kFailed) {
    // Nothing was restored: the set still holds its programming.
    const std::string_view first =
        outcome.failure == set::Failure::kCopyNotKept ? kCopyNotKept : kFailed;
    ShowLinkErrorLines(17, 5, {first, kNothingRestored});
    return {};
  }
  return outcome;
}

set::Outcome EepromMenu::VerifyRadio(int c, int r) {
  set::Outcome outcome;
  {
    TransferWindow window(console_, c - 5, c + 18, r + 2,
                          EscHint(" : abandon de la vérification"_cp), " Vérification en cours"_cp);
    TransferProgress progress(console_, window.window());
    outcome = conversation_->Verify(
        context_.configuration.Image(), {.file = context_.statusFileName, .progress = progress.Reporter()});
  }
  if (!outcome.done()) return outcome;
  // A mismatch is a completed verification, not a link failure, so it gets its alert here.
  if (outcome.matches) {
    ShowEnded(c, r, "  vérification réussie"_cp);
  } else {
    ShowLinkError(15, 10, " Mauvaise programmation  Recommencez");
  }
  return outcome;
}

void EepromMenu::ShowLinkError(int x, int y, std::string_view text) {
  ShowLinkErrorLines(x, y, {text});
}

// The lines are views: their texts must live until the key is pressed. The vector is taken by
// value because long lines are shortened in it.
void EepromMenu::ShowLinkErrorLines(int x, int y, std::vector<std::string_view> lines) {
  HintLine hint(console_);
  hint.Init("Appuyez sur une touche");
  const AlertColours& colours = console_.palette().alertColours;
  Window window(console_);
  // A line too long for the screen is cut rather than stopping the program.
  const int room = console_.screenColumns() - 1 - (x - 5);
  std::size_t width = 0;
  for (std::string_view& line : lines) {
    if (static_cast<int>(line.size()) > room) line = line.substr(0, static_cast<std::size_t>(room));
    width = std::max(width, line.size());
  }
  const int rows = static_cast<int>(lines.size());
  // The window is one column wider than the longest line and has exactly one row per line.
  window.Init(x - 5, y + 2, x - 5 + static_cast<int>(width), y + 1 + rows,
              {.saveUnder = true, .framed = true, .doubleLine = true}, colours.background,
              colours.foreground);
  window.SetTitle("erreur");
  for (int row = 0; row < rows; ++row) {
    console_.GoToXY(1, row + 1);
    console_.PokeText(lines[static_cast<std::size_t>(row)]);
  }
  console_.Beep();
  WaitForKeyPress(console_);
  window.Done();
  hint.Done();
}

void EepromMenu::ShowDeviceProblem() {
  // Where the failure alerts stand, or further left for a long text that
  // names the device; one too long for the screen goes on two lines, the
  // second from its last ", " or " (" that lets the first fit.
  const auto columnFor = [this](std::size_t width) {
    // On 80 columns a text of 60 gives 24, held to 17; one of 70 gives 14; one of 77 gives 7, the
    // leftmost place.
    return std::clamp(console_.screenColumns() + 4 - static_cast<int>(width), 7, 17);
  };
  const std::string_view text = deviceProblem_;
  // 77 on 80 columns, the same room that ShowLinkErrorLines computes for x = 7.
  const std::size_t room = static_cast<std::size_t>(console_.screenColumns() - 3);
  if (text.size() <= room) {
    ShowLinkError(columnFor(text.size()), 5, text);
    return;
  }
  std::size_t cut = std::string_view::npos;
  for (std::string_view mark : {" (", ", "}) {
    // The search starts at room and goes backwards, so the mark begins no later than that; of the
    // two marks the later one wins, to fill the first line. A mark at 0 is passed over, as it
    // would leave the first line empty.
    const std::size_t at = text.rfind(mark, room);
    if (at != std::string_view::npos && at > 0 && (cut == std::string_view::npos || at > cut))
      cut = at;
  }
  if (cut == std::string_view::npos) cut = room;
  std::string_view first = text.substr(0, cut);
  std::string_view second = text.substr(cut);
  if (second.starts_with(", ")) {
    first = text.substr(0, cut + 1);  // the comma ends the first line
    second = text.substr(cut + 2);
  } else {
    second.remove_prefix(1);
  }
  // The second line stands under the first one's text, after its blanks.
  const std::string secondLine = "  " + std::string(second.substr(0, room - 2));
  ShowLinkErrorLines(columnFor(std::max(first.size(), secondLine.size())), 5, {first, secondLine});
}

}  // namespace px3
