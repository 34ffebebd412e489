// "Affichage": the two layouts, as their constructions build them, and the
// lengths of the variable symbols.
#include <algorithm>

#include "config/display_construction.h"
#include "config/display_symbols.h"
#include "fields/catalogue_parts.h"
#include "fields/field_kinds.h"
#include "image/codec_display.h"
#include "platform/text/cp437.h"

namespace px3::fields {
namespace {

// The symbol of a character shown in a layout, 0 for none.
std::uint8_t SymbolOfCharacter(char32_t c, const DisplayConfig& display) {
  for (int k = 1; k <= kDisplaySymbolCount; ++k)
    if (kCp437ToUnicode[static_cast<unsigned char>(SymbolOf(display, k).character)] == c)
      return static_cast<std::uint8_t>(k);
  return 0;
}

std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? b & 0x1Fu : len == 3 ? b & 0x0Fu : b & 0x07u;
    for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string Shown(const DisplayConfig& display, int k) {
  return Cp437ToUtf8(std::string(1, static_cast<char>(SymbolOf(display, k).character)));
}

std::string CellsText(int n) { return n == 1 ? "1 case" : std::to_string(n) + " cases"; }

// Where the length of a symbol comes from, for a message.
std::string LengthOrigin(int k) {
  switch (k) {
    case kSymbolCallCode: return " (les tons variables de la séquence appel)";
    case kSymbolRelayCode: return " (les tons variables de la séquence relais)";
    case kSymbolSubscriber: return " (les tons variables de la séquence abonné)";
    default: return {};
  }
}

bool AllSpaces(const DisplayLayout& cells, int from) {
  return std::all_of(cells.begin() + from, cells.end(), [](std::uint8_t s) { return s == kSymbolSpace; });
}

int RunLength(const DisplayLayout& cells, int from) {
  int end = from;
  while (end < kDisplayCells && cells[static_cast<std::size_t>(end)] == cells[static_cast<std::size_t>(from)])
    ++end;
  return end - from;
}

// Why symbol k, whose run starts at `from`, is not one piece of its own
// length; empty when it is.
std::string RunProblem(const DisplayConfig& display, const DisplayLayout& cells, int from) {
  const int k = cells[static_cast<std::size_t>(from)];
  const int run = RunLength(cells, from);
  if (std::find(cells.begin() + from + run, cells.end(), k) != cells.end())
    return "symbole " + Shown(display, k) + " en plusieurs morceaux";
  const int length = SymbolOf(display, k).length;
  if (run != length)
    return Shown(display, k) + " occupe " + CellsText(length) + LengthOrigin(k) + ", pas " +
           std::to_string(run);
  return {};
}

// Symbols whose length other fields give (the sequences' variable tones,
// the lengths of the display's own keys, set after the layouts).
bool LengthGivenElsewhere(int k) {
  return k == kSymbolCallCode || k == kSymbolRelayCode || k == kSymbolSubscriber;
}

// How a replay takes the lengths of those symbols: from the configuration,
// or from the layout itself, to be checked once every field is set.
enum class Lengths { kHeld, kOfTheLayout };

// The lengths "C" may take: those the channels allow, as the construction
// asks them.
bool ChannelLengthAllowed(int run, std::uint8_t channelDigits) {
  return run <= 2 && run >= channelDigits;
}

// Replays the construction of the standard layout `cells` on `display`:
// empty when the construction builds it, choosing each run of symbols in
// turn ("Fin de saisie" before the spaces that end it), otherwise why not.
// The construction leaves in `display` the length of "C" and the placed
// flags, as on the screens.
std::string BuildStandard(DisplayConfig& display, std::uint8_t channelDigits,
                          const DisplayLayout& cells, Lengths lengths) {
  DisplayConstruction build(display);
  build.StartStandard();
  for (int at = 0; at < kDisplayCells && !AllSpaces(cells, at);) {
    const int k = cells[static_cast<std::size_t>(at)];
    const std::string cell = "case " + std::to_string(at + 1) + " : ";
    if (k < kSymbolSpace || k > kSymbolHorn)
      return cell + "symbole " + Shown(display, k) + " interdit dans cet affichage";
    if (k == kSymbolSpace) {
      build.AddStandard(k);
      ++at;
      continue;
    }
    const int run = RunLength(cells, at);
    if (k == kSymbolChannel) {
      if (!ChannelLengthAllowed(run, channelDigits))
        return cell + "C sur " + CellsText(run) + " : le canal le plus haut en demande " +
               std::to_string(channelDigits);
      SymbolOf(display, k).length = static_cast<std::uint8_t>(run);
    }
    if (lengths == Lengths::kOfTheLayout && LengthGivenElsewhere(k))
      SymbolOf(display, k).length = static_cast<std::uint8_t>(run);
    if (std::string problem = RunProblem(display, cells, at); !problem.empty()) return cell + problem;
    if (build.AddStandard(k)) return cell + "symbole " + Shown(display, k) + " trop long";
    at += run;
  }
  build.Finish();
  return {};
}

// The same for the telephone layout, built over the standard one: its cells
// before the first space or "A", and those it keeps after each choice, are
// the standard layout's; a space, "I" and "a" go on the others.
std::string BuildTelephone(DisplayConfig& display, const DisplayLayout& cells, Lengths lengths) {
  DisplayConstruction build(display);
  build.StartTelephone();
  const DisplayLayout& standard = display.standardDisplay;
  const auto keptDiffers = [&](int from, int to) -> std::string {
    for (int i = from; i < to; ++i)
      if (cells[static_cast<std::size_t>(i)] != standard[static_cast<std::size_t>(i)])
        return "case " + std::to_string(i + 1) + " : celle de l'affichage standard (" +
               Shown(display, standard[static_cast<std::size_t>(i)]) + ") attendue";
    return {};
  };
  if (std::string problem = keptDiffers(0, build.length()); !problem.empty()) return problem;
  for (int at = build.length(); at < kDisplayCells && !AllSpaces(cells, at);) {
    const int k = cells[static_cast<std::size_t>(at)];
    const std::string cell = "case " + std::to_string(at + 1) + " : ";
    int run = 1;
    if (k == kSymbolInterface || k == kSymbolSubscriber) {
      if (lengths == Lengths::kOfTheLayout && LengthGivenElsewhere(k))
        SymbolOf(display, k).length = static_cast<std::uint8_t>(RunLength(cells, at));
      if (std::string problem = RunProblem(display, cells, at); !problem.empty()) return cell + problem;
      run = RunLength(cells, at);
    } else if (k != kSymbolSpace) {
      return cell + "un espace, I ou a attendu (les autres cases sont celles de l'affichage standard)";
    }
    if (build.AddTelephone(k))
      return cell + Shown(display, k) + " recouvre une case de l'affichage standard";
    if (std::string problem = keptDiffers(at + run, build.length()); !problem.empty()) return problem;
    at = build.length();
  }
  build.Finish();
  return {};
}

// The symbols a layout must show: those whose place the image keeps for
// any length it gives them (a symbol left out would come back on cell 16).
std::string MissingSymbol(const DisplayConfig& display, const DisplayLayout& cells, bool standard) {
  const std::vector<int> needed =
      standard ? std::vector<int>{kSymbolIndications, kSymbolHorn, kSymbolCallCode, kSymbolRelayCode,
                                  kSymbolChannel, kSymbolLoudspeaker}
               : std::vector<int>{kSymbolInterface, kSymbolSubscriber};
  for (int k : needed) {
    const int length = SymbolOf(display, k).length;
    if (length != 0 && std::find(cells.begin(), cells.end(), k) == cells.end())
      return "symbole obligatoire absent : " + Shown(display, k) + " (" + CellsText(length) + ")";
  }
  return {};
}

// Why the layout cannot be what the screens build, empty when it can. A
// symbol left out is not said here: whether it comes back on cell 16 is
// for the saved image to tell.
std::string LayoutProblem(const RadioConfig& c, const DisplayLayout& cells, bool standard) {
  DisplayConfig replay = c.display;
  std::string problem =
      standard ? BuildStandard(replay, c.channelPlan.channelDigits, cells, Lengths::kHeld)
               : BuildTelephone(replay, cells, Lengths::kHeld);
  if (!problem.empty()) return problem;
  // "C" of the length the configuration holds, as well as one its channels allow.
  const int channelLength = SymbolOf(c.display, kSymbolChannel).length;
  if (standard && SymbolOf(replay, kSymbolChannel).length != channelLength)
    return "C occupe " + CellsText(channelLength);
  return {};
}

Field LayoutField(bool standard) {
  FieldBasics basics{standard ? "affichage.standard" : "affichage.telephone",
                 standard ? "Affichage standard" : "Aff. mode Tél.",
                 standard ? Bytes(kDisplayStartIndex, 4) : Bytes(kDisplayStartIndex + 4)};
  const auto layout = [standard](RadioConfig& c) -> DisplayLayout& {
    return standard ? c.display.standardDisplay : c.display.telephoneDisplay;
  };
  Field f = MakeField(
      std::move(basics),
      standard ? "16 cases parmi  ↑CHARM↓K, comme la construction les pose (chaque symbole "
                 "d'un seul tenant, de sa longueur)"
               : "16 cases : celles de l'affichage standard, et un espace, I ou a à la place "
                 "de ses espaces et de A",
      [=](const RadioConfig& c) {
        const DisplayLayout& cells = Read(Access<DisplayLayout>(layout), c);
        const FieldValue text =
            FieldValue::Text(Cp437ToUtf8(LayoutText(c.display, cells, kDisplayCells)));
        return LayoutProblem(c, cells, standard).empty() ? text : text.Raw();
      },
      [=](RadioConfig& c, const FieldValue& v) -> std::string {
        std::string text;
        if (auto problem = ExpectedText(v, text); !problem.empty()) return problem;
        const std::vector<char32_t> points = CodePoints(text);
        if (points.size() > kDisplayCells) return "16 cases au plus";
        DisplayLayout cells = DisplayConfig::FilledLayout();
        for (std::size_t i = 0; i < points.size(); ++i) {
          cells[i] = SymbolOfCharacter(points[i], c.display);
          if (cells[i] == 0) return "case " + std::to_string(i + 1) + " : symbole inconnu";
        }
        if (!v.raw) {
          // Checked on a copy first, so that a refused layout changes nothing.
          // The lengths the sequences give are checked once every field is
          // set: the display's own length keys come after the layouts.
          DisplayConfig replay = c.display;
          const std::string problem =
              standard ? BuildStandard(replay, c.channelPlan.channelDigits, cells,
                                       Lengths::kOfTheLayout)
                       : BuildTelephone(replay, cells, Lengths::kOfTheLayout);
          if (!problem.empty()) return problem;
          // What the construction leaves: the placed flags and the length of "C".
          for (int k = 1; k <= kDisplaySymbolCount; ++k)
            SymbolOf(c.display, k).placed = SymbolOf(replay, k).placed;
          SymbolOf(c.display, kSymbolChannel).length = SymbolOf(replay, kSymbolChannel).length;
        }
        layout(c) = cells;
        return {};
      },
      "{\"type\": \"string\", \"maxLength\": 16}");
  // The standard construction gives "C" the length of its cells.
  if (standard) f.mayReach = Bytes(kDisplayLengthIndex);
  f.takenAsSaved = [standard](const FieldValue& given, const RadioConfig& edited,
                              const RadioConfig& loaded) {
    return given.raw || (!standard && edited.display.standardDisplay != loaded.display.standardDisplay);
  };
  f.whyNotKept = [standard](const RadioConfig& c) {
    const DisplayLayout& cells = standard ? c.display.standardDisplay : c.display.telephoneDisplay;
    std::string problem = LayoutProblem(c, cells, standard);
    if (problem.empty()) problem = MissingSymbol(c.display, cells, standard);
    return problem.empty() ? std::string("l'affichage se relit par la première case et la longueur "
                                         "de chaque symbole")
                           : problem;
  };
  return f;
}

// The length of a symbol the variable tones of a sequence give; for "A"
// and "R" also the abbreviated numbers' count of call or relay digits.
Field SymbolLengthField(const std::string& key, const std::string& label, int symbol,
                        std::size_t index) {
  return NumberField({key, label, Bytes(index)},
                     [symbol](RadioConfig& c) -> std::uint8_t& {
                       return SymbolOf(c.display, symbol).length;
                     },
                     {0, 5, 1, ""}, [symbol](RadioConfig& c, std::uint8_t length) {
                       SymbolOf(c.display, symbol).length = length;
                       SymbolOf(c.display, symbol).mandatory = length != 0;
                       for (AbbreviatedNumber& a : c.selcall.abbreviatedNumbers) {
                         if (symbol == kSymbolCallCode) a.callVariableCount = length;
                         if (symbol == kSymbolRelayCode) a.relayVariableCount = length;
                       }
                     });
}

}  // namespace

void AddDisplay(std::vector<Field>& fields) {
  fields.push_back(LayoutField(true));
  fields.push_back(LayoutField(false));
  fields.push_back(NumberField({"affichage.nombre_de_c", "Nombre de C",
                                Bytes(kDisplayLengthIndex)},
                               [](RadioConfig& c) -> std::uint8_t& {
                                 return SymbolOf(c.display, kSymbolChannel).length;
                               },
                               {0, 2, 1, ""}));
  fields.push_back(SymbolLengthField("affichage.longueur_code_appel",
                                     "Longueur du code appel (A)", kSymbolCallCode,
                                     kDisplayLengthIndex + 1));
  fields.push_back(SymbolLengthField("affichage.longueur_code_relais",
                                     "Longueur du code relais (R)", kSymbolRelayCode,
                                     kDisplayLengthIndex + 2));
  fields.push_back(SymbolLengthField("affichage.longueur_numero_abonne",
                                     "Longueur du numéro abonné (a)", kSymbolSubscriber,
                                     kDisplayLengthIndex + 3));
}

}  // namespace px3::fields
