#pragma once
// A conversation with the simulated radio as the screens hold it, over the
// fixture of the link's tests: a console on the headless terminal, whose Esc
// stops the conversation as the screens' Esc does.
#include <memory>

#include "eeprom/eeprom_menu.h"
#include "set/conversation.h"
#include "sim_link_fixture.h"
#include "tui/console.h"

namespace px3::testing {

// A conversation with that radio as the screens hold it: Esc stops it.
class SimSetFixture : public SimRadioFixture {
 protected:
  set::Conversation& Conversation() {
    Radio();
    if (!conversation)
      conversation = std::make_unique<set::Conversation>(set::ConversationSetup{
          .device = *radio, .clock = clock, .deviceName = "sim", .stopRequested = StopOnEscape(console)});
    return *conversation;
  }

  Console console{terminal, clock};
  std::unique_ptr<set::Conversation> conversation;
};

}  // namespace px3::testing
