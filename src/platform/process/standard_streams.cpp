#include "platform/process/standard_streams.h"

#include <unistd.h>

namespace px3 {

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace px3
