#pragma once
// px3 board: the workshop's board served until SIGTERM or Ctrl-C, from the
// shared journal's server or, without one, from fleets' folders.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "board/board_access.h"

namespace px3::board {

struct BoardOptions {
  std::string journal = {};  // the shared journal's connection string; empty: the folders
  std::vector<std::filesystem::path> folders = {};
  std::string backupDir = {};  // PX3_BACKUP_DIR, for the folders' journals
  ListenAddress listen = {};
  std::string token = {};  // empty: none asked (the default loopback address only)
};

// Why these options cannot be served (French), or empty.
std::string OptionsProblem(const BoardOptions& options);

// Serves until a stop signal; 0 then, 2 when the address cannot be taken.
// `out` gets the address served, `err` the problems; neither ever the
// connection string.
int RunBoard(const BoardOptions& options, std::ostream& out, std::ostream& err);

}  // namespace px3::board
