#include "fleet/queue_schema.h"

#include <array>
#include <string_view>

namespace px3::fleet {
namespace {

constexpr std::array<std::string_view, 1> kSteps = {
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
};

// The versions the journal knows are the journal's and these.
static_assert(journal::kJournalServerSchemaVersion + static_cast<int>(kSteps.size()) ==
              journal::kNewestServerSchemaVersion);

}  // namespace

journal::ServerSteps QueueSchemaSteps() { return kSteps; }

}  // namespace px3::fleet
