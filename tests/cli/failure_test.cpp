/*
 * Checks how a Failure's separate parts become one message, its punctuation, wrapping and cleaning
 * included, through a table of failures and their exact texts.
 */
#include "cli/failure.h"

#include <gtest/gtest.h>

#include <sstream>

namespace px3::cli {
namespace {

TEST(FailureTest, IsSaidWithItsPrefixItsPartsAndWithinEightyColumns) {
  struct Case {
    const char* what;
    Failure failure;
    std::string said;
  };
  // "px3 : écriture impossible de " takes 29 columns, so this name would end at 79 and the " :"
  // after it at 81. The cut therefore falls before the name, and the colon stays with it.
  const std::string longName(50, 'x');
  // At 90 columns it is wider than a line by itself, so its case shows that oneLine turns the
  // wrapping off.
  const std::string longerName(90, 'y');
  const Case cases[] = {
      {"px3's own, with a file and a reason",
       {.what = "fichier illisible", .where = "a.px3", .reason = "fichier ou dossier absent"},
       "px3 : fichier illisible a.px3 : fichier ou dossier absent\n"},
      {"a command's, with what follows",
       {.command = "set", .where = "canal.01.emission", .reason = "clé inconnue",
        .consequence = "rien n'est écrit"},
       "px3 set : canal.01.emission : clé inconnue ; rien n'est écrit\n"},
      {"a verb of a command",
       {.command = "journal sync", .what = "pas de journal partagé"},
       "px3 journal sync : pas de journal partagé\n"},
      {"too wide: cut between words, the next lines indented by six",
       {.what = "écriture impossible de", .where = longName, .reason = "support plein"},
       "px3 : écriture impossible de\n      " + longName + " : support plein\n"},
      {"a line of its own, kept",
       {.what = "contrôle 3 non passé", .reason = "ligne 1\n      ligne 2"},
       "px3 : contrôle 3 non passé : ligne 1\n      ligne 2\n"},
      {"on one line when asked, whatever its width",
       {.what = "journal illisible", .reason = longerName, .oneLine = true},
       "px3 : journal illisible : " + longerName + "\n"},
      {"a control character from outside made printable",
       {.what = "fichier illisible", .where = "a\x1b[2Jb.px3", .reason = "absent"},
       "px3 : fichier illisible a?[2Jb.px3 : absent\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailureText(c.failure), c.said);
    std::ostringstream err;
    // Say must write exactly what FailureText returns, with no line end added.
    Say(err, c.failure);
    EXPECT_EQ(err.str(), c.said);
  }
}

}  // namespace
}  // namespace px3::cli
