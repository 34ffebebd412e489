#pragma once
// A failure as px3 says it on standard error, in one place: "px3 COMMANDE :
// what where : reason ; consequence", cut within 80 columns (the lines after
// the first indented by six blanks), outside text (names, reasons quoting
// them) made printable.
#include <iosfwd>
#include <string>
#include <string_view>

namespace px3::cli {

struct Failure {
  // Whose failure: a command's name ("px3 print : "), or empty for px3's
  // own, those every command may meet ("px3 : fichier illisible ...").
  std::string_view command = {};
  std::string what = {};         // French, UTF-8: "fichier illisible"
  std::string where = {};        // the file, key or line it is about, after `what`
  std::string reason = {};       // the system's (or a parser's) reason, after " : "
  std::string consequence = {};  // what follows from it, after " ; ": "rien n'est écrit"
  // Said on one line whatever its width: a text that logs and scripts match
  // whole (a journal's path or server with its reason, a set's detail).
  bool oneLine = false;
};

// The failure's lines, each ended by a line feed.
std::string FailureText(const Failure& failure);

// Writes FailureText(failure) on `err`.
void Say(std::ostream& err, const Failure& failure);

}  // namespace px3::cli
