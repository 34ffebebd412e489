#pragma once
// The board's HTTP server (cpp-httplib): GET only, every request judged by
// board_access.h first, then
//   /              the page (board_page.h); /tableau.css, /tableau.js
//   /evenements    the page's live updates (Server-Sent Events): the whole
//                  body at once, then again at each change
//   /lots/ID       that lot's report
//   /api/lots, /api/lots/ID, /api/benches   JSON (board_api.h)
//   /metrics       the metrics' text format
// Bounded: kServerThreads threads, at most kWatchers live pages (each
// holds one), kWaitingConnections accepted ones waiting for a thread, and
// beyond that the system's listening queue; slow clients time out.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/board_access.h"
#include "board/board_feed.h"
#include "board/board_page.h"

namespace px3::board {

inline constexpr std::size_t kServerThreads = 16;
inline constexpr std::size_t kWatchers = 8;
inline constexpr std::size_t kWaitingConnections = 32;

// A lot's report page; throws nothing.
using LotReportPage = std::function<LotPage(const std::string& id)>;

class BoardServer {
 public:
  BoardServer(BoardFeed& feed, AccessRules rules, LotReportPage lotReport);
  ~BoardServer();
  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

  // Takes the address; why not (French), or empty.
  std::string Bind(const ListenAddress& address);
  // Answers until Stop (from another thread).
  void Serve();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace px3::board
