#include "journal/journal_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "journal/journal_time.h"

namespace px3::journal {
namespace {

// Local time is Paris for these tests: one hour ahead of UTC in winter.
class ParisTime : public ::testing::Test {
 protected:
  ParisTime() {
    const char* tz = std::getenv("TZ");
    if (tz) previous_ = tz;
    hadTz_ = tz != nullptr;
    ::setenv("TZ", "Europe/Paris", 1);
    ::tzset();
  }
  ~ParisTime() override {
    if (hadTz_) {
      ::setenv("TZ", previous_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::string previous_;
  bool hadTz_ = false;
};

std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
  return n;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

JournalRecord Programmed() {
  return {.id = "5d0c6a0e-1f7b-4c1e-9d2a-3b4c5d6e7f80",
          .operation = Operation::kProgram,
          .started = "2025-12-22T10:40:00Z",
          .ended = "2025-12-22T10:41:02Z",
          .device = "sim",
          .deviceById = "",
          .file = "/atelier/PROGDEF.PX3",
          .sha256 = "3f2a9c01d4e5b6a7980123456789abcdef0123456789abcdef0123456789abcd",
          .setType = "VU80",
          .serial = "123456",
          .outcome = Outcome::kSucceeded,
          .reason = "",
          .copy = "/atelier/sauvegardes/20251222-114000.PX3",
          .version = "1.0.0",
          .login = "tech",
          .host = "etabli"};
}

TEST_F(ParisTime, TheTableShowsTwoAlignedLinesARecordInLocalTime) {
  JournalRecord failed = Programmed();
  failed.operation = Operation::kVerify;
  failed.started = "2025-07-01T06:05:00Z";  // summer: two hours ahead
  failed.outcome = Outcome::kFailed;
  failed.reason = "le poste n'a pas répondu en 60 s ; le poste n'a pas été modifié";
  failed.file = "/atelier/un nom de fichier bien trop long.PX3";
  failed.serial.clear();
  failed.copy.clear();
  failed.device = "/dev/ttyUSB0";
  const std::vector<std::string> expected = {
      "Début             Opération      Série   Type    Résultat",
      "  Fichier         SHA-256       Copie                Port",
      std::string(80 * 3, '\0'),  // the rule, checked apart
      "2025-12-22 11:40  programmation  123456  VU80    réussi",
      "  PROGDEF.PX3     3f2a9c01d4e5  20251222-114000.PX3  sim",
      "2025-07-01 08:05  vérification           VU80    échec : le poste n'a pas répon…",
      "  un nom de fic…  3f2a9c01d4e5                       /dev/ttyUSB0",
  };
  const auto lines = Lines(JournalTable({Programmed(), failed}));
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(Characters(lines[i]), kListingWidth) << lines[i];
    if (i == 2) {
      EXPECT_EQ(Characters(lines[i]), kListingWidth);
      EXPECT_EQ(lines[i].find_first_not_of("\xE2\x94\x80"), std::string::npos);
    } else {
      EXPECT_EQ(lines[i], expected[i]);
    }
  }
}

TEST_F(ParisTime, TheBenchAndTheLotAreALineOfTheirOwn) {
  JournalRecord r = Programmed();
  r.bench = "banc-2";
  r.lot = "3f2a9c01d4e5b6a7980123456789abcdef0123456789abcdef0123456789abcd";
  JournalRecord benchOnly = Programmed();
  benchOnly.bench = "un banc au nom bien trop long pour sa colonne";
  const auto lines = Lines(JournalTableRows(r) + JournalTableRows(benchOnly));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "  Banc : banc-2                   Lot : 3f2a9c01d4e5");
  EXPECT_EQ(lines[5], "  Banc : un banc au nom bien tr…");
}

// Names from files, other benches and servers may hold what a terminal
// or a sheet would obey: every control character of every cell is shown
// as '?' (ESC, a newline, a tab, DEL, the C1 codes), nothing else changed.
TEST_F(ParisTime, NoControlCharacterOfARecordReachesTheListing) {
  JournalRecord r = Programmed();
  r.file = "/atelier/\x1b[2Jeffac\xc3\xa9.PX3";
  r.copy = "/atelier/sauvegardes/a\nb\tc.PX3";
  r.bench = "banc\x1b]0;titre\x07\x7f\xc2\x9b";
  r.reason = "raison\r\nsuite";
  r.outcome = Outcome::kFailed;
  r.device = "/dev/tty\x1b" "c";
  const std::string table = JournalTableRows(r);
  const std::string csv = JournalCsvRow(r);
  for (const std::string& text : {table, csv}) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      const bool lineEnd = c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
      EXPECT_TRUE(lineEnd || (c >= 0x20 && c != 0x7f)) << i << " in " << text;
      const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      EXPECT_FALSE(c == 0xc2 && next >= 0x80 && next <= 0x9f) << i << " in " << text;
    }
  }
  const auto lines = Lines(table);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "2025-12-22 11:40  programmation  123456  VU80    échec : raison??suite");
  EXPECT_EQ(lines[1], "  ?[2Jeffacé.PX3  3f2a9c01d4e5  a?b?c.PX3            /dev/tty?c");
  EXPECT_EQ(lines[2], "  Banc : banc?]0;titre???");
  EXPECT_NE(csv.find(";\"banc?]0;titre???\";"), std::string::npos) << csv;
  EXPECT_NE(csv.find(";raison??suite;"), std::string::npos) << csv;
}

TEST(JournalCsv, EveryFieldSemicolonSeparatedWithAByteOrderMark) {
  JournalRecord odd = Programmed();
  odd.file = "/atelier/=HYPERLINK(\"x\").PX3";
  odd.reason = "deux; mots";
  odd.outcome = Outcome::kFailed;
  odd.ended.clear();
  const std::string csv = JournalCsv({Programmed(), odd});
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  const std::string expected =
      "Id;Opération;Début;Fin;Port;Port par id;Fichier;SHA-256;Type;Série;Résultat;Raison;"
      "Copie;Version;Utilisateur;Machine;Banc;Lot\r\n"
      "5d0c6a0e-1f7b-4c1e-9d2a-3b4c5d6e7f80;programmation;2025-12-22T10:40:00Z;"
      "2025-12-22T10:41:02Z;sim;;/atelier/PROGDEF.PX3;"
      "3f2a9c01d4e5b6a7980123456789abcdef0123456789abcdef0123456789abcd;VU80;123456;réussi;;"
      "/atelier/sauvegardes/20251222-114000.PX3;1.0.0;tech;etabli;;\r\n"
      "5d0c6a0e-1f7b-4c1e-9d2a-3b4c5d6e7f80;programmation;2025-12-22T10:40:00Z;;sim;;"
      "\"/atelier/=HYPERLINK(\"\"x\"\").PX3\";"
      "3f2a9c01d4e5b6a7980123456789abcdef0123456789abcdef0123456789abcd;VU80;123456;échec;"
      "\"deux; mots\";/atelier/sauvegardes/20251222-114000.PX3;1.0.0;tech;etabli;;\r\n";
  EXPECT_EQ(csv.substr(3), expected);
}

TEST(JournalCsv, ACellASpreadsheetWouldRunIsKeptAsText) {
  JournalRecord r = Programmed();
  r.file = "=1+1";
  r.reason = "-2";
  r.login = "@moi";
  const std::string csv = JournalCsv({r});
  EXPECT_NE(csv.find(";'=1+1;"), std::string::npos) << csv;
  EXPECT_NE(csv.find(";'-2;"), std::string::npos);
  EXPECT_NE(csv.find(";'@moi;"), std::string::npos);
}

TEST(FitText, CutsCharactersNotBytes) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* fitted;
  };
  const Case cases[] = {
      {"réussi", 6, "réussi"},       {"réussi", 5, "réus…"}, {"é", 1, "é"},
      {"éé", 1, "…"},                {"abc", 0, ""},         {"", 3, ""},
      {"vérification", 4, "vér…"},
  };
  for (const Case& c : cases) EXPECT_EQ(FitText(c.text, c.width), c.fitted) << c.text << c.width;
}

TEST_F(ParisTime, DaysAndTimes) {
  EXPECT_EQ(IsoUtc(1'766'400'000), "2025-12-22T10:40:00Z");
  struct Case {
    const char* typed;
    const char* start;  // empty: refused
  };
  const Case cases[] = {
      {"2025-12-22", "2025-12-21T23:00:00Z"}, {"2025-07-01", "2025-06-30T22:00:00Z"},
      {"2024-02-29", "2024-02-28T23:00:00Z"}, {"2025-02-29", ""},
      {"2025-13-01", ""},                      {"2025-1-01", ""},
      {"22/12/2025", ""},                      {"2025-12-2x", ""},
      {"", ""},                                {"+025-12-22", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalDayStart(c.typed).value_or(""), c.start) << c.typed;
  EXPECT_EQ(LocalMinute("2025-12-22T23:30:00Z"), "2025-12-23 00:30");
  EXPECT_EQ(LocalMinute("n'importe"), "n'importe");
}

}  // namespace
}  // namespace px3::journal
