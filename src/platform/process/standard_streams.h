#pragma once
// Whether the command line's standard streams go to a terminal, so that
// progress is drawn as a bar and a printout is turned into UTF-8 there.
namespace px3 {

bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

}  // namespace px3
