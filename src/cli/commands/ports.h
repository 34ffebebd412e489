#pragma once
// px3 ports: the serial devices that may lead to a radio set, each with
// whether another program holds it, for choosing --port.
#include <string>
#include <vector>

#include "cli/command_streams.h"
#include "platform/serial/serial_ports.h"

namespace px3::cli {

// The listing of `ports` (kSuccess), or a line saying there is none and
// what to check (kChecksFailed).
int PortsCommand(const std::vector<SerialPortFound>& ports, CommandStreams streams);

}  // namespace px3::cli
