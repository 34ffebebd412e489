// px3 fleet prepare|program|status|report: a fleet of sets. Its usage, and which
// verb runs; each verb is a file of its own (fleet_prepare.cpp, ...), the
// work src/fleet's.
#include <ostream>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/fleet_commands.h"
#include "cli/common_options.h"
#include "cli/failure.h"
#include "platform/process/standard_streams.h"

namespace px3::cli {
namespace {

// Describes the command line shared by the fleet verbs and sends each verb to its own function.
// RunFleet checks the verb together with its argument count, which lets those functions index
// their positional arguments directly. ScreenOf is the adapter the verbs share: it turns the
// command's streams into those the fleet code draws on.
constexpr std::string_view kName = "fleet";

}  // namespace

// The limits of 2 and 3 count the verb itself and span all the verbs: `status DOSSIER` is 2,
// `prepare MODELE PLAN.csv` is 3. They cannot tell one verb from another, so `status` with two
// folders passes them and is turned away in RunFleet.
const CommandUsage& FleetUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "prepare MODELE PLAN.csv | program DOSSIER | status DOSSIER | report DOSSIER",
      .minArguments = 2,
      .maxArguments = 3,
      .summary = "Un lot de postes : un fichier contrôlé par ligne du tableau PLAN.csv "
                 "(colonne serie, colonnes de clés) dans DOSSIER (-o), leur programmation "
                 "sur plusieurs ports à la fois, l'état de chacun d'après le journal ; "
                 "report : le rapport du lot (page HTML, classeur).",
      .options = {{"--sortie", "-o", "DOSSIER",
                   "prepare : le dossier du lot ; report : la page HTML du rapport (- : la "
                   "sortie standard, par défaut)"},
                  {"--xlsx", "", "CLASSEUR", "report : le rapport en classeur .xlsx aussi"},
                  {"--doublons", "", "", "prepare : deux postes peuvent avoir une identité"},
                  {"--bail", "", "S",
                   "prepare avec --journal : un numéro pris par un banc qui ne donne plus "
                   "signe de vie depuis S secondes est redonné (120 par défaut)"},
                  {"--port", "-p", "PORT",
                   "program : un port du banc (sim:N : le poste simulé N) ; un --port par "
                   "port",
                   true},
                  kJournalOption},
      .notes = "program attend chaque poste sans limite de temps, le sauvegarde, le "
               "programme et le vérifie, puis dit le numéro à étiqueter ; Esc ou Ctrl-C "
               "arrête tous les ports. Avec un journal partagé, le lot est partagé entre les "
               "bancs (PX3_BENCH nomme celui-ci) : prepare l'inscrit sur le serveur, "
               "chaque program y prend ses numéros, status y lit l'état de chacun ; un "
               "lot partagé ne part pas sans son serveur.",
      .exits = "0 fichiers écrits, lot tout programmé ou rapport écrit, 1 une ligne refusée "
               "(rien n'est écrit) ou des postes non programmés, 2 fichier illisible, serveur "
               "du lot inutilisable, rapport impossible à écrire ou ligne de commande "
               "incorrecte, 128 + N arrêté par le signal N (130 : Ctrl-C)"};
  return usage;
}

int RunFleet(const Invocation& call) {
  const auto& p = call.args.positional;
  // Read without a size check, so the usage minimum must have been applied before this function is
  // called.
  const std::string& verb = p[0];
  // The presence of --sortie is part of the match because RunFleetPrepare dereferences its value
  // unchecked. A prepare without -o therefore ends at the message below, like one with a missing
  // table.
  if (verb == "prepare" && p.size() == 3 && call.args.Value("--sortie"))
    return RunFleetPrepare(call);
  // Exactly two arguments, the verb and the folder, since each of these functions takes the folder
  // from positional[1].
  if (verb == "program" && p.size() == 2) return RunFleetProgram(call);
  if (verb == "status" && p.size() == 2) return RunFleetStatus(call);
  if (verb == "report" && p.size() == 2) return RunFleetReport(call);
  // Reached by an unknown verb and by a known one with the wrong arguments alike, so the message
  // lists the full form of every verb.
  Say(call.streams.err,
      {.command = kName,
       .what = "arguments attendus : prepare MODELE PLAN.csv -o DOSSIER, program DOSSIER "
               "--port P ..., status DOSSIER ou report DOSSIER (px3 fleet --help en donne "
               "l'usage)"});
  return kUnreadable;
}

fleet::ScreenStreams ScreenOf(CommandStreams streams) {
  // The terminal flag is asked of the process's own standard error, not of the streams passed in;
  // a caller that supplies other streams still gets the answer for the real one.
  return {.out = streams.out,
          .err = streams.err,
          .rawErr = streams.rawErr,
          .terminal = StandardErrorIsTerminal()};
}

}  // namespace px3::cli
