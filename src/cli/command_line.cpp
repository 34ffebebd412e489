/*
 * Reads px3's arguments, runs what they ask for and returns the exit status. RunCommandLine
 * filters the error stream, then RunNamedCommand has ReadCommandLine sort the arguments into a
 * request: help, version and refusals are answered on the spot, and a command goes on to Dispatch,
 * which meets its needs before its body runs. CheckedOutput comes last and can replace the status.
 * Names, options and help all come from the command table, and reading a command line neither
 * writes nor runs anything.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/arguments.h"
#include "cli/command_table.h"
#include "cli/completion.h"
#include "cli/failure.h"
#include "cli/journal_place.h"
#include "cli/output_file.h"
#include "platform/text/printable_text.h"
#include "cli/set_line.h"
#include "journal/pg_connection.h"
#include "journal/sha256.h"
#include "platform/files/output_stream.h"
#include "platform/text/error_text.h"

#ifndef PX3_VERSION
// A build that defines no version still compiles, and px3 --version then prints "px3 0".
#define PX3_VERSION "0"
#endif

namespace px3::cli {
namespace {

void PrintUsage(std::ostream& os) {
  os << "Usage : px3                  personnalisation plein écran (terminal de 80 x 25)\n"
        "        px3 COMMANDE ARGUMENTS [OPTIONS]\n"
        "        px3 COMMANDE --help  l'usage et les options d'une commande\n"
        "\nCommandes :\n";
  for (const Command& c : Commands()) {
    os << Wrapped("  " + UsageLine(c.usage), kTextColumns, 8);
    os << Wrapped("      " + std::string(c.usage.summary), kTextColumns, 6);
  }
  os << "  px3 --help, -h\n      cette aide\n"
        "  px3 --version\n      la version de px3\n\n";
  os << Wrapped(
      "Un FICHIER « - » est l'entrée standard, une SORTIE « - » la sortie standard. Le poste "
      "est sur le port de --port, sinon de PX3_SERIAL (sim : le poste simulé) ; la connexion "
      "l'attend 60 s, ou S secondes avec --attente S ; un transfert échoue après 30 s sans "
      "un octet du poste, ou S secondes avec --silence S ; Ctrl-C l'arrête. Codes de sortie : 0 réussite, 1 "
      "contrôles non passés, fichiers différents ou aucun port, 2 fichier illisible ou "
      "ligne de commande incorrecte, 3 liaison en échec ou abandonnée, 4 poste différent du "
      "fichier, 128 + N arrêté par le signal N. Chaque opération sur le poste est notée dans le journal du dossier des "
      "sauvegardes (px3 journal), ou dans le journal partagé (serveur PostgreSQL) de "
      "PX3_JOURNAL ou --journal URL. Voir man px3.");
}

// Reports a standard output that could not take what was written: a full
// disk, a closed pipe.
int CheckedOutput(int status, CommandStreams streams) {
  // Buffered text may fail only when it is pushed out, so the stream is tested after the flush;
  // tested before, a full disk could go unnoticed.
  streams.out.flush();
  if (streams.out) return status;
  const int error = OutputErrorOf(streams.out);
  Say(streams.err, {.what = "écriture impossible sur la sortie standard",
                    .reason = error != 0 ? SystemErrorText(error) : "erreur d'écriture"});
  // This replaces the command's own status: a command that returned 1 ends with 2 when its output
  // is lost.
  return kUnreadable;
}

// Options given before the command's name (px3 --port sim read -) are the
// command's own: how many of the arguments they take.
std::size_t LeadingOptions(const std::vector<std::string>& args) {
  std::size_t at = 0;
  // A lone "-" is an argument and "--" ends the options, so both stop the count, as does the first
  // word without a dash, normally the command's name.
  while (at < args.size() && args[at].size() > 1 && args[at][0] == '-' && args[at] != "--") {
    // Without '=' find returns npos and substr keeps the whole argument; "--port=sim" gives
    // "--port".
    const std::string name = args[at].substr(0, args[at].find('='));
    const OptionUsage* known = nullptr;
    // The command is not known yet, so the options of all commands are searched and the last match
    // decides. An option name shared by several commands must therefore take a value in all of
    // them or in none.
    for (const Command& c : Commands())
      for (const OptionUsage& option : c.usage.options)
        if (option.name == name || option.shortName == name) known = &option;
    if (known == nullptr) break;
    // A name as long as the argument means no "=value" was attached, so the value is the next
    // argument: "--port sim" counts 2, "--port=sim" counts 1.
    const bool valueFollows = !known->value.empty() && name.size() == args[at].size();
    at += valueFollows ? 2 : 1;
  }
  // A final option whose value is missing counts one too many: "--port" alone gives 2 for a single
  // argument, brought back to 1.
  return std::min(at, args.size());
}

// Runs the body of `c` with what its needs ask done around it.
int Dispatch(const Command& c, const ParsedArguments& args, CommandStreams streams,
             const Settings& settings) {
  // A shared journal that is no connection string is refused before the
  // set is touched; an empty --journal too (it would leave the records on
  // the bench, or list the bench's, without a word).
  const std::optional<std::string> given = args.Value("--journal");
  if (const std::string shared = SharedJournal(args, settings);
      c.needs.journal && ((given && given->empty()) ||
                          (!shared.empty() && !journal::IsConnectionString(shared)))) {
    Say(streams.err, {.command = c.usage.name,
                      .what = "--journal (ou PX3_JOURNAL) attend une chaîne de connexion :"});
    Say(streams.err, {.what = "postgresql://UTILISATEUR@SERVEUR/BASE, ou host=... dbname=..."});
    return kUnreadable;
  }
  if (c.needs.digests) {
    try {
      // The digest is dropped; the call is made to see whether hashing throws, while the body has
      // not yet started.
      journal::Sha256Hex({});
    } catch (const std::exception& e) {
      Say(streams.err,
          {.command = c.usage.name, .what = "empreintes SHA-256 impossibles", .reason = e.what()});
      return kUnreadable;
    }
  }
  // Without the set's line the body gets null for line, transfer and output. outputFirst is looked
  // at only further down, so it has effect only together with setLine.
  if (!c.needs.setLine) {
    const Invocation call{args, streams, settings};
    return c.needs.writesFiles ? WithoutWaits([&] { return c.run(call); }) : c.run(call);
  }
  const std::optional<TransferOptions> options = TransferOptionsOf(args, settings, streams);
  if (!options) return kUnreadable;
  // Declared out here because the body receives a pointer to it: the file must outlive the whole
  // exchange. It stays empty, and the pointer null, when no output argument was given.
  std::optional<OutputFile> out;
  if (c.needs.outputFirst && !args.positional.empty()) {
    out.emplace(args.positional[0], streams.out);
    if (!OutputOpened(*out, c.usage.name, streams.err)) return kUnreadable;
  }
  return WithSetLine(args, settings, *options, streams, [&](SetLine& line) {
    return c.run({args, streams, settings, &line, &*options, out ? &*out : nullptr});
  });
}

int RunNamedCommand(const std::vector<std::string>& args, CommandStreams streams,
                    const Settings& settings) {
  // Hidden: the script bash completes px3's command lines with.
  if (args == std::vector<std::string>{"--completion", "bash"}) {
    streams.out << BashCompletionScript();
    return kSuccess;
  }
  const CommandLineRequest request = ReadCommandLine(args);
  switch (request.kind) {
    case CommandLineRequest::kUsage:
      PrintUsage(streams.out);
      return kSuccess;
    case CommandLineRequest::kVersion:
      streams.out << "px3 " << PX3_VERSION << "\n";
      return kSuccess;
    case CommandLineRequest::kCommandHelp:
      // CommandNamed cannot return null here or after the switch: ReadCommandLine sets these two
      // kinds only once it has found the name in the table.
      streams.out << CommandHelp(CommandNamed(request.command)->usage);
      return kSuccess;
    case CommandLineRequest::kRefused:
      // An unknown command leaves request.command empty and its problem already points to px3
      // --help, so the command's own help is mentioned only when there is a command.
      Say(streams.err,
          {.command = request.command,
           .what = request.problem +
                   (request.command.empty()
                        ? std::string()
                        : " (px3 " + request.command + " --help en donne l'usage)")});
      return kUnreadable;
    case CommandLineRequest::kCommand:
      break;
  }
  return Dispatch(*CommandNamed(request.command), request.arguments, streams, settings);
}

}  // namespace

const CommandUsage* CommandUsageOf(std::string_view name) {
  const Command* c = CommandNamed(name);
  return c ? &c->usage : nullptr;
}

CommandLineRequest ReadCommandLine(std::vector<std::string> args) {
  // With {"--port", "sim", "read", "-"} leading is 2 and the rotation gives {"read", "--port",
  // "sim", "-"}. When options fill the whole line there is no name to bring forward, and the first
  // option is then looked up as a command.
  if (const std::size_t leading = LeadingOptions(args); leading > 0 && leading < args.size()) {
    // The name first, then its options, then the rest.
    std::rotate(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(leading),
                args.begin() + static_cast<std::ptrdiff_t>(leading) + 1);
  }
  // The kind starts as kRefused, so the early returns below that report a problem need not set it.
  CommandLineRequest request;
  // A view into args[0]: args must not be changed from here on while name is in use.
  const std::string_view name = args.empty() ? std::string_view{} : std::string_view(args[0]);
  if (name == "--help" || name == "-h") {
    request.kind = CommandLineRequest::kUsage;
    return request;
  }
  if (name == "--version") {
    request.kind = CommandLineRequest::kVersion;
    return request;
  }
  const Command* c = CommandNamed(name);
  if (!c) {
    request.problem = "commande inconnue « " + std::string(name) + " » (px3 --help donne la liste)";
    return request;
  }
  // Set before the options are parsed, so that a refusal of them can still name the command.
  request.command = std::string(name);
  ParseResult parsed = ParseArguments(c->usage, {args.begin() + 1, args.end()});
  if (!parsed.parsed) {
    request.problem = parsed.problem;
    return request;
  }
  request.kind = parsed.parsed->helpAsked ? CommandLineRequest::kCommandHelp : CommandLineRequest::kCommand;
  request.arguments = std::move(*parsed.parsed);
  return request;
}

int RunCommandLine(const std::vector<std::string>& args, CommandStreams given,
                   const Settings& settings) {
  // Names and reasons quoting them reach the terminal without their
  // control characters.
  PrintableStream err(given.err);
  // From here on err is the filtering stream, so the caller's own one is kept as rawErr unless
  // another was given. The filter is a local and must outlive every use of streams.
  const CommandStreams streams{given.out, err, given.in, given.rawErr ? given.rawErr : &given.err};
  return CheckedOutput(RunNamedCommand(args, streams, settings), streams);
}

}  // namespace px3::cli
