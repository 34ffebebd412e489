#pragma once
// /lots/ID: the report of one lot, made as px3 fleet report makes it (the
// model and the page of src/report), from the shared journal's server or
// from the folders the board serves.
#include <filesystem>
#include <string>
#include <vector>

#include "board/board_page.h"

namespace px3::board {

// The lot `id` as the server's queue knows it, with the records of the
// journal since it was put there.
LotPage ServerLotReport(const std::string& conninfo, const std::string& id);
// The lot `id` among `folders`, with its journal.
LotPage LocalLotReport(const std::vector<std::filesystem::path>& folders,
                       const std::string& backupDir, const std::string& id);

}  // namespace px3::board
