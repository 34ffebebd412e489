#include "fleet/shared_status.h"

#include "journal/pg_connection.h"
#include "journal/pg_journal.h"

namespace px3::fleet {

SetState SharedStateFromCode(const std::string& code) {
  if (code == "programmed") return SetState::kProgrammed;
  if (code == "retry") return SetState::kRetry;
  if (code == "claimed") return SetState::kInProgress;
  return SetState::kRemaining;
}

SharedFleetStatus ReadSharedStatus(const std::string& conninfo, const Fleet& fleet) {
  journal::ServerConnection server = ConnectToServer(conninfo, journal::JournalAccess::kList);
  SharedFleetStatus status;
  // The fleets came with the schema's third version.
  if (server.version < 3) return status;
  return journal::GuardedOn(server.where, [&] {
    journal::PgResult rows = server.db->Execute(
        "SELECT serial, state, bench, port, "
        "to_char(updated AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), reason, "
        "state = 'claimed' AND lease_until < now() "
        "FROM px3_fleet_sets WHERE fleet = $1 ORDER BY position",
        {fleet.Id()});
    status.registered = rows.rows() > 0;
    for (int row = 0; row < rows.rows(); ++row) {
      status.sets.push_back(
          {.serial = rows.Text(row, 0),
           .state = SharedStateFromCode(rows.Text(row, 1)),
           .bench = rows.Text(row, 2),
           .port = rows.Text(row, 3),
           .when = rows.Text(row, 4),
           .reason = rows.Text(row, 5),
           .givenUp = rows.Text(row, 6) == "t"});
    }
    return status;
  });
}

}  // namespace px3::fleet
