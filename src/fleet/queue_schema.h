#pragma once
// The tables of the fleets shared between benches, on the shared journal's
// server beside the journal's own: the steps that make them, run after the
// journal's (see journal/pg_journal.h) by every px3 connection that may make
// the schema, so that a server is brought to one version whichever command
// reaches it first, as older px3 expect.
#include "journal/pg_journal.h"

namespace px3::fleet {

journal::ServerSteps QueueSchemaSteps();

}  // namespace px3::fleet
