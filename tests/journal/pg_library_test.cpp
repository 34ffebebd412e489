// The PostgreSQL client library, loaded only when a server is asked for:
// found where installed, and a missing one told in French with its package.
#include "journal/pg_library.h"

#include <gtest/gtest.h>

namespace px3::journal {
namespace {

TEST(PostgresLibrary, FoundWhereInstalledAndAMissingOneNamesItsPackage) {
  EXPECT_EQ(PostgresLibraryProblem(), "");
  EXPECT_EQ(LibraryLoadProblem("libpq.so.5"), "");
  EXPECT_EQ(LibraryLoadProblem("libpq.so.99"),
            "bibliothèque libpq.so.99 absente ou incomplète : installez le paquet libpq5");
}

}  // namespace
}  // namespace px3::journal
