#include "fleet/shared_status.h"

#include "fleet/queue_schema.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"

namespace px3::fleet {

SetState SharedStateFromCode(const std::string& code) {
  if (code == "programmed") return SetState::kProgrammed;
  if (code == "retry") return SetState::kRetry;
  if (code == "claimed") return SetState::kInProgress;
  // An unknown code reads as remaining, just as "remaining" does.
  return SetState::kRemaining;
}

SharedFleetStatus ReadSharedStatus(const std::string& conninfo, const Fleet& fleet) {
  journal::ServerConnection server =
      ConnectToServer(conninfo, journal::JournalAccess::kList, QueueSchemaSteps());
  SharedFleetStatus status;
  // The fleets came with the schema's third version.
  if (server.version < 3) return status;
  return journal::GuardedOn(server.where, [&] {
    const std::string lease = "f.lease_seconds * interval '1 second'";
    const std::string iso = "'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'";
    journal::PgResult rows = server.db->Execute(
        "SELECT s.serial, s.state, s.bench, s.port, to_char(s.updated AT TIME ZONE 'UTC', " +
            iso + "), s.reason, s.state = 'claimed' AND s.lease_until < now() AND now() > "
            "pg_postmaster_start_time() + " + lease + ", to_char((s.lease_until - " + lease +
            ") AT TIME ZONE 'UTC', " + iso + ") "
            "FROM px3_fleet_sets s JOIN px3_fleets f ON f.fleet = s.fleet "
            "WHERE s.fleet = $1 ORDER BY s.position",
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
           .givenUp = rows.Text(row, 6) == "t",
           .lastRenewed = rows.Text(row, 7)});
    }
    return status;
  });
}

}  // namespace px3::fleet
