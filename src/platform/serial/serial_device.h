#pragma once
// A serial line with modem control, as the link's driver sees it: bytes out,
// RTS out, CTS in, and two events from the far end. The driver's handler
// logic receives the events; a real device calls it from its reader thread,
// the simulated radio from its scheduled work, which the program's own
// thread may run when it looks at the line (DeliverDueEvents).
#include <cstdint>

namespace px3 {

// What the driver does when something arrives. Called one event at a time,
// in the order the line produced them: from the device's own thread, or, for
// a simulated device, from inside the program's DeliverDueEvents or Cts()
// on it (never from inside another call the program made on the device).
class SerialEvents {
 public:
  virtual ~SerialEvents() = default;
  virtual void ByteReceived(std::uint8_t byte) = 0;
  virtual void CtsChanged(bool cts) = 0;
};

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;

  // Registers the receiver of the events (nullptr: none). Once it returns,
  // the previous receiver is not called any more.
  virtual void SetEventHandler(SerialEvents* handler) = 0;

  // Starts sending one byte.
  virtual void WriteByte(std::uint8_t byte) = 0;
  // Blocks until every byte written has left the line (holding and shift
  // registers empty); false when they have not left within the time a
  // working line needs, e.g. an adapter that stopped sending.
  [[nodiscard]] virtual bool WaitTransmitterEmpty() = 0;

  virtual void SetRts(bool on) = 0;
  // The far end's CTS as the line shows it now. A simulated device first
  // delivers the events due by now, as DeliverDueEvents does (and on the
  // same terms).
  virtual bool Cts() = 0;

  // Brings the driver the line's events due by now, before the program
  // decides from what the line shows (lines or bytes received, silence):
  // a simulated device whose own thread is late delivers them here, in the
  // caller's thread, so the handler runs inside this call. The caller holds
  // no lock that the handler takes. A real device's bytes wait in its UART
  // and come by themselves: nothing to do.
  virtual void DeliverDueEvents() {}
};

}  // namespace px3
