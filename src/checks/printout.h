#pragma once
// "Impression": the serial number asked for this printout, the wait for a
// ready printer, and the printout sent to it. A printer that fails while
// printing is reported in an alert and the program goes on: nothing of the
// configuration is lost.
#include <functional>
#include <string>
#include <string_view>

#include "image/eeprom_image.h"
#include "image/radio_config.h"
#include "platform/printing/printer.h"
#include "tui/console.h"
#include "tui/line_editor.h"

namespace px3 {

// What the printout shows: the image (freshly encoded), the display tables
// and symbols, and the file name of the status field.
struct PrintSource {
  const EepromImage& image;
  const DisplayConfig& display;
  std::string_view fileName;
  // Told the serial number typed (empty after Esc). May be empty.
  std::function<void(const std::string&)> serialTyped = {};
};

enum class PrintOutcome {
  kPrinted,
  kAbandoned,  // Esc while the printer was not ready, or while it was being
               // asked or sent the printout: nothing printed
  kFailed,     // the printer failed; the alert has been shown
};

// Six digits, or the empty text when the user leaves with Esc.
std::string AskSerialNumber(Console& console, EditorState& editor);

// How often a printer that is not ready is asked again.
inline constexpr Clock::Ms kPrinterPollMs = 500;

// The whole printout: serial number, readiness, header and tables. A
// printer set up wrongly is said at once; Esc while the printer is asked or
// sent the printout gives up within a second, with "impression abandonnée".
PrintOutcome PrintConfiguration(Console& console, EditorState& editor, Printer& printer,
                                const PrintSource& source);

}  // namespace px3
