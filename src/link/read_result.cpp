/*
 * Turns the outcome of a read into one French sentence, picked by the end reason. The address and
 * the missing run are used just for the ends that fill them, and an empty string means there is
 * nothing to add.
 */
#include "link/read_result.h"

#include "link/srecord_format.h"

namespace px3 {
namespace {

// A radio address as four upper-case hexadecimal digits.
std::string AddressText(std::uint32_t address) {
  // High byte first, so 0xB61F gives "B6" then "1F"; bits above the low sixteen are dropped.
  return HexByte(static_cast<std::uint8_t>(address >> 8 & 0xFF)) +
         HexByte(static_cast<std::uint8_t>(address & 0xFF));
}

std::string MissingText(const ReadResult& result) {
  const ImageRange& range = result.firstMissing;
  // Both ends are inclusive: B610 to B61F is 16 bytes, and equal ends give 1, which selects the
  // singular wording.
  const std::size_t run = range.last - range.first + 1u;
  std::string text = "lecture incomplète : ";
  text += run == 1 ? "adresse " + AddressText(range.first) + " non reçue"
                   : "adresses " + AddressText(range.first) + " à " + AddressText(range.last) +
                         " non reçues";
  // The total is added only when bytes are missing beyond the first run.
  if (result.missingBytes > run)
    text += " (" + std::to_string(result.missingBytes) + " octets manquent en tout)";
  return text;
}

}  // namespace

std::string ReadProblemText(const ReadResult& result) {
  switch (result.end) {
    case ReadEnd::kComplete:
    case ReadEnd::kAborted:
    case ReadEnd::kNoAnswer:
      return {};
    case ReadEnd::kBadChecksum:
      return "lecture refusée : enregistrement à la somme de contrôle fausse";
    case ReadEnd::kTooLong:
      return "lecture refusée : enregistrement trop long";
    case ReadEnd::kNotARecord:
      return "lecture refusée : ligne du poste illisible";
    case ReadEnd::kOutsideImage:
      return "lecture refusée : enregistrement adressé en " + AddressText(result.address) +
             ", hors de la eeprom (B600 à B7FD)";
    case ReadEnd::kConflict:
      return "lecture refusée : adresse " + AddressText(result.address) +
             " reçue deux fois avec des valeurs différentes";
    case ReadEnd::kBytesMissing:
      return MissingText(result);
  }
  return {};
}

}  // namespace px3
