#pragma once
// The files of a fleet from one template and a table of sets: one row a
// set, a column "serie" (its six-digit serial number) and columns named by
// field keys; a cell changes that field of the template as `px3 set` does,
// an empty cell keeps the template's value. Every file must pass the
// consistency checks, and the fleet as a whole must give each set its own
// serial number and, unless allowed, its own identity (two sets with one
// identity both answer one call). Nothing here writes: a table with any
// fault gives every fault and no file.
#include <string>
#include <string_view>
#include <vector>

#include "image/eeprom_image.h"

namespace px3::fleet {

inline constexpr std::string_view kSerialColumn = "serie";
inline constexpr std::string_view kIdentityKey = "sequence.identite.tons";

// Exactly six digits.
bool IsSerialNumber(std::string_view text);

struct RowProblem {
  int line = 0;            // of the table, from 1 (the header is line 1)
  int column = 0;          // from 1; 0 for the whole row
  std::string columnName = {};  // the header's name of that column
  std::string text = {};        // French: the check's or the value's reason
  // "ligne 3, colonne 2 (sequence.identite.tons) : ..."
  std::string Describe() const;
};

struct PreparedSet {
  std::string serial = {};
  int line = 0;  // its row in the table
  EepromImage image{};
};

struct PrepareOptions {
  bool sharedIdentities = false;  // --doublons: two sets may have one identity
};

struct Preparation {
  std::vector<PreparedSet> sets;     // empty when any problem was found
  std::vector<std::string> columns;  // the field keys of the table's columns, in its order
  std::vector<RowProblem> problems;  // in the order of the table
  bool ok() const { return problems.empty(); }
};

// `templateImage` as read from its file; `table` the bytes of the CSV.
Preparation PrepareSets(const EepromImage& templateImage, std::string_view table,
                        const PrepareOptions& options = {});

}  // namespace px3::fleet
