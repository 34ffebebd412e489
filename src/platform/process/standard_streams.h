#pragma once
// Whether the command line's standard streams go to a terminal, so that
// progress is drawn as a bar and a printout is turned into UTF-8 there,
// and how wide that terminal is.
namespace px3 {

bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();
// The columns of the terminal standard error goes to, now; 0 when it is
// no terminal or does not say.
unsigned StandardErrorColumns();

}  // namespace px3
