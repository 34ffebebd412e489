#pragma once
// The arguments of px3 board, as the command line hands them on:
//   --journal URL | --dossier LOT [--dossier LOT ...]
//   [--ecoute ADRESSE:PORT] [--jeton-fichier FICHIER]
// with PX3_JOURNAL for the journal when --journal is not given (and no
// --dossier is), PX3_BACKUP_DIR for the folders' journals.
#include <optional>
#include <string>
#include <vector>

#include "board/board_run.h"
#include "platform/process/settings.h"

namespace px3::board {

struct BoardArguments {
  std::optional<BoardOptions> options = {};
  std::string problem = {};  // French
};

BoardArguments ParseBoardArguments(const std::vector<std::string>& args, const Settings& settings);

}  // namespace px3::board
