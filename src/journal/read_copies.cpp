#include "journal/read_copies.h"

#include <cstdio>
#include <system_error>

#include "image/config_file.h"
#include "platform/files/new_file.h"
#include "platform/text/error_text.h"

namespace px3 {

std::filesystem::path ReadCopiesFolder(const char* setting, const std::filesystem::path& workingDirectory) {
  if (setting && *setting) return setting;
  return workingDirectory / kReadCopiesFolder;
}

std::string ReadCopyName(const std::tm& when, int n) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1,
                when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::string name = stamp;
  if (n > 1) name += "-" + std::to_string(n);
  return name + ".PX3";
}

ReadCopy KeepReadCopy(const std::filesystem::path& folder, const EepromImage& image,
                      const std::tm& when) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return {.reason = SystemErrorText(error.value())};
  if (!std::filesystem::is_directory(folder, error)) return {.reason = "ce n'est pas un dossier"};
  // Two reads within one second get two names, also in two processes
  // sharing the folder: each name is taken by creating its file
  // exclusively, so a copy is never replaced and no name is refused for
  // being taken meanwhile (a dangling link counts as taken too).
  const std::string text = FormatConfigText(image);
  constexpr int kNamesPerSecond = 1000;
  for (int n = 1; n <= kNamesPerSecond; ++n) {
    const std::filesystem::path path = folder / ReadCopyName(when, n);
    const NewFileResult made = CreateNewFile(path, text);
    if (made.status == NewFileResult::kAlreadyThere) continue;
    if (made.status != NewFileResult::kCreated) return {.reason = made.reason};
    return {.path = path};
  }
  return {.reason = "trop de copies dans la même seconde"};
}

}  // namespace px3
