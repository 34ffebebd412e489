/*
 * Keeps one server connection from one read to the next and turns failures into an unreachable
 * state with a filtered reason. Read connects when there is no connection; TakeChanges drains the
 * notifications and, on an error, only marks the connection lost, leaving the next Read to close
 * and replace it.
 */
#include "board/server_source.h"

#include "board/board_reading.h"
#include "fleet/live_state.h"
#include "journal/journal_store.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"

namespace px3::board {

std::string ShownReason(const std::string& reason) {
  constexpr std::string_view kOwnWords = "refus du serveur";
  // Only the prefix is kept: "refus du serveur : xyz" becomes "refus du serveur".
  if (reason.compare(0, kOwnWords.size(), kOwnWords) == 0) return std::string(kOwnWords);
  return reason;
}

ServerSource::ServerSource(std::string conninfo) : conninfo_(std::move(conninfo)) {}
ServerSource::~ServerSource() = default;

BoardState ServerSource::Away(const std::string& reason) {
  db_.reset();
  lost_ = false;
  return {.reachable = false, .problem = ShownReason(reason)};
}

BoardState ServerSource::Read() {
  if (lost_) db_.reset();
  lost_ = false;
  try {
    if (!db_) {
      db_ = journal::ConnectToServer(conninfo_, journal::JournalAccess::kList).db;
      // LISTEN belongs to the session, so each new connection must issue it again. Should it fail,
      // Away drops the connection and the next read starts afresh.
      db_->Run("LISTEN " + std::string(fleet::kBoardChannel));
    }
    return ReadBoardState(*db_);
  } catch (const journal::JournalError& error) {
    return Away(error.reason());
  } catch (const journal::PgError& error) {
    return Away(journal::ServerFailureText(error.what()));
  } catch (const std::exception&) {
    return Away("réponse inattendue du serveur");
  }
}

int ServerSource::ChangesFd() { return db_ && !lost_ ? db_->Socket() : -1; }

bool ServerSource::TakeChanges() {
  if (!db_ || lost_) return false;
  try {
    return !db_->TakeNotifications().empty();
  } catch (const journal::PgError&) {
    // Closed at the next read: the descriptor stays open until then.
    lost_ = true;
    return true;
  }
}

}  // namespace px3::board
