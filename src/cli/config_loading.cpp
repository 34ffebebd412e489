#include "cli/config_loading.h"

#include <ostream>

#include "config/consistency_checks.h"
#include "cli/arguments.h"
#include "platform/text/printable_text.h"
#include "image/codec.h"
#include "platform/text/cp437.h"
#include "image/config_file.h"

namespace px3::cli {

std::string InputName(const std::filesystem::path& file) {
  return file == kStandardStream ? "l'entrée standard" : PrintableText(file.string());
}

bool ReadConfigArgument(const std::filesystem::path& file, EepromImage& image,
                        CommandStreams streams) {
  ConfigReadResult read;
  if (file != kStandardStream) {
    read = ReadConfigFile(file, image);
  } else if (streams.in != nullptr) {
    read = ReadConfigStream(*streams.in, image);
  } else {
    read.status = ConfigReadResult::kCannotOpen;
    read.reason = "pas d'entrée standard";
  }
  if (read.ok()) return true;
  streams.err << Wrapped("px3 : fichier illisible " + InputName(file) + " : " + read.Describe(),
                         kTextColumns, 6);
  return false;
}

bool LoadConfig(const std::filesystem::path& file, LoadedConfig& loaded, CommandStreams streams) {
  if (!ReadConfigArgument(file, loaded.image, streams)) return false;
  DecodeLoadedImage(loaded.image, loaded.config);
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
  std::string second = Trimmed(failure->line2);
  if (const auto channel = ChannelOfFailedCheck(loaded.config, failure->number))
    second += (second.empty() ? "" : " ") + std::string("(canal ") + std::to_string(*channel) + ")";
  streams.err << Wrapped("px3 : contrôle " + std::to_string(failure->number) + " non passé : " +
                             Trimmed(failure->line1),
                         kTextColumns, 6);
  // A check of one line has nothing more to say.
  if (!second.empty()) streams.err << Wrapped("      " + second, kTextColumns, 6);
  return false;
}

}  // namespace px3::cli
