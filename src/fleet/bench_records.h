#pragma once
// What a bench of a shared fleet kept on its own journal while the server
// was away, sent by the run itself: when the server comes back after an
// outage, and at the end of the run, so that the shared journal is complete
// without journal sync. Sent are the records of the fleet's sets, and every
// record this run made (a set's backup read carries no serial yet); a
// record the server has already adds nothing.
#include <atomic>
#include <filesystem>
#include <string>

#include "fleet/fleet_folder.h"
#include "fleet/fleet_screen.h"
#include "platform/time/clock.h"

namespace px3::fleet {

class BenchRecords {
 public:
  // `wake` is woken when a sending is wanted: the thread that waits on it
  // sends (SendIfWanted).
  BenchRecords(const Fleet& fleet, std::string server, std::filesystem::path journalFile,
               Clock& wake);

  // The server is back: from any thread, under another's lock.
  void Want();
  // Sends when wanted; says on the screen how many went.
  void SendIfWanted(FleetScreen& screen);
  // Sends now; how many went, or -1 when the server could not take them.
  long long Send();
  // "3 opérations gardées sur ce banc envoyées au journal partagé"
  static std::string SentText(long long sent);

 private:
  const Fleet& fleet_;
  std::string server_;
  std::filesystem::path journalFile_;
  Clock& wake_;
  std::string since_;  // the run's start, in the journal's form
  std::atomic<bool> wanted_{false};
};

}  // namespace px3::fleet
