#include "cli/config_loading.h"

#include <ostream>

#include "checks/consistency_checks.h"
#include "image/codec.h"
#include "platform/cp437.h"
#include "image/config_file.h"

namespace px3::cli {

bool LoadConfig(const std::filesystem::path& file, LoadedConfig& loaded, CommandStreams streams) {
  const ConfigReadResult read = ReadConfigFile(file, loaded.image);
  if (!read.ok()) {
    streams.err << "px3 : fichier illisible " << file.string() << " : " << read.Describe()
                << "\n";
    return false;
  }
  DecodeImage(loaded.image, loaded.config);
  EncodeImage(loaded.config, loaded.image);
  return true;
}

namespace {

std::string Trimmed(std::string_view cp437) {
  std::string text = Cp437ToUtf8(cp437);
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

bool ChecksPass(const LoadedConfig& loaded, CommandStreams streams) {
  const auto failure = FirstFailedCheck(loaded.config);
  if (!failure) return true;
  streams.err << "px3 : contrôle " << failure->number << " non passé : " << Trimmed(failure->line1)
              << "\n      " << Trimmed(failure->line2) << "\n";
  return false;
}

}  // namespace px3::cli
