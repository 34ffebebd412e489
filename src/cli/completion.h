#pragma once
// The bash completion of px3's command lines, made from the table of
// commands: the commands, each command's options and verbs, the keys of the
// field catalogue for get and set, and files by what each argument is
// (.PX3 configurations, .toml texts, .csv plans, folders). `px3
// --completion bash` prints it; make install and the package put it where
// bash-completion finds it.
#include <string>

namespace px3::cli {

std::string BashCompletionScript();

}  // namespace px3::cli
