#include "fleet/status_report.h"

#include <ostream>
#include <vector>

#include "fleet/fleet_reading.h"
#include "fleet/fleet_status.h"
#include "fleet/fleet_view.h"
#include "fleet/shared_status.h"
#include "journal/journal_time.h"
#include "journal/journal_store.h"
#include "platform/text/printable_text.h"

namespace px3::fleet {

QueueCounts WriteSharedStatusLines(const SharedFleetStatus& status, std::ostream& out) {
  QueueCounts counts;
  for (const SharedSetStatus& set : status.sets) {
    const std::string bench = PrintableField(set.bench);
    const std::string where = set.port.empty() ? bench : bench + " " + PrintableField(set.port);
    const std::string reason = PrintableField(set.reason);
    const std::string when = journal::LocalMinute(set.when);
    out << PrintableField(set.serial) << "  ";
    switch (set.state) {
      case SetState::kProgrammed:
        ++counts.programmed;
        out << "programmé le " << when << " sur " << where;
        if (!reason.empty()) out << " ; " << reason;
        break;
      case SetState::kInProgress:
        ++counts.remaining;
        if (set.givenUp)
          out << "abandonné par " << where << " (sans nouvelles depuis le "
              << journal::LocalMinute(set.lastRenewed) << ") : sera redonné";
        else
          out << "en cours sur " << where << " depuis le " << when;
        break;
      case SetState::kRetry:
        ++counts.retry;
        out << "à reprendre (" << where << " : " << reason << ")";
        break;
      case SetState::kRemaining:
        ++counts.remaining;
        out << "restant";
        break;
    }
    out << "\n";
  }
  return counts;
}

QueueCounts WriteStatusLines(const std::vector<SetStatus>& statuses, std::ostream& out) {
  QueueCounts counts;
  for (const SetStatus& status : statuses) {
    out << status.serial << "  " << StateText(status.state);
    if (status.state == SetState::kProgrammed) {
      ++counts.programmed;
      out << " le " << journal::LocalMinute(status.when) << " sur " << PrintableField(status.device);
    } else if (status.state == SetState::kRetry) {
      ++counts.retry;
      out << " (" << PrintableField(status.device) << " : " << PrintableField(status.reason) << ")";
    } else {
      ++counts.remaining;
    }
    out << "\n";
  }
  return counts;
}

namespace {

StatusShown Summed(const QueueCounts& counts, std::size_t sets, std::ostream& out) {
  out << SummaryLine(counts) << "\n" << std::flush;
  return counts.programmed == static_cast<int>(sets) ? StatusShown::kAllProgrammed
                                                     : StatusShown::kNotAll;
}

}  // namespace

StatusShown ShowFleetStatus(const StatusOptions& options, FleetScreen& screen) {
  const auto fleet = LoadFleet(options.folder, screen);
  if (!fleet) return StatusShown::kUnreadable;
  if (NeedsItsServer(*fleet, options.journalServer, "status", screen))
    return StatusShown::kUnreadable;
  if (!options.journalServer.empty()) {
    try {
      const SharedFleetStatus status = ReadSharedStatus(options.journalServer, *fleet);
      if (status.registered)
        return Summed(WriteSharedStatusLines(status, screen.out()), status.sets.size(), screen.out());
    } catch (const journal::JournalError& e) {
      screen.Say(std::string("px3 fleet status : journal partagé inutilisable : ") + e.what());
      return StatusShown::kUnreadable;
    }
  }
  // One bench's fleet, or one not yet on the server: from the journal.
  const auto records =
      options.journalServer.empty()
          ? JournalRecords(JournalOf(options.folder, options.backupDir), screen)
          : ServerRecords(options.journalServer, *fleet, "status", screen);
  if (!records) return StatusShown::kUnreadable;
  const std::vector<SetStatus> statuses = FleetStatus(*fleet, *records);
  return Summed(WriteStatusLines(statuses, screen.out()), statuses.size(), screen.out());
}

}  // namespace px3::fleet
