/*
 * Sends a command's result to standard output, to a straight output opened in the constructor, or
 * to a regular file written atomically. The constructor settles the kind once and Write follows
 * it. Both record failures in problem_, whose emptiness is what ok() tests, so after one failure
 * later calls to Write return false at once.
 */
#include "cli/output_file.h"

#include "cli/failure.h"

#include <ostream>

#include "platform/files/atomic_file.h"
#include "platform/text/error_text.h"
#include "platform/files/output_stream.h"

namespace px3::cli {

OutputFile::OutputFile(std::string argument, std::ostream& standardOutput)
    : argument_(std::move(argument)), standardOutput_(standardOutput) {
  standard_ = argument_ == "-" || argument_ == "/dev/stdout";
  if (standard_) return;
  straight_ = IsStraightOutput(argument_);
  if (!straight_) return;
  OpenedOutput opened = OpenStraightOutput(argument_);
  // The reason is taken before file_ receives the descriptor, and makes OutputOpened report the
  // failure before work starts.
  if (!opened.file.valid()) problem_ = SystemErrorText(opened.error);
  file_ = std::move(opened.file);
}

std::string OutputFile::Name() const { return standard_ ? "la sortie standard" : argument_; }

bool OutputFile::Write(std::string_view bytes, Existing existing) {
  if (!ok()) return false;
  if (standard_) {
    standardOutput_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    standardOutput_.flush();
    if (standardOutput_) return true;
    // Read before clear() resets the stream, while the failure is still recorded there.
    const int error = OutputErrorOf(standardOutput_);
    problem_ = error != 0 ? SystemErrorText(error) : "erreur d'écriture";
    // Said here once; the stream may still take the messages that follow.
    standardOutput_.clear();
    return false;
  }
  if (straight_) {
    const int error = WriteWhole(file_.get(), bytes);
    if (error != 0) problem_ = SystemErrorText(error);
    return error == 0;
  }
  const FileWriteResult written = existing == Existing::kReplaced
                                      ? WriteFileAtomically(argument_, bytes)
                                      : WriteNewFileAtomically(argument_, bytes);
  if (!written.ok()) problem_ = written.reason;
  // Set only by the kKept path's outcome, so a caller can tell a file already there from another
  // failure.
  existsAlready_ = written.status == FileWriteResult::kExists;
  return written.ok();
}

bool OutputOpened(const OutputFile& out, std::string_view command, std::ostream& err) {
  if (out.ok()) return true;
  Say(err, {.command = command, .what = "impossible d'ouvrir", .where = out.Name(),
            .reason = out.problem()});
  return false;
}

}  // namespace px3::cli
