#pragma once
// The board's state from the shared journal's server: one connection,
// read only, that LISTENs on the benches' channel; a server away is tried
// again at each read. What is said of a failure never holds the connection
// string, nor anything the server's own words might tell of it.
#include <memory>
#include <string>

#include "board/board_feed.h"

namespace px3::journal {
class PgConnection;
}

namespace px3::board {

class ServerSource : public BoardSource {
 public:
  explicit ServerSource(std::string conninfo);
  ~ServerSource() override;

  BoardState Read() override;
  int ChangesFd() override;
  bool TakeChanges() override;

 private:
  BoardState Away(const std::string& reason);

  std::string conninfo_;
  std::unique_ptr<journal::PgConnection> db_;
  bool lost_ = false;
};

// A reason of the journal's words fit for a page or a log: libpq's own
// words (which may name the server's address) left out.
std::string ShownReason(const std::string& reason);

}  // namespace px3::board
