#pragma once
// `px3 init [DIR]`: puts the shipped PROGDEF.PX3 and px3aide.hlp into a
// folder, so the full-screen program can start there. Nothing that exists
// is overwritten. A missing folder is made when its parent exists.
#include <filesystem>

#include "cli/command_streams.h"

namespace px3::cli {

int InitFolder(const std::filesystem::path& shippedData, const std::filesystem::path& folder,
               CommandStreams streams);

}  // namespace px3::cli
