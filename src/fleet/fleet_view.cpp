/*
 * Turns port events into the text a technician reads. Apply folds an event into the port's kept
 * state, PortLine lays that state out in fixed columns, and EventLine writes a single event for a
 * plain log.
 */
#include "fleet/fleet_view.h"

#include "journal/journal_listing.h"

namespace px3::fleet {
namespace {

std::string Padded(std::string text, std::size_t width) {
  // Columns, not bytes: the texts are UTF-8.
  std::size_t columns = 0;
  // A UTF-8 continuation byte has 10 as its top bits and is not counted: "vérification" is 13
  // bytes but 12 columns, so a width of 16 adds 4 spaces.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  if (columns < width) text.append(width - columns, ' ');
  return text;
}

}  // namespace

void PortView::Apply(const PortEvent& event) {
  // Back to waiting, the previous set's serial goes; at other stages an event without a serial
  // keeps the one known. The percent is replaced every time, while `last` stays through silent
  // progress.
  if (event.stage == PortStage::kWaiting) serial.clear();
  stage = event.stage;
  if (!event.serial.empty()) serial = event.serial;
  percent = event.percent;
  if (!event.said.empty()) last = event.said;
}

std::string_view StageText(PortStage stage) {
  switch (stage) {
    case PortStage::kWaiting:
      return "attend un poste";
    case PortStage::kReading:
      return "lecture";
    case PortStage::kAwaitingSerial:
      return "attend un numéro";
    case PortStage::kProgramming:
      return "programmation";
    case PortStage::kVerifying:
      return "vérification";
    case PortStage::kLeaving:
      return "retirez le poste";
    case PortStage::kEnded:
      return "terminé";
  }
  return {};
}

std::string PortLine(const PortView& view, std::size_t nameWidth) {
  std::string line = Padded(view.name, nameWidth) + " " + Padded(view.serial, 6) + " " +
                     Padded(std::string(StageText(view.stage)), 16) + " " +
                     Padded(view.percent >= 0 ? std::to_string(view.percent) + " %" : "", 5);
  if (!view.last.empty()) line += " " + view.last;
  return journal::FitText(line, kViewWidth);
}

std::string SummaryLine(const QueueCounts& counts) {
  return "programmés " + std::to_string(counts.programmed) + " · à reprendre " +
         std::to_string(counts.retry) + " · restants " + std::to_string(counts.remaining);
}

std::string EventLine(const std::string& port, const PortEvent& event) {
  std::string line = port + " : ";
  if (event.stage == PortStage::kEnded) line += "fin : ";
  return line + event.said;
}

}  // namespace px3::fleet
