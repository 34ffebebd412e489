#include "fleet/queue_schema.h"

#include <array>
#include <string_view>

namespace px3::fleet {
namespace {

constexpr std::array<std::string_view, 3> kSteps = {
    // 3 (after the journal's two): fleets shared between benches, and the
    // queue of their serials. A set is 'remaining', 'claimed' (by `holder`,
    // a run of px3, until `lease_until`), 'retry' or 'programmed'; `bench`
    // and `port` say where it is or was last; `backup` is the .PX3 file
    // read from the set before it was programmed.
    "CREATE TABLE px3_fleets ("
    "  fleet TEXT PRIMARY KEY,"
    "  name TEXT NOT NULL,"
    "  template_sha256 TEXT NOT NULL,"
    "  plan_sha256 TEXT NOT NULL,"
    "  lease_seconds INTEGER NOT NULL,"
    "  registered TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE TABLE px3_fleet_sets ("
    "  fleet TEXT NOT NULL REFERENCES px3_fleets(fleet),"
    "  serial TEXT NOT NULL,"
    "  position INTEGER NOT NULL,"
    "  file TEXT NOT NULL,"
    "  sha256 TEXT NOT NULL,"
    "  state TEXT NOT NULL DEFAULT 'remaining',"
    "  holder TEXT,"
    "  bench TEXT,"
    "  port TEXT,"
    "  lease_until TIMESTAMPTZ,"
    "  attempts INTEGER NOT NULL DEFAULT 0,"
    "  reason TEXT,"
    "  backup_name TEXT,"
    "  backup BYTEA,"
    "  updated TIMESTAMPTZ NOT NULL DEFAULT now(),"
    "  PRIMARY KEY (fleet, serial));"
    // The sets a claim looks among: fewer as the fleet gets done.
    "CREATE INDEX px3_fleet_sets_open ON px3_fleet_sets (fleet, position) "
    "WHERE state <> 'programmed';",
    // 4: what each run of fleet program shows now, for the workshop's
    // board: the run (`holder`) with its bench, lot and heartbeat, and one
    // row a port with its stage, serial, percent and last result said.
    "CREATE TABLE px3_board_runs ("
    "  holder TEXT PRIMARY KEY,"
    "  bench TEXT NOT NULL,"
    "  lot TEXT NOT NULL,"
    "  started TIMESTAMPTZ NOT NULL DEFAULT now(),"
    "  heartbeat TIMESTAMPTZ NOT NULL DEFAULT now(),"
    "  heartbeat_seconds INTEGER NOT NULL,"
    "  ended TIMESTAMPTZ);"
    "CREATE TABLE px3_board_ports ("
    "  holder TEXT NOT NULL REFERENCES px3_board_runs(holder) ON DELETE CASCADE,"
    "  port TEXT NOT NULL,"
    "  position INTEGER NOT NULL,"
    "  stage TEXT NOT NULL,"
    "  serial TEXT,"
    "  percent INTEGER,"
    "  said TEXT,"
    "  updated TIMESTAMPTZ NOT NULL DEFAULT now(),"
    "  PRIMARY KEY (holder, port));",
    // 5: claims and counts that cost the same whatever the fleet's size. A
    // claim looks up the sets of one state by an index of that state alone,
    // in the order it takes them (claims given up by their lease, sets to
    // do again by their failure, the others by the table's order); the
    // fleet's counts are kept in its row by a trigger on every change of
    // state, and its end is told at once to the benches that listen
    // (NOTIFY px3_fleet_done, the fleet's id).
    "CREATE INDEX px3_fleet_sets_remaining ON px3_fleet_sets (fleet, position) "
    "WHERE state = 'remaining';"
    "CREATE INDEX px3_fleet_sets_retry ON px3_fleet_sets (fleet, updated) "
    "WHERE state = 'retry';"
    "CREATE INDEX px3_fleet_sets_claimed ON px3_fleet_sets (fleet, lease_until) "
    "WHERE state = 'claimed';"
    "DROP INDEX px3_fleet_sets_open;"
    "ALTER TABLE px3_fleets ADD COLUMN sets INTEGER NOT NULL DEFAULT 0,"
    "  ADD COLUMN programmed INTEGER NOT NULL DEFAULT 0,"
    "  ADD COLUMN retry INTEGER NOT NULL DEFAULT 0;"
    "UPDATE px3_fleets f SET sets = c.sets, programmed = c.programmed, retry = c.retry "
    "FROM (SELECT fleet, count(*) AS sets, count(*) FILTER (WHERE state = 'programmed') "
    "  AS programmed, count(*) FILTER (WHERE state = 'retry') AS retry "
    "  FROM px3_fleet_sets GROUP BY fleet) c WHERE f.fleet = c.fleet;"
    "CREATE FUNCTION px3_fleet_counts() RETURNS trigger LANGUAGE plpgsql AS $$"
    "DECLARE"
    "  programmed_change INTEGER := (NEW.state = 'programmed')::int - (OLD.state = 'programmed')::int;"
    "  retry_change INTEGER := (NEW.state = 'retry')::int - (OLD.state = 'retry')::int;"
    "  done BOOLEAN;"
    "BEGIN"
    "  IF programmed_change = 0 AND retry_change = 0 THEN RETURN NULL; END IF;"
    "  UPDATE px3_fleets SET programmed = programmed + programmed_change,"
    "    retry = retry + retry_change WHERE fleet = NEW.fleet"
    "    RETURNING programmed = sets INTO done;"
    "  IF done AND programmed_change > 0 THEN PERFORM pg_notify('px3_fleet_done', NEW.fleet); END IF;"
    "  RETURN NULL;"
    "END $$;"
    "CREATE TRIGGER px3_fleet_counts AFTER UPDATE OF state ON px3_fleet_sets FOR EACH ROW "
    "EXECUTE PROCEDURE px3_fleet_counts();",
};

// The versions the journal knows are the journal's and these.
static_assert(journal::kJournalServerSchemaVersion + static_cast<int>(kSteps.size()) ==
              journal::kNewestServerSchemaVersion);

}  // namespace

journal::ServerSteps QueueSchemaSteps() { return kSteps; }

}  // namespace px3::fleet
