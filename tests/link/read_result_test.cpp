// What the command line says of a read that failed.
#include "link/read_result.h"

#include <gtest/gtest.h>

namespace px3 {
namespace {

// Checks the French message built from a ReadResult, one table row per outcome. The end kind
// selects the sentence, and the address fields fill in its hexadecimal numbers.
TEST(ReadProblemText, NamesWhatWentWrong) {
  struct Case {
    ReadResult result;
    const char* text;
  };
  // A completed read, an abort and a missing answer give no text. For missing bytes, a range of
  // one address takes the singular, and the total is added only when it exceeds the first gap:
  // B600 to B60F is 16 bytes, so 30 missing is spelled out, while 16 missing from B610 to B61F is
  // not.
  const Case cases[] = {
      {{.end = ReadEnd::kComplete}, ""},
      {{.end = ReadEnd::kAborted}, ""},
      {{.end = ReadEnd::kNoAnswer}, ""},
      {{.end = ReadEnd::kBytesMissing, .firstMissing = {0xB610, 0xB61F}, .missingBytes = 16},
       "lecture incomplète : adresses B610 à B61F non reçues"},
      {{.end = ReadEnd::kBytesMissing, .firstMissing = {0xB7FD, 0xB7FD}, .missingBytes = 1},
       "lecture incomplète : adresse B7FD non reçue"},
      {{.end = ReadEnd::kBytesMissing, .firstMissing = {0xB600, 0xB60F}, .missingBytes = 30},
       "lecture incomplète : adresses B600 à B60F non reçues (30 octets manquent en tout)"},
      {{.end = ReadEnd::kConflict, .address = 0xB628},
       "lecture refusée : adresse B628 reçue deux fois avec des valeurs différentes"},
      {{.end = ReadEnd::kOutsideImage, .address = 0x1000},
       "lecture refusée : enregistrement adressé en 1000, hors de la eeprom (B600 à B7FD)"},
      {{.end = ReadEnd::kBadChecksum}, "lecture refusée : enregistrement à la somme de contrôle fausse"},
      {{.end = ReadEnd::kTooLong}, "lecture refusée : enregistrement trop long"},
      {{.end = ReadEnd::kNotARecord}, "lecture refusée : ligne du poste illisible"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadProblemText(c.result), c.text);
}

}  // namespace
}  // namespace px3
