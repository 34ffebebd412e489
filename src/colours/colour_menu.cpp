#include "colours/colour_menu.h"

#include <string>
#include <string_view>

#include "colours/colour_file.h"
#include "colours/colour_save.h"
#include "colours/colour_picker.h"
#include "platform/text/cp437.h"

namespace px3 {
namespace {

struct Colours {
  std::uint8_t background, foreground;
};

Colours OfAttribute(std::uint8_t attribute) {
  return {static_cast<std::uint8_t>((attribute / 16) % 8),
          static_cast<std::uint8_t>(attribute % 16)};
}

std::uint8_t AttributeOf(Colours c) {
  return static_cast<std::uint8_t>((c.background % 8) * 16 + c.foreground % 16);
}

void Use(Console& c, Colours colours) {
  c.SetBackground(colours.background);
  c.SetForeground(colours.foreground);
}

Colours Normal(const ColourSet& s) { return {s.normalBackground, s.normalForeground}; }
Colours Active(const ColourSet& s) { return {s.activeBackground, s.activeForeground}; }
Colours FirstLetter(const ColourSet& s) {
  return {s.firstLetterBackground, s.firstLetterForeground};
}

// Where a preview window stands.
struct PreviewFrame {
  int x1, y1, x2, y2;
  bool doubleLine, shadow;
};

// Opens the preview at the first call and redraws it at the next ones, each
// time in the window colours given: its blank cells and the text poked into
// them show these colours.
void PrepareWindow(Console& c, Window& preview, const PreviewFrame& f, Colours window,
                   bool& firstCall) {
  if (firstCall) {
    preview.Init(
        f.x1, f.y1, f.x2, f.y2,
        {.saveUnder = true, .framed = true, .doubleLine = f.doubleLine, .shadow = f.shadow},
        window.background, window.foreground);
    firstCall = false;
  } else {
    Use(c, window);
    preview.Draw();
  }
  c.GoToXY(1, 1);
}

// "Choix n" with its first letter in its own colours; the 7 characters fill
// a row of the preview, so the cursor goes on to the next one.
void WriteChoice(Console& c, Colours first, Colours rest, char number) {
  Use(c, first);
  c.Write('C');
  Use(c, rest);
  c.Write("hoix ");
  c.Write(number);
}

// The last row: the first letter written, the rest stored into the cells so
// the window does not scroll.
void PokeLastChoice(Console& c, Colours first, char number) {
  Use(c, first);
  c.Write('C');
  c.PokeText(std::string("hoix ") + number);
}

// Inactive items: the candidate as the normal colours of a menu.
ColourPreview InactivePreview(Console& c) {
  return [&c](Window& preview, std::uint8_t candidate, bool& firstCall) {
    const ColourSet& m = c.palette().menuColours;
    const Colours cand = OfAttribute(candidate);
    PrepareWindow(c, preview, {50, 5, 56, 8, false, true}, cand, firstCall);
    WriteChoice(c, FirstLetter(m), cand, '1');
    WriteChoice(c, FirstLetter(m), cand, '2');
    Use(c, Active(m));
    c.Write("Choix 3");
    PokeLastChoice(c, FirstLetter(m), '4');
  };
}

// Active items: the candidate as the highlighted item of a menu.
ColourPreview ActivePreview(Console& c) {
  return [&c](Window& preview, std::uint8_t candidate, bool& firstCall) {
    const ColourSet& m = c.palette().menuColours;
    PrepareWindow(c, preview, {50, 6, 56, 9, false, true}, Normal(m), firstCall);
    WriteChoice(c, FirstLetter(m), Normal(m), '1');
    WriteChoice(c, FirstLetter(m), Normal(m), '2');
    Use(c, OfAttribute(candidate));
    c.Write("Choix 3");
    PokeLastChoice(c, FirstLetter(m), '5');
  };
}

// First letters: the candidate on the first letter of every other item.
ColourPreview FirstLetterPreview(Console& c) {
  return [&c](Window& preview, std::uint8_t candidate, bool& firstCall) {
    const ColourSet& m = c.palette().menuColours;
    const Colours cand = OfAttribute(candidate);
    PrepareWindow(c, preview, {50, 7, 56, 10, false, true}, Normal(m), firstCall);
    WriteChoice(c, cand, Normal(m), '1');
    WriteChoice(c, cand, Normal(m), '2');
    Use(c, Active(m));
    c.Write("Choix 3");
    PokeLastChoice(c, cand, '5');
  };
}

// Alert windows: the candidate as the colours of an alert.
ColourPreview AlertPreview(Console& c) {
  return [&c](Window& preview, std::uint8_t candidate, bool& firstCall) {
    PrepareWindow(c, preview, {50, 8, 60, 8, true, false}, OfAttribute(candidate), firstCall);
    c.Write("   erreur");
  };
}

// Runs the picker on one pair; the pair changes only when a colour is
// validated with Enter.
void EditPair(Console& c, const ColourPreview& preview, std::string_view bottomTitle,
              std::uint8_t& background, std::uint8_t& foreground) {
  std::uint8_t attribute = AttributeOf({background, foreground});
  ColourPicker picker(c);
  if (!picker.Init(preview, attribute, bottomTitle)) return;
  const Colours chosen = OfAttribute(attribute);
  background = chosen.background;
  foreground = chosen.foreground;
}

}  // namespace

bool ColourMenu::ColourMenuAction(int item) {
  Palette& p = console_.palette();
  ColourSet& m = p.menuColours;
  switch (item) {
    case 1:
      EditPair(console_, InactivePreview(console_), "Couleurs des items non actifs",
               m.normalBackground, m.normalForeground);
      // Esc too passes the pair on to the colours that go with it.
      p.listColours.normalBackground = p.hintColours.normalBackground = m.normalBackground;
      p.listColours.normalForeground = p.hintColours.normalForeground = m.normalForeground;
      break;
    case 2:
      EditPair(console_, ActivePreview(console_), "Couleurs des items actifs",
               m.activeBackground, m.activeForeground);
      p.listColours.activeBackground = p.fileListColours.selectedBackground = m.activeBackground;
      p.listColours.activeForeground = p.fileListColours.selectedForeground = m.activeForeground;
      break;
    case 3:
      EditPair(console_, FirstLetterPreview(console_), "Couleurs de la première lettre"_cp,
               m.firstLetterBackground, m.firstLetterForeground);
      p.listColours.firstLetterBackground = p.hintColours.keyBackground = m.firstLetterBackground;
      p.listColours.firstLetterForeground = p.hintColours.keyForeground = m.firstLetterForeground;
      break;
    case 4:
      EditPair(console_, AlertPreview(console_), "Couleurs de la fenêtre alerte"_cp,
               p.alertColours.background, p.alertColours.foreground);
      break;
    case 5:
      SaveColours(console_, directory_);
      break;
    default:
      break;
  }
  RedrawMenus();
  return false;
}

void ColourMenu::RedrawMenus() {
  bar_.MakeCurrent();
  bar_.Draw();
  pullDown_.RedrawHint();
  pullDown_.MakeCurrent();
  pullDown_.Draw();
}

}  // namespace px3
