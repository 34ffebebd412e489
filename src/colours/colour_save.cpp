/*
 * Writes the console's palette as colour text in one atomic replacement, finding the file whatever
 * the case of its name, and answers a refused link with its own alert.
 */
#include "colours/colour_save.h"

#include "colours/colour_file.h"
#include "files/file_dialogs.h"
#include "platform/files/atomic_file.h"
#include "platform/files/name_case.h"

namespace px3 {

bool SaveColours(Console& console, const std::filesystem::path& directory) {
  const FileWriteResult written = WriteFileAtomically(
      FindNameIgnoringCase(directory, kColourFileName), FormatColourText(SchemeOf(console.palette())));
  if (written.status == FileWriteResult::kLinkRefused) ShowLinkRefused(console, written.refusedLink);
  else if (!written.ok()) ShowDriveNotReady(console);
  return written.ok();
}

}  // namespace px3
