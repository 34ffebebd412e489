/*
 * Prints by running the spooler's own commands: `lpstat -d` names the default destination, `lpstat
 * -a` tells whether it takes jobs, and `lp` gets the text on its standard input. IsReady keeps the
 * destination it found, Start gives it to a job, and the job gathers bytes until Finish converts
 * and submits them. Each command runs under the printer's watch, so its wait can be given up.
 */
#include "platform/printing/spooler_printer.h"

#include "platform/process/command_runner.h"

namespace px3 {
namespace {

constexpr int kQueryLimitMs = 10'000;
constexpr int kSubmitLimitMs = 60'000;

CommandOptions WithCLocale(std::string input, int timeLimitMs) {
  CommandOptions options;
  options.input = std::move(input);
  options.timeLimitMs = timeLimitMs;
  // The parsers below look for English phrases, which a translated lpstat would not print.
  options.environment = {"LC_ALL=C", "LANG=C"};
  return options;
}

CommandOptions Query() { return WithCLocale({}, kQueryLimitMs); }

std::string FirstLine(std::string_view text) {
  std::string line(text.substr(0, text.find('\n')));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// The text collected, handed to lp in one job when finished.
class SpoolerJob : public PrintJob {
 public:
  SpoolerJob(std::string destination, WaitWatch watch)
      : destination_(std::move(destination)), watch_(std::move(watch)) {}

  bool Write(std::string_view cp437) override {
    text_ += cp437;
    return true;
  }

  bool Finish() override {
    // Converting the whole text at once lets PrintoutAsUtf8 see a CR LF pair even when two Writes
    // split it.
    const CommandOptions options = WithCLocale(PrintoutAsUtf8(text_), kSubmitLimitMs);
    const CommandResult r = RunCommand(
        {"lp", "-d", destination_, "-t", "px3", "-o", "document-format=text/plain"}, options,
        watch_);
    if (r.ok()) return true;
    if (r.stopped)
      problem_ = "impression abandonnée";
    else if (!r.started)
      problem_ = "lp : " + r.errors;
    else if (r.timedOut)
      problem_ = "lp ne répond pas";
    else
      problem_ = FirstLine(r.errors.empty() ? r.output : r.errors);
    return false;
  }

 private:
  std::string destination_;
  WaitWatch watch_;
  std::string text_;
};

}  // namespace

std::string DefaultDestination(std::string_view lpstatOutput) {
  constexpr std::string_view kPrefix = "system default destination:";
  const std::size_t at = lpstatOutput.find(kPrefix);
  if (at == std::string_view::npos) return "";
  // A destination's name has no blank in it: the first word of the line.
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::string_view rest = lpstatOutput.substr(at + kPrefix.size());
  // The skip stops at a line end, so a line with no name gives "" and not the first word of the
  // next line. From " laser\n" it finds 1, and the word is "laser".
  const std::size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  const std::string_view word = rest.substr(start);
  return std::string(word.substr(0, word.find_first_of(kBlanks)));
}

bool DestinationAccepts(std::string_view lpstatOutput, std::string_view destination) {
  if (destination.empty()) return false;
  const std::string accepting = std::string(destination) + " accepting requests";
  std::size_t line = 0;
  while (line < lpstatOutput.size()) {
    const std::string_view rest = lpstatOutput.substr(line);
    // Matching only at a line's start keeps "laser" from being found in "old-laser accepting
    // requests"; "laser not accepting requests" does not match either.
    if (rest.substr(0, accepting.size()) == accepting) return true;
    const std::size_t next = rest.find('\n');
    if (next == std::string_view::npos) break;
    line += next + 1;
  }
  return false;
}

bool SpoolerPrinter::IsReady() {
  const CommandResult d = RunCommand({"lpstat", "-d"}, Query(), watch_);
  // A failed query clears the name, so Start cannot use one left from an earlier call.
  destination_ = d.ok() ? DefaultDestination(d.output) : "";
  if (destination_.empty()) return false;
  const CommandResult a = RunCommand({"lpstat", "-a", destination_}, Query(), watch_);
  return a.ok() && DestinationAccepts(a.output, destination_);
}

std::unique_ptr<PrintJob> SpoolerPrinter::Start(std::string& problem) {
  if (destination_.empty() && !IsReady()) {
    problem = "aucune imprimante par défaut";
    return nullptr;
  }
  return std::make_unique<SpoolerJob>(destination_, watch_);
}

}  // namespace px3
