/*
 * Turns a file argument into an image and its decoded fields, and says on the message stream why
 * it could not. LoadConfig builds on ReadConfigArgument, then passes the image through
 * Configuration; ChecksPass works on the result, so it must follow a successful load.
 */
#include "cli/config_loading.h"

#include <ostream>

#include "config/consistency_checks.h"
#include "cli/arguments.h"
#include "cli/failure.h"
#include "platform/text/printable_text.h"
#include "config/configuration.h"
#include "platform/text/cp437.h"
#include "image/config_file.h"

namespace px3::cli {

std::string InputName(const std::filesystem::path& file) {
  return file == kStandardStream ? "l'entrée standard" : PrintableText(file.string());
}

bool ReadConfigArgument(const std::filesystem::path& file, EepromImage& image,
                        CommandStreams streams) {
  ConfigReadResult read;
  // Only the exact argument « - » means the standard input; a file of that name can be given as
  // ./-.
  if (file != kStandardStream) {
    read = ReadConfigFile(file, image);
  } else if (streams.in != nullptr) {
    read = ReadConfigStream(*streams.in, image);
  } else {
    // A caller may supply no input stream; that becomes an ordinary read failure, reported below
    // like the others.
    read.status = ConfigReadResult::kCannotOpen;
    read.reason = "pas d'entrée standard";
  }
  if (read.ok()) {
    // The screens read such a file silently; a script is told.
    if (read.linesBeyond)
      Say(streams.err, {.where = InputName(file), .reason = std::string(kLinesBeyondText)});
    return true;
  }
  Say(streams.err, {.what = "fichier illisible", .where = InputName(file), .reason = read.Describe()});
  return false;
}

bool LoadConfig(const std::filesystem::path& file, LoadedConfig& loaded, CommandStreams streams) {
  if (!ReadConfigArgument(file, loaded.image, streams)) return false;
  // Both members are then replaced from this one object, so the image is the encoded one, not the
  // bytes read. When the read fails, loaded.config is left as it was.
  Configuration configuration(loaded.image);
  loaded = {configuration.Image(), configuration.config()};
  return true;
}

// Stops at the first failing check; others that would fail are not mentioned.
bool ChecksPass(const LoadedConfig& loaded, CommandStreams streams) {
  const auto failure = FirstFailedCheck(loaded.config);
  if (!failure) return true;
  // The channel, if the check has one, is added to the second line: with an empty line2 and
  // channel 12, second is "(canal 12)", without a leading space. If it stays empty, the message
  // has one line.
  std::string second = TrimmedUtf8(Cp437Text(failure->line2));
  if (const auto channel = ChannelOfFailedCheck(loaded.config, failure->number))
    second += (second.empty() ? "" : " ") + std::string("(canal ") + std::to_string(*channel) + ")";
  // A check of one line has nothing more to say.
  Say(streams.err, {.what = "contrôle " + std::to_string(failure->number) + " non passé",
                    .reason = TrimmedUtf8(Cp437Text(failure->line1)) +
                              (second.empty() ? "" : "\n      " + second)});
  return false;
}

}  // namespace px3::cli
