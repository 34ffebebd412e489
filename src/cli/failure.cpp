/*
 * Builds the text of a failure from its optional parts and writes it to a stream. The parts are
 * joined first, then made printable, then wrapped or kept on one line.
 */
#include "cli/failure.h"

#include <ostream>

#include "cli/arguments.h"
#include "platform/text/printable_text.h"

namespace px3::cli {

std::string FailureText(const Failure& failure) {
  std::string text = "px3";
  if (!failure.command.empty()) text += " " + std::string(failure.command);
  text += " : ";
  std::string head = failure.what;
  // A name (a file, a key) stays on its line whatever it holds.
  if (!failure.where.empty()) head += (head.empty() ? "" : " ") + PrintableField(failure.where);
  // The separator needs something before it: a reason alone gives "px3 : reason", without a second
  // colon.
  if (!failure.reason.empty()) head += (head.empty() ? "" : " : ") + failure.reason;
  if (!failure.consequence.empty()) head += (head.empty() ? "" : " ; ") + failure.consequence;
  const std::string line = PrintableText(text + head);
  return failure.oneLine ? line + "\n" : Wrapped(line, kTextColumns, 6);
}

void Say(std::ostream& err, const Failure& failure) { err << FailureText(failure); }

}  // namespace px3::cli
