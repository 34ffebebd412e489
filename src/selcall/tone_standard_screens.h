#pragma once
// Simplified programming ("Prog. simplifiée"): the standard display, the
// choice of one standard and one tone duration for all sequences, and the
// simplified "Suites de séquences" with its ready-made train patterns.
#include <cstdint>

#include "image/radio_config.h"
#include "area_ports/config_screens.h"
#include "tui/console.h"
#include "tui/line_editor.h"

namespace px3 {

class ToneStandardArea : public ToneStandardScreens {
 public:
  ToneStandardArea(Console& console, EditorState& editor, RadioConfig& config)
      : console_(console), editor_(editor), config_(config) {}
  ToneStandardArea(const ToneStandardArea&) = delete;
  ToneStandardArea& operator=(const ToneStandardArea&) = delete;

  void ShowStandard(Window& panel) override;
  void ChooseStandard(Point at, Window& panel) override;
  bool StandardChoicePending() const override { return standardChoicePending_; }
  void WriteStateEmissionPattern() override;
  // The trains' window stays empty until an item is chosen.
  void ShowSimplifiedTrains(Window& panel) override;
  bool SimplifiedTrainAction(int item, Point at, Window& panel) override;

 private:
  // The standard list at (x, y): true when a standard was chosen.
  bool ChooseCommonStandard(int x, int y, Window& panel);
  void AskCommonDuration(Point at, Window& panel);
  void StandardCall(Point at, Window& panel);
  void ApplyStandardCallPattern(std::uint8_t pattern, Point at, Window& panel);
  void Telephone(Point at, Window& panel);
  void ShowStandardCall(Window& panel);
  void ShowTelephone(Window& panel);

  Console& console_;
  EditorState& editor_;
  RadioConfig& config_;
  bool standardChoicePending_ = false;
};

}  // namespace px3
