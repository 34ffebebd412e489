/*
 * Prints each serial port found with its state and its by-id names indented below, or advice on
 * the error stream when there is none.
 */
#include "cli/ports_command.h"

#include <ostream>

#include "cli/arguments.h"

namespace px3::cli {

int PortsCommand(const std::vector<SerialPortFound>& ports, CommandStreams streams) {
  if (ports.empty()) {
    streams.err << Wrapped(
        "px3 : aucun port série trouvé. Vérifiez que l'adaptateur est branché (câble, "
        "sudo dmesg en dit l'arrivée) et que vous êtes du groupe dialout (id -nG ; sinon "
        "sudo usermod -aG dialout $USER, puis reconnectez-vous).",
        kTextColumns, 6);
    return kChecksFailed;
  }
  for (const SerialPortFound& port : ports) {
    std::string state = "libre";
    // A port can be locked without a known holder; the process number is then left out, since the
    // optional must not be read when empty.
    if (port.locked)
      state = port.holder ? "occupé par le processus " + std::to_string(*port.holder) : "occupé";
    streams.out << port.device.string() << " : " << state << "\n";
    for (const auto& name : port.byId) streams.out << "    " << name.string() << "\n";
  }
  return kSuccess;
}

}  // namespace px3::cli
