// px3-board: the workshop's board, which px3 board runs (a program of its
// own, so that the HTTP library and what it loads are not loaded by every
// start of px3). Its arguments are px3 board's, checked again here.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "board/board_arguments.h"
#include "board/board_run.h"
#include "platform/process/settings.h"
#include "platform/text/printable_text.h"
#include "platform/text/wrapped_text.h"

int main(int argc, char** argv) {
  const px3::Settings settings =
      px3::ReadSettings([](const char* name) { return std::getenv(name); });
  const std::vector<std::string> args(argv + 1, argv + argc);
  px3::PrintableStream err(std::cerr);
  const px3::board::BoardArguments parsed = px3::board::ParseBoardArguments(args, settings);
  if (!parsed.options) {
    err << px3::Wrapped("px3 board : " + parsed.problem, px3::kTextColumns, 6)
        << "      (px3 board --help en donne l'usage)" << std::endl;
    return 2;
  }
  px3::PrintableStream out(std::cout);
  return px3::board::RunBoard(*parsed.options, out, err);
}
