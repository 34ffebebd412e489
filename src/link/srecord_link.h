#pragma once
// The line protocol spoken with the radio's programming interface. The PC
// starts every exchange and the radio answers each line with one line; a
// reply is positive when its third character is 'O'. Programming sends the
// programmed bytes as S1 records, each acknowledged; a read receives S1
// records, answering each "OK" or "NOOK", up to an "S9" line; it ends well
// only when every byte of the image arrived, each once.
//
// Every wait blocks on the clock until a line arrives, a stop is asked or a
// deadline passes. A stop sets linkAborted; a missing or negative required
// reply or a refused record sets linkFailed, and linkFault says which. Callers
// clear both before an exchange and look at them afterwards.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "image/eeprom_image.h"
#include "link/link_stop.h"
#include "link/read_result.h"
#include "link/received_bytes.h"
#include "link/serial_port.h"

namespace px3 {

// How far an exchange has come: programmed bytes sent and acknowledged, or
// received during a read, out of kProgrammedByteCount.
using ProgressReport = std::function<void(std::size_t bytesDone)>;

// Why linkFailed was set.
enum class LinkFault {
  kNone,
  kNoReply,        // a reply the exchange needs did not come in time
  kNegativeReply,  // the radio answered it negatively
  kBadRecord,      // a record received during a read was refused
  kSilence,        // the radio sent nothing for longer than the silence limit
};

class SRecordLink {
 public:
  // Fixed waits of the exchanges.
  static constexpr Clock::Ms kLinePause = 2;            // before each line is queued
  static constexpr Clock::Ms kProgramReplyWait = 20;    // for the answer to "PROG"
  static constexpr Clock::Ms kReadReplyWait = 10;       // for the answer to "LECTURE"
  static constexpr Clock::Ms kIdentifyReplyWait = 80;   // for the answer to identification
  // Identification repeats about every 150 ms for this long, then once a
  // second: on a port whose driver is costly (a virtual machine's UART
  // takes a quarter of a millisecond of CPU per character) waiting for a
  // set stays below half a percent of a core, and a set keyed into
  // personalisation mode is still found within a second.
  static constexpr Clock::Ms kIdentifyPatience = 3000;
  static constexpr Clock::Ms kIdentifyIdlePeriod = 1000;
  static constexpr Clock::Ms kFinalReplyStep = 1000;    // "FIN" and "PROGDEF": ten of these
  static constexpr int kFinalReplySteps = 10;

  // `image` is the EepromImage that programming sends.
  SRecordLink(SerialPort& port, const EepromImage& image, LinkStop stop);

  SerialPort& port() { return port_; }
  bool linkAborted() const { return linkAborted_; }
  bool linkFailed() const { return linkFailed_; }
  // The last read brought every byte of the image, each once.
  bool readComplete() const { return lastRead_.complete(); }
  // How the last read ended, and what it missed.
  const ReadResult& lastRead() const { return lastRead_; }
  LinkFault linkFault() const { return linkFault_; }
  void ClearLinkFlags() {
    linkAborted_ = linkFailed_ = stopSeen_ = false;
    linkFault_ = LinkFault::kNone;
  }
  void SetLinkFailed(LinkFault fault) {
    linkFailed_ = true;
    linkFault_ = fault;
  }
  // How many data records the last programming put on the line whole (the
  // radio may have stored them), and whether the last command line went out
  // whole.
  std::size_t recordsSent() const { return recordsSent_; }
  bool commandSent() const { return commandSent_; }

  // A programming or a read fails (kSilence) once the radio has sent no
  // byte for `limit` while the link waits for it; kForever, the default,
  // waits until a stop. The connection is bounded by its caller instead.
  void SetSilenceLimit(Clock::Ms limit) { silenceLimit_ = limit; }
  // Whether a stop also ends the ten-second waits for the answers to "FIN"
  // and "PROGDEF", which it does not by default (the screens' Esc does not:
  // "Veuillez patienter").
  void SetStopEndsFinalWaits(bool on) { stopEndsFinalWaits_ = on; }
  // Called as records are acknowledged or received; empty for none.
  void SetProgressReport(ProgressReport report) { progress_ = std::move(report); }

  // Lines.
  void SendCommandLine(char type, std::string_view text);
  // Sends the S1 record of the n image bytes from `address` on and waits,
  // without a time limit, until the radio answers it positively or a stop.
  void SendDataRecord(std::size_t n, std::uint16_t address);
  // Takes one reply line from the receive ring: positive when its third
  // character is 'O'.
  bool ReadReply();
  std::uint8_t ReadHexByte();
  // Handles one line received during a read into `target`: a record is
  // answered "OK" when its bytes are taken, "NOOK" (and linkFailed) when it
  // is refused; the end line is not answered.
  void ReceiveRecord(EepromImage& target);

  // Exchanges.
  // True when the radio confirmed the end of the programming: a positive
  // answer to "FIN" within ten seconds.
  bool ProgramRadio();
  // Reads the set into `target`. Whatever the end, `target` holds the bytes
  // of the records taken before it; only a complete read (every byte of the
  // image, each once) is fit to be used as what the set holds. A read whose
  // end line came with bytes missing sets no flag: the result says so, and
  // a verification compares what did arrive.
  ReadResult ReadRadio(EepromImage& target);
  // The connection: repeats the identification line until the radio answers
  // positively (true) or a stop (false).
  bool IdentifyRadio();
  // Asks the radio to restore its factory programming; true when it answered
  // positively within ten seconds. A read of the radio should follow.
  bool RequestFactoryProgramming();

 private:
  class SilenceWatch;

  // Whether a stop was asked: asked of the stop until it says so, which
  // then holds until PollStop takes it.
  bool StopRequested();
  // A stop asked sets linkAborted.
  void PollStop();
  // Blocks until a line has arrived or a stop is asked, or fails the
  // exchange when the radio stays silent for longer than the silence limit.
  void WaitForLineOrStop();
  void RetryStalledTransmission();
  // The silence limit applies from Start until the watch is stopped; each
  // byte heard and each line sent starts the count again.
  void StartSilenceWatch();
  // True, with the exchange failed, when the radio has been silent too long.
  bool SilenceExceeded();
  Clock::Ms SilenceDeadline() const;
  // Fails the exchange when a required reply is missing or negative.
  bool TakeRequiredReply();
  // Waits up to ten seconds for a positive answer; a stop ends it only when
  // SetStopEndsFinalWaits says so.
  bool AwaitFinalReply();
  // Reads the waiting lines; true at the first positive one.
  bool TakePositiveReply();
  // Takes and drops bytes up to and including a line feed, or until empty.
  void DropRestOfLine();
  void ReportProgress(std::size_t bytesDone);
  // Refuses the record just received: "NOOK", linkFailed, and why.
  void RefuseRecord(ReadEnd why, std::uint32_t address = 0);

  SerialPort& port_;
  Clock& clock_;
  const EepromImage& image_;
  LinkStop stop_;
  bool stopSeen_ = false;  // the stop said so, and PollStop has not taken it
  bool linkAborted_ = false;
  bool linkFailed_ = false;
  bool readEnded_ = false;  // the end line of the current read has arrived
  ReceivedBytes received_;  // by the current read
  ReadResult lastRead_;
  LinkFault linkFault_ = LinkFault::kNone;
  std::size_t recordsSent_ = 0;
  bool commandSent_ = false;
  Clock::Ms silenceLimit_ = Clock::kForever;
  bool watchingSilence_ = false;
  std::uint64_t heardCount_ = 0;  // bytes heard when the count last started
  Clock::Ms heardAt_ = 0;         // and when
  bool stopEndsFinalWaits_ = false;
  ProgressReport progress_;
};

}  // namespace px3
