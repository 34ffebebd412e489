#include "journal/pg_connection.h"

#include <gtest/gtest.h>

#include "journal/pg_journal.h"

namespace px3::journal {
namespace {

TEST(SharedJournalTarget, APasswordIsNeverShown) {
  struct Case {
    const char* conninfo;
    const char* shown;
  };
  const Case cases[] = {
      {"postgresql://bench:S3cret@atelier/px3", "postgresql://bench:***@atelier/px3"},
      {"postgres://bench:S3cret@atelier:5432/px3?sslmode=require",
       "postgres://bench:***@atelier:5432/px3?sslmode=require"},
      {"postgresql://bench@atelier/px3", "postgresql://bench@atelier/px3"},
      {"postgresql://atelier/px3?user=bench&password=S3cret&sslmode=require",
       "postgresql://atelier/px3?user=bench&password=***&sslmode=require"},
      {"host=atelier dbname=px3 user=bench password=S3cret", "host=atelier dbname=px3 user=bench password=***"},
      {"host=atelier password='S3 cret\\' x' dbname=px3", "host=atelier password=*** dbname=px3"},
      {"host=atelier dbname=px3 passfile=/home/t/.pgpass", "host=atelier dbname=px3 passfile=/home/t/.pgpass"},
      {"service=atelier", "service=atelier"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaskedConnection(c.conninfo), c.shown) << c.conninfo;
    EXPECT_EQ(MaskedConnection(c.conninfo).find("S3"), std::string::npos) << c.conninfo;
  }
}

TEST(SharedJournalTarget, AConnectionStringHoldingAPasswordIsToldApart) {
  EXPECT_TRUE(HoldsPassword("postgresql://bench:S3cret@atelier/px3"));
  EXPECT_TRUE(HoldsPassword("postgresql://atelier/px3?password=S3cret"));
  EXPECT_TRUE(HoldsPassword("host=atelier password=S3cret"));
  EXPECT_FALSE(HoldsPassword("postgresql://bench@atelier/px3"));
  EXPECT_FALSE(HoldsPassword("host=atelier dbname=px3 passfile=/x"));
  EXPECT_TRUE(IsConnectionString("postgresql://atelier/px3"));
  EXPECT_TRUE(IsConnectionString("service=atelier"));
  EXPECT_FALSE(IsConnectionString("atelier"));
}

TEST(SharedJournalTarget, ThePasswordOfAConnectionStringIsRefusedBeforeAnyConnection) {
  try {
    PgJournalStore store("postgresql://bench:S3cret@/px3?host=/nonexistent", JournalAccess::kWrite);
    FAIL() << "a password in the connection string was taken";
  } catch (const JournalError& error) {
    EXPECT_EQ(error.where(), "postgresql://bench:***@/px3?host=/nonexistent");
    EXPECT_NE(error.reason().find("~/.pgpass"), std::string::npos) << error.reason();
    EXPECT_EQ(std::string(error.what()).find("S3cret"), std::string::npos);
  }
}

TEST(SharedJournalTarget, AValueThatIsNoConnectionStringIsRefused) {
  try {
    PgJournalStore store("atelier", JournalAccess::kWrite);
    FAIL() << "a bare word was taken for a database";
  } catch (const JournalError& error) {
    EXPECT_EQ(error.reason().rfind("chaîne de connexion incorrecte", 0), 0u) << error.reason();
  }
}

TEST(SharedJournalTarget, ServerFailuresInWords) {
  struct Case {
    const char* libpq;
    const char* reason;
  };
  const Case cases[] = {
      {"connection to server on socket \"/x/.s.PGSQL.5432\" failed: FATAL:  password "
       "authentication failed for user \"bench\"",
       "mot de passe refusé par le serveur (voir ~/.pgpass)"},
      {"connection to server on socket \"/x/.s.PGSQL.5432\" failed: fe_sendauth: no password "
       "supplied",
       "mot de passe demandé par le serveur, absent de ~/.pgpass"},
      {"connection to server on socket \"/x/.s.PGSQL.5432\" failed: No such file or directory\n"
       "\tIs the server running locally and accepting connections on that socket?",
       "serveur injoignable"},
      {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused",
       "serveur injoignable"},
      {"could not translate host name \"atelier\" to address: Name or service not known",
       "serveur inconnu (nom d'hôte introuvable)"},
      {"connection to server at \"10.0.0.9\", port 5432 failed: timeout expired",
       "le serveur ne répond pas"},
      {"connection to server on socket \"/x\" failed: FATAL:  database \"px3\" does not exist",
       "base de données inconnue du serveur"},
      {"FATAL:  role \"bench\" does not exist", "utilisateur inconnu du serveur"},
      {"ERROR:  permission denied for schema public", "droits insuffisants sur la base de données"},
      {"invalid connection option \"hots\"", "chaîne de connexion incorrecte"},
      {"something new\nsecond line", "refus du serveur : something new"},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerFailureText(c.libpq), c.reason) << c.libpq;
}

}  // namespace
}  // namespace px3::journal
