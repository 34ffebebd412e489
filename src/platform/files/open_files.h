#pragma once
// Whether a file this process holds open is still the one its name leads
// to: a file removed (or replaced by a rename) while a library keeps
// writing it through its descriptor takes what is written with it.
#include <filesystem>

namespace px3 {

// True when a descriptor of this process has `path` open although the name
// leads no more to that file: removed, or another file renamed over it.
// False when no descriptor has it, or when it is still there.
bool HeldButRemoved(const std::filesystem::path& path);

}  // namespace px3
