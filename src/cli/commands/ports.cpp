// px3 ports: the serial ports a set may be on.
#include "cli/commands/ports.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/failure.h"

namespace px3::cli {

// Lists the serial ports found on the machine, each with its state and its other names. RunPorts
// does the search and passes the result on, so PortsCommand works from a plain list and touches no
// device itself.
const CommandUsage& PortsUsage() {
  static const CommandUsage usage{
      .name = "ports",
      .summary = "Les ports série où peut être branché un poste (adaptateurs USB, ports "
                 "de la carte mère), chacun libre ou occupé par un autre programme.",
      .exits = "0 ports trouvés, 1 aucun port, 2 ligne de commande incorrecte"};
  return usage;
}

int RunPorts(const Invocation& call) { return PortsCommand(FindSerialPorts(), call.streams); }

// An empty list is an answer, not a failure to run: it gives kChecksFailed with advice on the
// error stream, leaving standard output empty.
int PortsCommand(const std::vector<SerialPortFound>& ports, CommandStreams streams) {
  if (ports.empty()) {
    Say(streams.err,
        {.what = "aucun port série trouvé. Vérifiez que l'adaptateur est branché (câble, "
                 "sudo dmesg en dit l'arrivée) et que vous êtes du groupe dialout (id -nG ; "
                 "sinon sudo usermod -aG dialout $USER, puis reconnectez-vous)."});
    return kChecksFailed;
  }
  for (const SerialPortFound& port : ports) {
    std::string state = "libre";
    // The holder's process number may be unknown even though the port is locked; the state then
    // says just that it is busy.
    if (port.locked)
      state = port.holder ? "occupé par le processus " + std::to_string(*port.holder) : "occupé";
    streams.out << port.device.string() << " : " << state << "\n";
    for (const auto& name : port.byId) streams.out << "    " << name.string() << "\n";
  }
  return kSuccess;
}

}  // namespace px3::cli
