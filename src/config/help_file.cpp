#include "config/help_file.h"

#include "platform/files/regular_file.h"

namespace px3 {

HelpText ReadHelpLines(const std::string& path, int first, int last) {
  HelpText text;
  RegularFileReader file(path, kHelpFileMaxBytes);
  if (!file.isOpen()) {
    text.reason = file.reason();
    return text;
  }
  std::string line;
  for (int n = 1; n <= last; ++n) {
    if (!file.ReadLine(line, kHelpLineWidth)) {
      if (file.failed()) {
        text.reason = file.reason();
        return text;
      }
      line.clear();  // past the end of the file: empty lines
    }
    if (n >= first) text.lines.push_back(line);
  }
  text.ok = true;
  return text;
}

}  // namespace px3
