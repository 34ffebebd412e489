#pragma once
// The board's state read from the shared journal's server: the fleets'
// queues, the live state their runs publish (fleet/live_state.h) and the
// journal's records, in one read-only transaction. Nothing is ever written.
#include "board/board_state.h"

namespace px3::journal {
class PgConnection;
}

namespace px3::board {

// A server whose schema has no fleets yet, or no live state, gives what it
// has. Throws journal::PgError.
BoardState ReadBoardState(journal::PgConnection& db);

}  // namespace px3::board
