#pragma once
// One conversation with one radio set over one serial line, without screens:
// connect, read, program, verify and restore the factory programming. The
// screens, the command line and anything that serves several sets at once
// call these and draw or print what they report.
//
// Each operation reports its progress, asks the stop callback at every wait
// and returns an Outcome that says how it ended and what the set holds.
// Nothing is shared between conversations: two on two lines run at once on
// two threads, each with its own clock or one that is safe between threads.
#include <functional>
#include <string>

#include "image/eeprom_image.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "platform/time/clock.h"
#include "platform/serial/serial_device.h"
#include "set/conversation_observer.h"
#include "set/outcome.h"

namespace px3::set {

struct ConversationSetup {
  SerialDevice& device;
  Clock& clock;
  std::string deviceName = {};  // for the observer
  // Asked at every wait of the link, never blocking; true ends the operation
  // (kStopped): the screens ask it on Esc, the command line on a signal.
  std::function<bool()> stopRequested = [] { return false; };
  // Whether the stop also ends the ten-second waits for the set's answer to
  // the end of a programming and to a factory request, which Esc on the
  // screens does not ("Veuillez patienter").
  bool stopEndsFinalWaits = false;
  // A transfer fails (kSilence) after this long without a byte from the set;
  // kForever leaves it to the stop callback.
  Clock::Ms silenceLimit = Clock::kForever;
  ConversationObserver* observer = nullptr;
};

struct ReadRequest {
  std::string file = {};  // where the image goes, for the observer
  ProgressReport progress = {};
  KeepCopy keepCopy = {};  // a copy of a complete read
  // What the bytes the set does not send hold in the image read.
  EepromImage base{};
};

struct ProgramRequest {
  std::string file = {};  // where the image comes from, for the observer
  ProgressReport progress = {};
  // Reads the set and keeps that copy first; nothing is sent when either
  // fails. Empty: no read first.
  KeepCopy backupFirst = {};
};

struct VerifyRequest {
  std::string file = {};
  ProgressReport progress = {};
};

struct FactoryRequest {
  std::string file = {};  // where the image read afterwards goes, for the observer
  ProgressReport progress = {};
  KeepCopy backupFirst = {};  // as for a programming
  KeepCopy keepCopy = {};     // a copy of the read that follows the restore
  EepromImage base{};         // as for a read
};

class Conversation {
 public:
  explicit Conversation(ConversationSetup setup);
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  // Repeats the identification until the set answers, for at most `timeout`
  // (kForever: until the stop).
  Outcome Connect(Clock::Ms timeout = Clock::kForever);
  // Reads the whole set; outcome.read holds the image once complete.
  Outcome Read(const ReadRequest& request = {});
  // Sends the programmed bytes of `image`; outcome.endConfirmed tells
  // whether the set confirmed the end.
  Outcome Program(const EepromImage& image, const ProgramRequest& request = {});
  // Reads the set back and compares the programmed bytes with `expected`;
  // bytes the read does not bring never match: a read whose end came with
  // bytes missing is compared (outcome.readEnd names them), not failed.
  Outcome Verify(const EepromImage& expected, const VerifyRequest& request = {});
  // Asks the set to restore its factory programming, then reads it.
  Outcome RestoreFactory(const FactoryRequest& request = {});

  const std::string& deviceName() const { return setup_.deviceName; }

 private:
  class Operating;

  // What stops the link: the caller's stop, or the connection's deadline.
  bool LinkStopRequested();
  void Report(std::size_t done);
  void EnterStage(Stage stage);
  // How the last exchange of the link ended, in `outcome`; true when done.
  bool AfterExchange(Outcome& outcome);
  // How a read may end well.
  enum class ReadNeeds {
    kWholeImage,    // every byte of the image, each once
    kWhatArrived,   // a comparison: bytes missing at the end keep `into`'s
  };
  // Reads into `into` (from `base`) at `stage`; true when the read ended as
  // `needs` asks.
  bool ReadSet(Stage stage, EepromImage& into, Outcome& outcome,
               ReadNeeds needs = ReadNeeds::kWholeImage);
  // The backup read before the set is changed; true when kept.
  bool BackUp(const KeepCopy& keep, Outcome& outcome);
  void KeepAfter(const KeepCopy& keep, const EepromImage& image, Outcome& outcome);

  ConversationSetup setup_;
  bool stopped_ = false;  // the stop callback said so during this operation
  Clock::Ms deadline_ = Clock::kForever;
  Stage stage_ = Stage::kConnecting;
  std::size_t stageDone_ = 0;  // what the stage last reported
  ProgressReport progress_;
  EepromImage sent_{};  // what programming sends
  SerialPort port_;
  SRecordLink link_;
};

}  // namespace px3::set
