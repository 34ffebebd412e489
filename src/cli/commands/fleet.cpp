// px3 fleet prepare|program|status: a fleet of sets. This file only reads
// the command line; the work is that of fleet_commands.h.
#include <ostream>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/common_options.h"
#include "cli/fleet_commands.h"
#include "cli/journal_place.h"
#include "cli/option_values.h"
#include "fleet/shared_queue.h"

namespace px3::cli {

const CommandUsage& FleetUsage() {
  static const CommandUsage usage{
      .name = "fleet",
      .arguments = "prepare MODELE PLAN.csv | program DOSSIER | status DOSSIER",
      .minArguments = 2,
      .maxArguments = 3,
      .summary = "Un lot de postes : un fichier contrôlé par ligne du tableau PLAN.csv "
                 "(colonne serie, colonnes de clés) dans DOSSIER (-o), leur programmation "
                 "sur plusieurs ports à la fois, l'état de chacun d'après le journal.",
      .options = {{"--sortie", "-o", "DOSSIER", "prepare : le dossier du lot"},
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
      .exits = "0 fichiers écrits ou lot tout programmé, 1 une ligne refusée (rien "
               "n'est écrit) ou des postes non programmés, 2 fichier illisible, serveur "
               "du lot inutilisable ou ligne de commande incorrecte, 128 + N arrêté par "
               "le signal N (130 : Ctrl-C)"};
  return usage;
}

int RunFleet(const Invocation& call) {
  const ParsedArguments& args = call.args;
  const Settings& settings = call.settings;
  CommandStreams streams = call.streams;
  const auto& p = args.positional;
  const std::string& verb = p[0];
  if (verb == "prepare" && p.size() == 3 && args.Value("--sortie")) {
    const auto lease = Seconds(args, "--bail", streams);
    if (lease && *lease < 0) return kUnreadable;
    if (lease && SharedJournal(args, settings).empty()) {
      streams.err << "px3 fleet prepare : --bail ne sert qu'à un lot partagé (--journal URL ou "
                     "PX3_JOURNAL)\n";
      return kUnreadable;
    }
    // Writes the fleet's files, as the commands that write files do.
    return WithoutWaits([&] {
      return FleetPrepareCommand(
          {.templateFile = p[1],
           .plan = p[2],
           .folder = *args.Value("--sortie"),
           .sharedIdentities = args.Has("--doublons"),
           .journalServer = SharedJournal(args, settings),
           .leaseSeconds = lease ? static_cast<int>(*lease / 1000) : fleet::kDefaultLeaseSeconds},
          streams);
    });
  }
  if (verb == "program" && p.size() == 2)
    return FleetProgramCommand(p[1], args.Values("--port"), SharedJournal(args, settings), settings,
                               streams);
  if (verb == "status" && p.size() == 2)
    return FleetStatusCommand(p[1], SharedJournal(args, settings), settings, streams);
  streams.err << "px3 fleet : arguments attendus : prepare MODELE PLAN.csv -o DOSSIER, program\n"
                 "      DOSSIER --port P ..., ou status DOSSIER (px3 fleet --help en donne l'usage)\n";
  return kUnreadable;
}

}  // namespace px3::cli
