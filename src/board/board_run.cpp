/*
 * Takes the board from its options to its stop. RunBoard chains a source (the journal's server or
 * the folders) into a feed that owns it, and an HTTP server that reads the feed. The server
 * answers on a thread of its own while the calling thread waits for a signal. Bad options or a
 * taken address return 2 before anything is served; an unreachable journal is only reported, and
 * the board is served all the same.
 */
#include "board/board_run.h"

#include <thread>

#include "board/board_feed.h"
#include "board/board_page.h"
#include "board/board_server.h"
#include "board/local_source.h"
#include "board/lot_report_page.h"
#include "board/server_source.h"
#include "platform/process/signal_watch.h"
#include "platform/text/wrapped_text.h"
#include "platform/time/real_clock.h"

namespace px3::board {

std::string OptionsProblem(const BoardOptions& options) {
  if (options.journal.empty() && options.folders.empty())
    return "--journal URL (ou PX3_JOURNAL) ou au moins un --dossier DOSSIER attendu";
  if (!options.journal.empty() && !options.folders.empty())
    return "--journal et --dossier ne vont pas ensemble : le serveur connaît ses lots";
  // An empty token is accepted only when the address is a loopback one.
  if (options.token.empty() && !options.listen.Loopback())
    return "hors de 127.0.0.1, un jeton est exigé : --jeton-fichier FICHIER";
  return {};
}

namespace {

void Tell(std::ostream& stream, const std::string& text) {
  stream << Wrapped("px3 board : " + text, kTextColumns, 6) << std::flush;
}

}  // namespace

int RunBoard(const BoardOptions& options, std::ostream& out, std::ostream& err) {
  if (const std::string problem = OptionsProblem(options); !problem.empty()) {
    Tell(err, problem);
    return 2;
  }
  // The signals are watched before anything is opened.
  RealClock clock;
  SignalWatch signals(clock.notifyFd());
  std::unique_ptr<BoardSource> source;
  if (options.journal.empty())
    source = std::make_unique<LocalSource>(options.folders, options.backupDir);
  else
    source = std::make_unique<ServerSource>(options.journal);
  // Declared before the server, which keeps a reference to it, so it is destroyed after it.
  BoardFeed feed(std::move(source));
  // The report of a lot, made at each request as px3 fleet report makes it.
  BoardServer server(feed, RulesFor(options.listen, options.token),
                     [&options](const std::string& id) {
                       return options.journal.empty()
                                  ? LocalLotReport(options.folders, options.backupDir, id)
                                  : ServerLotReport(options.journal, id);
                     });
  if (const std::string problem = server.Bind(options.listen); !problem.empty()) {
    Tell(err, problem);
    return 2;
  }
  const std::string host =
      options.listen.host.find(':') != std::string::npos ? "[" + options.listen.host + "]"
                                                          : options.listen.host;
  Tell(out, "tableau sur http://" + host + ":" + std::to_string(options.listen.port) + "/" +
                (options.token.empty() ? "" : " (jeton demandé : /?jeton=…)") + " ; " +
                (options.journal.empty() ? "lots des dossiers donnés" : "journal partagé") +
                " ; Ctrl-C l'arrête");
  if (const std::shared_ptr<const Snapshot> first = feed.Current(); !first->state.reachable)
    Tell(err, "journal partagé injoignable : " + first->state.problem +
                  " ; le tableau le dit et reprend seul à son retour");
  std::thread serving([&] { server.Serve(); });
  // The interrupt is taken into a variable first, so that the short circuit of || cannot leave it
  // pending.
  clock.WaitUntil(Clock::kForever, [&] {
    const bool interrupted = signals.TakeInterrupt();
    return signals.TakeStopSignal() != 0 || interrupted;
  });
  // The feed stops first: live pages wait in it for up to 15 seconds, and the server's pool joins
  // their threads before Serve can return.
  feed.Stop();
  server.Stop();
  serving.join();
  Tell(out, "arrêté");
  return 0;
}

}  // namespace px3::board
