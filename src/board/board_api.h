#pragma once
// The board's read-only JSON documents and its metrics, from a BoardState
// (the README gives their fields). Every text from the database is
// escaped; a lot is named by its id, the fleet's.
#include <optional>
#include <string>

#include "board/board_state.h"

namespace px3::board {

// /api/lots: every lot.
std::string LotsJson(const BoardState& state);
// /api/lots/ID: one lot with its runs and its last failures; nothing for a
// lot the state does not hold.
std::optional<std::string> LotJson(const BoardState& state, const std::string& id);
// /api/benches: every run with its ports.
std::string BenchesJson(const BoardState& state);
// /metrics, in the Prometheus text format.
std::string Metrics(const BoardState& state);

}  // namespace px3::board
