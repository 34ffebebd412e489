#pragma once
// The screens of the channel plan under "Canaux" of the configuration menu:
// the presence list, the presence question's action, the channel window and
// its field menu, and the frequency entry.
#include <cstdint>
#include <optional>

#include "image/radio_config.h"
#include "area_ports/config_screens.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

class ChannelArea : public ChannelScreens {
 public:
  // currentChannel (1..18) is the channel the menu tree last chose.
  ChannelArea(Console& console, EditorState& editor, RadioConfig& config,
                     const int& currentChannel);

  // The 18 presence lines, in the panel beside the channel menu.
  void ShowPresenceList(Window& panel) override;
  // "OUI": the channel becomes present, its window opens beside the field
  // menu until Esc, and the question stays open. "NON": the channel becomes
  // absent and the question closes. `at` is the highlighted "OUI" or "NON".
  // The channel symbol and channelDigits follow the highest present channel.
  bool ChannelPresenceAction(int item, Point at, Window& panel) override;

  // Rewrites the channel window while it is open.
  void ShowChannel();
  // The frequency dialog at (x, y) into one frequency group of the current
  // channel; a valid entry replaces the group and drops its kept 10 Hz word.
  void EnterFrequency(int x, int y, std::uint16_t& hundredKHz, std::uint16_t& remainder,
                      std::optional<std::uint16_t>& tenHzWord);

 private:
  ChannelRecord& Current();
  bool ChannelPresent(int channel) const;
  void RunFieldMenu(Point oui);
  bool FieldAction(int item, Point at);
  void AskTone(Point at, bool& toneOn, std::uint8_t& toneNumber);
  void AskPower(Point at);
  void AskFlag(Point at, bool& flag);

  Console& console_;
  EditorState& editor_;
  RadioConfig& config_;
  const int& currentChannel_;
  Window channelWindow_;
};

}  // namespace px3
