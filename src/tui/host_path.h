#pragma once
// Paths of the host file system as the file picker uses them: "/" separators,
// made absolute against the current directory without touching the disk, and
// file names turned into code page 437 for the screen. Names and paths stay in
// the host's bytes everywhere else, so what is picked opens the right file.
#include <string>
#include <string_view>

namespace px3 {

// The absolute, lexically normal form of path ("a/../b" -> "<cwd>/b"); a
// trailing "/" is kept. An empty path is the current directory.
std::string AbsolutePath(std::string_view path);
// AbsolutePath without its trailing "/", except for the root "/" itself.
std::string DirectoryPath(std::string_view path);
// directory + "/" + name, without doubling a "/" already there; an empty
// directory gives name alone (relative to the current directory).
std::string JoinPath(std::string_view directory, std::string_view name);
// A host name (normally UTF-8) as code page 437 for the screen: characters
// the code page lacks, undecodable bytes and control codes become '?'.
std::string ScreenText(std::string_view hostName);

}  // namespace px3
