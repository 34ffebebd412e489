// Tables as spreadsheets save them.
#include "fields/csv_table.h"

#include <gtest/gtest.h>

namespace px3::fields {
namespace {

// Checks how the bytes of a spreadsheet's file become a table, and how a table is written.
// ReadCsvTable returns either a CsvTable or a CsvProblem, so each test first establishes which one
// it holds. Rows and problems carry line numbers of the file, and columns keep the spreadsheet's
// numbers, so that a user can find the cell. Writing is checked by reading the text of CsvText
// back.
TEST(CsvTable, ReadsWhatFrenchSpreadsheetsWrite) {
  struct Case {
    const char* what;
    std::string bytes;
    char separator;
    std::vector<std::string> secondRow;
  };
  // The files share one header and have one row of data, so the same checks serve them all. Bytes
  // such as 0xE9 and 0x80 alone are not valid UTF-8; they are read as Windows-1252 and come back
  // as UTF-8. A short row is filled with empty cells up to the header's width.
  const std::vector<Case> cases = {
      {"semicolons, CR LF", "a;b;c\r\n1;2,5;x\r\n", ';', {"1", "2,5", "x"}},
      {"commas, LF", "a,b,c\n1,\"2,5\",x\n", ',', {"1", "2,5", "x"}},
      {"byte order mark", "\xEF\xBB\xBF" "a;b;c\r\n1;2;3\r\n", ';', {"1", "2", "3"}},
      {"Windows-1252", "a;b;c\r\n\xE9t\xE9;\x80;x\r\n", ';', {"été", "€", "x"}},
      {"quotes doubled, a line break inside", "a;b;c\r\n\"dit \"\"oui\"\"\";\"l1\r\nl2\";\r\n", ';',
       {"dit \"oui\"", "l1\r\nl2", ""}},
      {"short row, blanks around cells", "a;b;c\r\n 1 ;2\r\n", ';', {"1", "2", ""}},
      {"empty cells past the last column", "a;b;c\r\n1;2;3;;\r\n", ';', {"1", "2", "3"}},
      {"blank lines, no final line end", "a;b;c\r\n\r\n1;2;3", ';', {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    const CsvReading reading = ReadCsvTable(c.bytes);
    const auto* table = std::get_if<CsvTable>(&reading);
    // The message is built only when the assertion fails, and then the reading does hold a
    // CsvProblem, so std::get does not throw.
    ASSERT_NE(table, nullptr) << c.what << ": " << std::get<CsvProblem>(reading).Describe();
    EXPECT_EQ(table->separator, c.separator) << c.what;
    EXPECT_EQ(table->header, (std::vector<std::string>{"a", "b", "c"})) << c.what;
    ASSERT_EQ(table->rows.size(), 1u) << c.what;
    EXPECT_EQ(table->rows[0].cells, c.secondRow) << c.what;
  }
}

TEST(CsvTable, RowsKnowTheLineTheyStartOn) {
  const CsvReading reading = ReadCsvTable("a;b\r\n\"x\r\ny\";1\r\n\r\n2;3\r\n");
  const auto& table = std::get<CsvTable>(reading);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].line, 2);
  EXPECT_EQ(table.rows[1].line, 5);
}

TEST(CsvTable, FaultsNameTheLineAndTheColumn) {
  struct Case {
    std::string bytes;
    int line;
    int column;
  };
  // A cell too many is named by its own column, 3 under a header of two. An empty file has no cell
  // to name, hence column 0.
  const std::vector<Case> cases = {
      {"a;b\r\n1;2;3\r\n", 2, 3},
      {"a;b\r\n1;\"2\"x\r\n", 2, 2},
      // A quote never closed: the line where it opens.
      {"a;b\r\n1;\"2\r\n", 2, 2},
      {"", 1, 0},
  };
  for (const Case& c : cases) {
    const CsvReading reading = ReadCsvTable(c.bytes);
    const auto* problem = std::get_if<CsvProblem>(&reading);
    ASSERT_NE(problem, nullptr) << c.bytes;
    EXPECT_EQ(problem->line, c.line) << c.bytes;
    EXPECT_EQ(problem->column, c.column) << c.bytes << ": " << problem->Describe();
  }
}

TEST(CsvTable, WrittenTablesReadBack) {
  const std::vector<std::vector<std::string>> rows = {
      {"canal", "note"}, {"1", "a;b"}, {"2", "dit \"oui\""}, {"3", "2,5 W"}};
  const CsvReading reading = ReadCsvTable(CsvText(rows, ';'));
  const auto& table = std::get<CsvTable>(reading);
  ASSERT_EQ(table.rows.size(), 3u);
  // The first row written is read back as the header, so row r of the table is row r + 1 of the
  // source.
  for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(table.rows[r].cells, rows[r + 1]);
}

}  // namespace
}  // namespace px3::fields

namespace px3::fields {
namespace {

TEST(CsvTable, EmptyRowsAndColumnsWithoutANameAreLeftOut) {
  // A row emptied in a spreadsheet, and a note typed to the right of the table.
  const CsvReading reading = ReadCsvTable("a;b;;\r\n1;2;;note\r\n;;;\r\n3;;;\r\n");
  const auto* table = std::get_if<CsvTable>(&reading);
  ASSERT_NE(table, nullptr) << std::get<CsvProblem>(reading).Describe();
  EXPECT_EQ(table->header, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(table->columnNumbers, (std::vector<int>{1, 2}));
  ASSERT_EQ(table->rows.size(), 2u);
  EXPECT_EQ(table->rows[0].cells, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(table->rows[1].line, 4);
  // The numbers of the columns stay the spreadsheet's.
  const CsvReading gap = ReadCsvTable(";a;;b\r\n;1;;2\r\n");
  // The names stand in the second and fourth cells; renumbering them 1 and 2 would point a fault
  // at the wrong cell.
  EXPECT_EQ(std::get<CsvTable>(gap).columnNumbers, (std::vector<int>{2, 4}));
}

TEST(CsvTable, FilesSavedAnotherWayAreRefusedWithTheWayToSaveThem) {
  // The second file has no byte order mark, only its zero bytes to tell it from plain text. In the
  // last one the comma splits the row into two cells under a header of one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string("\xFF\xFE" "c\0a\0n\0a\0l\0;\0e\0\r\0\n\0", 22), "fichier en UTF-16 : enregistrez-le en CSV"},
      {std::string("c\0a\0n\0a\0l\0\r\0\n\0" "1\0\r\0\n\0", 20), "fichier en UTF-16"},
      {"canal\temission\r\n1\t156,525\r\n", "séparées par des tabulations"},
      {"a\r\n1,2\r\n", "cellule de trop : l'en-tête a 1 colonne"},
  };
  for (const auto& [bytes, reason] : cases) {
    const CsvReading reading = ReadCsvTable(bytes);
    const auto* problem = std::get_if<CsvProblem>(&reading);
    ASSERT_NE(problem, nullptr) << reason;
    EXPECT_NE(problem->Describe().find(reason), std::string::npos) << problem->Describe();
  }
}

}  // namespace
}  // namespace px3::fields
