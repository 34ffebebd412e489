#include "platform/process/settings.h"

namespace px3 {

Settings ReadSettings(const EnvironmentLookup& lookup) {
  const auto value = [&](const char* name) {
    const char* found = lookup(name);
    return std::string(found ? found : "");
  };
  return Settings{
      .serial = value("PX3_SERIAL"),
      .simFaults = value("PX3_SIM_FAULTS"),
      .simPorts = value("PX3_SIM_PORTS"),
      .printer = value("PX3_PRINTER"),
      .backupDir = value("PX3_BACKUP_DIR"),
      .journal = value("PX3_JOURNAL"),
      .bench = value("PX3_BENCH"),
      .driveA = value("PX3_DRIVE_A"),
      .driveB = value("PX3_DRIVE_B"),
      .term = value("TERM"),
  };
}

}  // namespace px3
