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

// Every form in which libpq takes a password, as libpq itself reads it:
// the password it reads is nowhere in what is shown, and what is shown
// reads, for libpq, as the same string with "***" for the password.
TEST(SharedJournalTarget, EveryFormOfAPasswordLibpqReadsIsHidden) {
  struct Case {
    const char* conninfo;
    const char* shown;
    const char* password;  // as libpq reads it
  };
  const Case cases[] = {
      {"host=atelier password ='Sh0pSecret' dbname=px3", "host=atelier password =*** dbname=px3",
       "Sh0pSecret"},
      {"host=atelier password = 'Sh0p Secret' dbname=px3",
       "host=atelier password = *** dbname=px3", "Sh0p Secret"},
      {"host=atelier password=Sh0p\\ Secret dbname=px3", "host=atelier password=*** dbname=px3",
       "Sh0p Secret"},
      {"host=atelier\tpassword=Sh0pSecret\ndbname=px3", "host=atelier\tpassword=***\ndbname=px3",
       "Sh0pSecret"},
      {"password='Sh0p\\'Secret'", "password=***", "Sh0p'Secret"},
      {"postgresql://atelier/px3?pass%77ord=Sh0pSecret", "postgresql://atelier/px3?pass%77ord=***",
       "Sh0pSecret"},
      {"postgresql://atelier/px3?user=bench&%70assword=Sh0p%20Secret&sslmode=require",
       "postgresql://atelier/px3?user=bench&%70assword=***&sslmode=require", "Sh0p Secret"},
      {"postgresql://bench:Sh0p%53ecret@atelier/px3", "postgresql://bench:***@atelier/px3",
       "Sh0pSecret"},
      // A keyword given twice is shown as libpq reads it, the last value kept.
      {"postgres://bench:Sh0pSecret@/px3?password=Sh0pSecond",
       "user='bench' password=*** dbname='px3'", "Sh0pSecond"},
      {"host=atelier dbname=Sh0pSecret password=Sh0pSecret dbname=px3",
       "password=*** dbname='px3' host='atelier'", "Sh0pSecret"},
      // The password of a client key is a secret too.
      {"host=atelier sslpassword=Sh0pSecret", "host=atelier sslpassword=***", "Sh0pSecret"},
      // A database named as a connection string with a password in it.
      {"host=atelier dbname='host=x password=Sh0pSecret'", "host=atelier dbname=***", "Sh0pSecret"},
      // What libpq cannot read shows nothing of itself.
      {"host=atelier password='Sh0pSecret", "(chaîne de connexion illisible)", "Sh0pSecret"},
      {"host=atelier pasword=Sh0pSecret", "(chaîne de connexion illisible)", "Sh0pSecret"},
      {"Sh0pSecret", "(chaîne de connexion illisible)", "Sh0pSecret"},
  };
  for (const Case& c : cases) {
    const std::string shown = MaskedConnection(c.conninfo);
    EXPECT_EQ(shown, c.shown) << c.conninfo;
    EXPECT_EQ(shown.find(c.password), std::string::npos) << c.conninfo;
    EXPECT_EQ(shown.find("Secret"), std::string::npos) << c.conninfo;
  }
  for (const char* holds : {"host=atelier password ='Sh0pSecret'", "password=Sh0p\\ Secret",
                            "postgresql://atelier/px3?pass%77ord=Sh0pSecret"})
    EXPECT_TRUE(HoldsPassword(holds)) << holds;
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
      {"connection to server on socket \"/x\" failed: FATAL:  unrecognized configuration "
       "parameter \"fsync_x\"",
       "paramètre de configuration inconnu du serveur (options de la chaîne de connexion)"},
      {"FATAL:  sorry, too many clients already",
       "le serveur refuse : trop de connexions ouvertes"},
      {"FATAL:  the database system is starting up",
       "le serveur démarre : réessayez dans un instant"},
      {"FATAL:  no pg_hba.conf entry for host \"10.0.0.2\", user \"bench\"",
       "connexion refusée par la configuration du serveur (pg_hba.conf)"},
      {"server does not support SSL, but SSL was required",
       "le serveur n'accepte pas de connexion chiffrée (sslmode)"},
      {"unterminated quoted string in connection info string", "chaîne de connexion incorrecte"},
      {"something new\nsecond line", "refus du serveur : something new"},
      {"FATAL:  something newer", "refus du serveur : something newer"},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerFailureText(c.libpq), c.reason) << c.libpq;
}

}  // namespace
}  // namespace px3::journal
