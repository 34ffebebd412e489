#pragma once
// The serial port driver of the radio link: a transmit ring and a receive
// ring over a SerialDevice, the handler that fills the receive ring and
// answers the radio's CTS with RTS, and the paced transmitter.
//
// The radio's CTS gates both directions. When CTS comes on, the handler
// enables reception and raises RTS; when it goes off, it disables reception
// and drops RTS (each only if RTS is not already in that state, as the
// modem-control register was tested). The transmitter raises RTS around what
// it sends and sends a byte only while CTS and RTS are both on.
//
// Threads: the handler runs on the device's thread, the rest on the
// program's. The receive ring has that single producer and single consumer;
// the RTS state is shared under a mutex. Before the program looks at what
// the line shows (lines, bytes heard, CTS, an empty receive ring) or starts
// sending, the device delivers the events due by then (a simulated set's
// thread may be late): the handler may then run in the program's thread,
// inside these calls, which hold none of the port's locks meanwhile.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "link/ring_buffer.h"
#include "platform/time/clock.h"
#include "platform/serial/serial_device.h"

namespace px3 {

// Line settings of the port: COM1, 9600 baud, 8 data bits, no parity, one
// stop bit. The device applies them when it is opened.
struct PortDescriptor {
  std::uint16_t port = 0;  // 0 = COM1
  std::uint16_t baud = 9600;
  std::uint8_t dataBits = 8;
  std::uint8_t parity = 0;  // 0 none, 1 odd, 2 even
  std::uint8_t stopBits = 1;
  bool lastCts = false;  // CTS as found when the port was opened
  RingBuffer* transmitRing = nullptr;
  RingBuffer* receiveRing = nullptr;
};

class SerialPort : private SerialEvents {
 public:
  // Pauses of the transmitter.
  static constexpr Clock::Ms kBytePause = 4;     // before every byte
  static constexpr Clock::Ms kCtsPatience = 50;  // for a CTS that is missing
  static constexpr Clock::Us kBytePauseUs = kBytePause * 1000;

  // Opens the port: attaches and resets both rings, clears transmitStalled
  // and takes the device's events. A CTS already on is handled as if it had
  // just come on (a device cannot report an edge older than the opening).
  SerialPort(SerialDevice& device, Clock& clock);
  ~SerialPort() override;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  const PortDescriptor& descriptor() const { return descriptor_; }
  RingBuffer& transmitRing() { return transmitRing_; }
  RingBuffer& receiveRing() { return receiveRing_; }
  Clock& clock() { return clock_; }

  // Ring operations. Resetting the receive ring also forgets the lines
  // counted in it, and what the line had delivered by then.
  void ResetRing(RingBuffer& ring);
  // Appends the byte; true when the ring was full and the byte dropped. A
  // line feed put into the receive ring counts one more line received, even
  // if dropped.
  bool PutByte(RingBuffer& ring, std::uint8_t byte);
  // The oldest byte, skipping NUL bytes; nullopt when the ring is empty.
  std::optional<std::uint8_t> GetByte(RingBuffer& ring);
  void UngetByte(RingBuffer& ring, std::uint8_t byte);

  // Sends what the transmit ring holds, paced and under the handshake. When
  // CTS is missing, or the bytes already sent do not leave the line in time,
  // it stops with transmitStalled set and the unsent byte first in the ring;
  // the caller calls it again to retry. Each byte's pause is timed to the
  // microsecond from the moment the previous byte was handed to the line
  // (or RTS was raised, for the first), so it is never shorter than
  // kBytePause and the work between two bytes does not lengthen it.
  void TransmitQueued();

  // Lines are counted, not flagged: a reader that takes one line leaves the
  // next one, which may have arrived with it, still counted.
  bool lineReceived() { return linesReceived() > 0; }
  int linesReceived();
  // Every byte the far end has sent since the port was opened, taken or
  // not: how the link tells a set that has fallen silent.
  std::uint64_t bytesHeard();
  // When the latest of them came (the clock's microseconds).
  Clock::Us lastHeardAt() const { return lastHeardUs_.load(); }
  // The reader has taken one of the lines received.
  void LineTaken();
  bool transmitStalled() const { return transmitStalled_; }
  void ClearTransmitStalled() { transmitStalled_ = false; }

  // The handler's view of the modem lines, for tests and diagnostics.
  bool rtsOn() const;
  bool receiveEnabled() const { return receiveEnabled_.load(); }

 private:
  // The interrupt handler's two causes. The program is woken when a line
  // is complete and when CTS changes, not for every byte.
  void ByteReceived(std::uint8_t byte) override;
  void CtsChanged(bool cts) override;

  void SetRtsBit(bool on);
  bool RtsBit() const;

  SerialDevice& device_;
  Clock& clock_;
  RingBuffer transmitRing_;
  RingBuffer receiveRing_;
  PortDescriptor descriptor_;
  std::atomic<int> linesReceived_{0};
  std::atomic<std::uint64_t> bytesHeard_{0};
  std::atomic<Clock::Us> lastHeardUs_{0};
  bool transmitStalled_ = false;
  std::atomic<bool> receiveEnabled_{false};
  mutable std::mutex modemMutex_;  // guards rts_ and the device's RTS
  bool rts_ = false;
};

}  // namespace px3
