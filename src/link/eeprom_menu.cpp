/*
 * Runs the exchanges between the image in memory and the radio behind SRecordLink, with a progress
 * window and a hint line for each. EepromMenuAction clears the link's abort and failure flags,
 * runs one item, then turns the flags left set into alerts, so an item can simply return once a
 * flag is up. A read and a factory reset both end in ReadIntoImage and KeepRead, while a
 * verification fills a separate image and compares. With a null link, ConnectRadio shows the
 * device problem and the menu items do nothing.
 */
#include "link/eeprom_menu.h"

#include <algorithm>

#include "image/codec.h"
#include "link/programmed_bytes.h"
#include "link/transfer_progress.h"
#include "platform/cp437.h"
#include "tui/alert.h"

namespace px3 {

namespace {

constexpr std::uint8_t kProgressBackground = 15;
constexpr std::uint8_t kProgressForeground = 0;
constexpr Clock::Ms kVerifiedShown = 2000;

std::string EscHint(std::string_view what) {
  return HintText().Key("Esc").Text(what).str();
}

}  // namespace

EepromMenu::EepromMenu(Console& console, EepromMenuContext context, SRecordLink* link,
                       std::string deviceProblem)
    : console_(console),
      context_(std::move(context)),
      link_(link),
      deviceProblem_(std::move(deviceProblem)) {}

bool EepromMenu::ConnectRadio(int c, int r) {
  // Cleared first, so an attempt that fails or has no device does not leave an earlier success
  // standing.
  linkConnected_ = false;
  if (!link_) {
    ShowDeviceProblem();
    return false;
  }
  HintLine hint(console_);
  hint.Init("liaison avec la eeprom");
  const AlertColours& colours = console_.palette().alertColours;
  Window window(console_);
  window.Init(c - 3, r + 2, c + 29, r + 5, true, true, true, false, colours.background,
              colours.foreground);
  window.SetTitle("connexion");
  console_.WriteLine("      Eteignez le poste");
  console_.WriteLine(" Entrez en mode personnalisation");
  console_.WriteLine("  en composant la clef d'accès"_cp);
  console_.Write("   Esc : abandon de la liaison");
  // The instructions have to be visible before IdentifyRadio starts, since the user acts on them
  // while it runs.
  console_.Present();
  console_.Beep();
  linkConnected_ = link_->IdentifyRadio();
  // Keys typed during the wait are dropped, so that they do not act on what comes next.
  console_.FlushKeyboard();
  window.Done();
  hint.Done();
  return linkConnected_;
}

bool EepromMenu::EepromMenuAction(int item, Point itemPosition) {
  if (!link_) return false;
  // A flag left from an earlier exchange would stop this one's follow-up and raise its alert
  // again.
  link_->ClearLinkFlags();
  const int c = itemPosition.X;
  const int r = itemPosition.Y;
  switch (item) {
    case 1:
      Program(c, r);
      break;
    case 2:
      Read(c, r);
      break;
    case 3:
      // The image is rebuilt from the configuration first, so the set is compared with the
      // settings as they stand now.
      EncodeImage(context_.config, context_.image);
      VerifyRadio(c, r);
      break;
    case 4:
      RestoreFactoryProgramming(c, r);
      break;
    default:
      break;
  }
  // The items leave these alerts to this place. VerifyRadio called directly returns without them,
  // and its caller has to look at the flags.
  if (link_->linkAborted()) ShowLinkError(20, 5, kAborted);
  if (link_->linkFailed()) ShowLinkError(17, 5, kFailed);
  return false;
}

// The Program window spans c - 5 to c + 18, 24 columns: the 22 characters of "  vérification
// réussie" are written, while the 24 of "  programmation terminée" are poked.
void EepromMenu::OpenProgressWindow(Window& window, int x1, int y1, int x2, int y2,
                                    std::string_view text) {
  window.Init(x1, y1, x2, y2, true, true, true, false, kProgressBackground, kProgressForeground);
  window.MakeCurrent();
  // A text as wide as the window would scroll itself away once written:
  // its cells are filled without moving the cursor.
  if (static_cast<int>(text.size()) < x2 - x1 + 1) {
    console_.Write(text);
  } else {
    console_.PokeText(text);
  }
}

void EepromMenu::Program(int c, int r) {
  // The checks show their own error, so a refusal needs no alert here and nothing is sent.
  if (!context_.runConsistencyChecks()) return;
  bool confirmed = false;
  {
    Window window(console_);
    HintLine hint(console_);
    window.Init(c - 5, r + 2, c + 18, r + 2, true, true, true, false, kProgressBackground,
                kProgressForeground);
    hint.Init(EscHint(" : abandon de la programmation"));
    window.MakeCurrent();
    console_.Write(" programmation en cours");
    TransferProgress progress(console_, window, *link_);  // presents the window
    // Encoding just before the transfer makes the set receive the configuration that was checked
    // above.
    EncodeImage(context_.config, context_.image);
    confirmed = link_->ProgramRadio();
    window.Done();
    hint.Done();
  }
  // Tested before `confirmed`, so that an abort or failure, which EepromMenuAction reports, does
  // not also bring up the unconfirmed-end alert.
  if (link_->linkAborted() || link_->linkFailed()) return;
  if (!confirmed) {
    // Every record was taken, but the set did not say it ended well: a
    // verification tells.
    ShowLinkError(10, 5, kEndNotConfirmed);
    return;
  }
  if (context_.configurationKept) context_.configurationKept();
  Window window(console_);
  OpenProgressWindow(window, c - 5, r + 2, c + 18, r + 2, kProgrammingEnded);
  console_.Delay(kVerifiedShown);
  window.Done();
}

bool EepromMenu::ReadIntoImage() {
  // Starts as a copy of the current image, so a byte that never arrives would hold its old value
  // and look received; hence the test of complete() below.
  EepromImage received = context_.image;
  const ReadResult read = link_->ReadRadio(received);
  if (link_->linkAborted() || link_->linkFailed()) return false;
  if (!read.complete()) {
    link_->SetLinkFailed();  // the end came with bytes missing: not what the set holds
    return false;
  }
  context_.image = received;
  // Decoding works from the image just replaced, so the assignment must come first. The file name
  // is then cleared, as the data no longer comes from that file, and redrawn.
  DecodeImage(context_.image, context_.config);
  context_.statusFileName.clear();
  context_.showStatusFileName();
  return true;
}

void EepromMenu::KeepRead() {
  if (context_.configurationKept) context_.configurationKept();
  if (context_.keepReadCopy) context_.keepReadCopy(context_.image);
}

void EepromMenu::Read(int c, int r) {
  bool complete = false;
  {
    Window window(console_);
    HintLine hint(console_);
    window.Init(c - 2, r + 2, c + 15, r + 2, true, true, true, false, kProgressBackground,
                kProgressForeground);
    hint.Init(EscHint(" : abandon de la lecture"));
    window.MakeCurrent();
    console_.Write(" lecture en cours");
    TransferProgress progress(console_, window, *link_);
    // Bytes left in the ring by an earlier exchange would otherwise be taken for the start of this
    // read.
    link_->port().ResetRing(link_->port().receiveRing());
    complete = ReadIntoImage();
    window.Done();
    hint.Done();
  }
  // Runs once the progress window and hint are closed, because keepReadCopy may show a failure of
  // its own.
  if (complete) KeepRead();
}

// Asks the set to go back to its factory programming, then reads the result back, since the image
// in memory knows nothing of what the set now holds.
void EepromMenu::RestoreFactoryProgramming(int c, int r) {
  bool complete = false;
  {
    Window window(console_);
    HintLine hint(console_);
    window.Init(c - 5, r + 2, c + 19, r + 2, true, true, true, false, kProgressBackground,
                kProgressForeground);
    hint.Init("Veuillez patienter");
    window.MakeCurrent();
    console_.Write(" programmation en cours");
    // Up to ten seconds of waiting, then the read that the progress counts.
    TransferProgress progress(console_, window, *link_);
    const bool answered = link_->RequestFactoryProgramming();
    hint.Done();
    // After an abort nothing more is asked of the set, and the failure flag stays down: with both
    // flags up, EepromMenuAction would show two alerts.
    if (!link_->linkAborted()) {
      if (answered) {
        complete = ReadIntoImage();
      } else {
        link_->SetLinkFailed();  // no positive answer within the ten seconds
      }
    }
    window.Done();
  }
  if (complete) KeepRead();
}

// Expects context_.image to be encoded already, and changes neither it nor the configuration.
void EepromMenu::VerifyRadio(int c, int r) {
  link_->port().ResetRing(link_->port().receiveRing());
  {
    Window window(console_);
    HintLine hint(console_);
    window.Init(c - 5, r + 2, c + 18, r + 2, true, true, true, false, kProgressBackground,
                kProgressForeground);
    hint.Init(EscHint(" : abandon de la vérification"_cp));
    window.MakeCurrent();
    console_.Write(" Vérification en cours"_cp);
    TransferProgress progress(console_, window, *link_);
    // Bytes this read does not bring must not pass for verified: they start
    // as the complement of what they are compared with.
    for (std::size_t i = 0; i < kImageSize; ++i)
      verifyImage_[i] = static_cast<std::uint8_t>(~context_.image[i]);
    // The result needs no completeness test: a byte expected as 0x3c starts as 0xc3, so if it
    // never arrives it differs wherever ProgrammedBytesMatch compares it.
    link_->ReadRadio(verifyImage_);
    window.Done();
    hint.Done();
  }
  if (link_->linkAborted() || link_->linkFailed()) return;
  if (ProgrammedBytesMatch(verifyImage_, context_.image)) {
    Window window(console_);
    OpenProgressWindow(window, c - 5, r + 2, c + 18, r + 2, "  vérification réussie"_cp);
    console_.Delay(kVerifiedShown);
    window.Done();
  } else {
    ShowLinkError(15, 10, " Mauvaise programmation  Recommencez");
  }
}

void EepromMenu::ShowLinkError(int x, int y, std::string_view text) {
  ShowLinkErrorLines(x, y, {text});
}

// The views are shortened in this function's own vector, but the text behind them must live until
// the key press, when the call returns.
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
  // One line gives a single row, y + 2. The width is one column more than the longest line.
  window.Init(x - 5, y + 2, x - 5 + static_cast<int>(width), y + 1 + rows, true, true, true, false,
              colours.background, colours.foreground);
  window.SetTitle("erreur");
  for (int row = 0; row < rows; ++row) {
    // PokeText leaves the cursor where it is, so each row is positioned explicitly.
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
    // On 80 columns a width of 70 gives 84 - 70 = 14; the alert starts at 14 - 5 = 9 and has room
    // for 80 - 1 - 9 = 70, an exact fit. Widths up to 67 stay at 17.
    return std::clamp(console_.screenColumns() + 4 - static_cast<int>(width), 7, 17);
  };
  const std::string_view text = deviceProblem_;
  // The widest line that fits at the leftmost column, 7: 77 characters on an 80-column screen.
  const std::size_t room = static_cast<std::size_t>(console_.screenColumns() - 3);
  if (text.size() <= room) {
    ShowLinkError(columnFor(text.size()), 5, text);
    return;
  }
  std::size_t cut = std::string_view::npos;
  for (std::string_view mark : {" (", ", "}) {
    // The later of the two marks wins, which fills the first line as far as possible. A mark at
    // position 0 is refused, as it would leave that line empty.
    const std::size_t at = text.rfind(mark, room);
    if (at != std::string_view::npos && at > 0 && (cut == std::string_view::npos || at > cut))
      cut = at;
  }
  if (cut == std::string_view::npos) cut = room;
  std::string_view first = text.substr(0, cut);
  std::string_view second = text.substr(cut);
  // "abc, def" cut at 3 gives "abc," and "def"; "abc (def)" cut at 3 gives "abc" and "(def)".
  if (second.starts_with(", ")) {
    first = text.substr(0, cut + 1);  // the comma ends the first line
    second = text.substr(cut + 2);
  } else {
    second.remove_prefix(1);
  }
  // The second line stands under the first one's text, after its blanks.
  const std::string secondLine = "  " + std::string(second.substr(0, room - 2));
  // The longer line sets the column for both.
  ShowLinkErrorLines(columnFor(std::max(first.size(), secondLine.size())), 5, {first, secondLine});
}

}  // namespace px3
