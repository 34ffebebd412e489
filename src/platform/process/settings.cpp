#include "platform/process/settings.h"

namespace px3 {

Settings ReadSettings(const EnvironmentLookup& lookup) {
  const auto value = [&](const char* name) {
    const char* found = lookup(name);
    return std::string(found ? found : "");
  };
  return Settings{
      .serial = value("PX3_SERIAL"),
      .simFaults = value("PX3_SIM_FAULTS"),
      .simPorts = value("PX3_SIM_PORTS"),
      .simSpeed = value("PX3_SIM_SPEED"),
      .printer = value("PX3_PRINTER"),
      .backupDir = value("PX3_BACKUP_DIR"),
      .journal = value("PX3_JOURNAL"),
      .bench = value("PX3_BENCH"),
      .driveA = value("PX3_DRIVE_A"),
      .driveB = value("PX3_DRIVE_B"),
      .term = value("TERM"),
  };
}

namespace {

// The length of the UTF-8 sequence at the start of `text` that encodes one
// character in its shortest form, or 0; `code` gets the character.
std::size_t Utf8Character(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  char32_t least = 0;
  if (first < 0x80) {
    code = first;
    return 1;
  } else if ((first & 0xE0) == 0xC0) {
    length = 2, code = first & 0x1F, least = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, code = first & 0x0F, least = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, code = first & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string BenchNameProblem(std::string_view name) {
  if (name.empty()) return "nom de banc vide";
  if (name.size() > kBenchNameMaxBytes) return "nom de banc trop long (64 octets au plus)";
  if (name.front() == ' ' || name.back() == ' ') return "nom de banc entouré de blancs";
  for (std::size_t at = 0; at < name.size();) {
    char32_t code = 0;
    const std::size_t length = Utf8Character(name.substr(at), code);
    if (length == 0) return "nom de banc qui n'est pas du texte UTF-8";
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
      return "caractère de contrôle dans le nom du banc";
    at += length;
  }
  return {};
}

}  // namespace px3
