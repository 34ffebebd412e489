#pragma once
// The screens of "Interséquences", "Suites de séquences" (advanced
// programming), "Temporisations" and "Retour d'appel".
#include "image/radio_config.h"
#include "area_ports/config_screens.h"
#include "tui/console.h"
#include "tui/line_editor.h"

namespace px3 {

class TrainArea : public TrainScreens {
 public:
  TrainArea(Console& console, EditorState& editor, RadioConfig& config)
      : console_(console), editor_(editor), config_(config) {}
  TrainArea(const TrainArea&) = delete;
  TrainArea& operator=(const TrainArea&) = delete;

  void ShowInterSequences(Window& panel) override;
  bool InterSequenceAction(int item, Point at, Window& panel) override;
  // The trains' window stays empty until a train is chosen.
  void ShowTrains(Window& panel) override;
  bool TrainAction(int train, Point at, Window& panel) override;
  void ShowTempos(Window& panel) override;
  bool TempoAction(int item, Point at, Window& panel) override;
  void ShowCallBackSequences(Window& panel) override;
  bool CallBackAction(int item, Point at, Window& panel) override;

 private:
  Console& console_;
  EditorState& editor_;
  RadioConfig& config_;
};

}  // namespace px3
