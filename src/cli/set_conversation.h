#pragma once
// What the commands that talk to the set share: connecting with what the
// technician must do, the progress of each stage, and, when an operation
// does not end well, what happened, what the set holds and where its backup
// is. The conversations themselves are set/'s.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command_streams.h"
#include "cli/config_loading.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "cli/set_line.h"
#include "set/conversation.h"

namespace px3::cli {

// Reports an operation that did not end well: what happened, what the set
// holds, and where the backup made before is; kSuccess when it ended well.
// `deviceName` names the line of a connection the set did not answer.
int Report(const set::Outcome& outcome, set::SetHolds holds, const std::string& backup,
           const TransferOptions& options, CommandStreams streams,
           std::string_view deviceName = {});
int Report(const set::Outcome& outcome, const TransferOptions& options, CommandStreams streams);

// The line could not be opened: why, and kLinkFailed.
int NoLine(const SetLine& line, CommandStreams streams);

set::ConversationSetup SetupOf(SetLine& line, const TransferOptions& options);

// OUT checked before the set is touched, so that no read is lost for want
// of a place to write it.
int CheckOutput(const OutputFile& output, const TransferOptions& options, CommandStreams streams);

// The connection, with what the technician must do on the set.
int Connect(set::Conversation& conversation, const SetLine& line, const TransferOptions& options,
            CommandStreams streams);

// The progress of an operation on the message stream, one line (or bar) a
// stage under the stage's label; a stage without a label may be said once
// as it starts instead.
class StagedProgress {
 public:
  using Labels = std::map<set::Stage, std::string_view>;

  StagedProgress(const TransferOptions& options, CommandStreams streams, Labels labels,
                 Labels announced = {})
      : options_(options), streams_(streams), labels_(std::move(labels)),
        announced_(std::move(announced)) {}

  set::ProgressReport Reporter() {
    return [this](const set::Progress& progress) { Report(progress); };
  }
  // Ends a bar left open, before what comes next is said.
  void End() { line_.reset(); }

 private:
  void Report(const set::Progress& progress);

  const TransferOptions& options_;
  CommandStreams streams_;
  Labels labels_;
  Labels announced_;
  std::optional<set::Stage> stage_;
  std::optional<ProgressLine> line_;
};

// A keeper of copies in the backup folder that says on the message stream
// where each went, after `what`.
set::KeepCopy CopiesSaying(std::string_view what, const TransferOptions& options,
                           CommandStreams streams);

// A backup that could not be written, and the ways on; `nothing` says
// what was therefore not done.
int BackupFailed(const set::Outcome& outcome, std::string_view nothing,
                 const TransferOptions& options, CommandStreams streams);

// The image read written to OUT. Without --remplacer a file there, even one
// made while the set was worked on, is kept.
int SaveImage(OutputFile& out, const EepromImage& image, const TransferOptions& options,
              CommandStreams streams);

// Reads the set back and compares the programmed bytes with the file's;
// `holds` is what the set holds meanwhile, `backup` the copy made before.
int CompareWithSet(set::Conversation& conversation, const LoadedConfig& file,
                   const std::filesystem::path& path, set::SetHolds holds,
                   const std::string& backup, const TransferOptions& options,
                   CommandStreams streams);

}  // namespace px3::cli
