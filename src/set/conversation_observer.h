#pragma once
// Who may watch every operation of a conversation with a set, for instance a
// journal keeping a record of each: told when an operation starts and how it
// ended. The conversation knows nothing of where such records go.
#include <string_view>

#include "image/eeprom_image.h"
#include "set/outcome.h"

namespace px3::set {

struct OperationRecord {
  Operation operation;
  std::string_view device;  // the line's name, as its setting gave it
  std::string_view file;    // the configuration file concerned, or empty
  // The image sent (program), or read (read, verify, factory) when the read
  // completed; null otherwise.
  const EepromImage* image;
  const Outcome& outcome;  // holds the names of the copies made
};

class ConversationObserver {
 public:
  virtual ~ConversationObserver() = default;
  virtual void OperationStarted(Operation /*operation*/, std::string_view /*device*/,
                                std::string_view /*file*/) {}
  // A copy of what the set held was written during the operation under
  // way (the backup before the set is changed, or the copy of a complete
  // read): told at once, so that a record of it survives a crash that
  // follows.
  virtual void CopyKept(std::string_view /*name*/, const EepromImage& /*held*/) {}
  virtual void OperationEnded(const OperationRecord& record) = 0;
};

}  // namespace px3::set
