/*
 * Runs the two modal option lists and turns the chosen row into the code the caller stores. Both
 * go through RunOptionList, which differs from one list to the other only in its texts, its help
 * range and the function that maps a row to a code. The code 0 means "none" in both lists, but the
 * kind chooser then keeps the caller's value, while the inter-sequence chooser writes the 0.
 */
#include "dialogs/option_dialogs.h"

#include <string>
#include <vector>

#include "help/help_viewer.h"
#include "platform/text/cp437.h"
#include "tui/menu.h"

namespace px3 {

namespace {

constexpr HelpRange kSequenceKindHelp{751, 754};
constexpr HelpRange kInterSequenceHelp{871, 874};

constexpr int kFirstSpecialItem = 8;
constexpr int kNoMoreSequenceItem = 12;
constexpr int kNoInterItem = 6;

std::uint8_t SequenceKindOfItem(int item) {
  // Rows count from 1: rows 1 to 7 are their own codes, rows 8 to 11 become 9 to 12, and row 12
  // gives 0.
  if (item >= kNoMoreSequenceItem) return 0;
  // The fleet kind (8) sits between the regular kinds and the special ones.
  return static_cast<std::uint8_t>(item < kFirstSpecialItem ? item : item + 1);
}

// Opens the option list and returns the code chosen, or `start` after Esc.
std::uint8_t RunOptionList(Console& console, int x, int y, std::vector<std::string> items,
                           std::uint8_t (*codeOfItem)(int), HelpRange help, std::uint8_t start) {
  // The item action overwrites this local through its reference, so it must outlive Init; when no
  // item is chosen it still holds start.
  std::uint8_t choice = start;
  OptionMenu menu(console);
  menu.Init(
      x, y, std::move(items),
      [&choice, codeOfItem](int item) {
        choice = codeOfItem(item);
        return true;
      },
      SingleTopicHelp(console, help), console.palette().menuColours);
  return choice;
}

}  // namespace

bool ChooseSequenceKind(Console& console, int x, int y, bool startEmpty, std::uint8_t& kind) {
  std::vector<std::string> items;
  for (std::string_view item : {"Identité"_cp, "Etat"_cp, "Relais"_cp, "Appel"_cp,
                                "Interface"_cp, "Abonné"_cp, "Transfert"_cp, "Spéciale n°1"_cp,
                                "Spéciale n°2"_cp, "Spéciale n°3"_cp, "Spéciale n°4"_cp,
                                "Plus de séquence"_cp})
    items.emplace_back(item);
  const std::uint8_t choice = RunOptionList(console, x, y, std::move(items), SequenceKindOfItem,
                                            kSequenceKindHelp, startEmpty ? 0 : kind);
  // 0 comes from "Plus de séquence" or from Esc on an empty start. Esc with kind 3 gives 3 back,
  // so the result is true and kind is unchanged.
  if (choice == 0) return false;
  kind = choice;
  return true;
}

InterSequenceItems PlainInterSequenceItems() {
  return {std::string("n°1"_cp), std::string("n°2"_cp), std::string("n°3"_cp),
          std::string("n°4"_cp), std::string("n°5"_cp), std::string("Pas d'inter."_cp)};
}

bool ChooseInterSequence(Console& console, int x, int y, bool startEmpty, std::uint8_t& inter) {
  return ChooseInterSequence(console, x, y, startEmpty, inter, PlainInterSequenceItems());
}

bool ChooseInterSequence(Console& console, int x, int y, bool startEmpty, std::uint8_t& inter,
                         const InterSequenceItems& items) {
  // Unlike kind above, inter takes the result even when it is 0: row 5 stores 5, row 6 stores 0
  // and returns false.
  inter = RunOptionList(
      console, x, y, std::vector<std::string>(items.begin(), items.end()),
      [](int item) { return static_cast<std::uint8_t>(item < kNoInterItem ? item : 0); },
      kInterSequenceHelp, startEmpty ? 0 : inter);
  return inter != 0;
}

}  // namespace px3
