#include "fleet/new_fleet.h"

#include <optional>
#include <ostream>

#include "fleet/fleet_folder.h"
#include "fleet/fleet_prepare.h"
#include "fleet/fleet_reading.h"
#include "fleet/queue_schema.h"
#include "image/config_file.h"
#include "journal/pg_journal.h"
#include "platform/files/regular_file.h"

namespace px3::fleet {
namespace {

constexpr std::string_view kSaid = "px3 fleet prepare : ";

std::string Said(std::string_view text) { return std::string(kSaid) + std::string(text); }

// A table or a template, read whole.
std::optional<std::string> ReadBytes(const std::filesystem::path& path, FleetScreen& screen) {
  WholeFile read = ReadWholeRegularFile(path);
  if (!read.bytes) screen.Say("px3 : fichier illisible " + path.string() + " : " + read.reason);
  return std::move(read.bytes);
}

}  // namespace

NewFleetEnd WriteNewFleet(const NewFleetOptions& options, FleetScreen& screen) {
  const auto templateBytes = ReadBytes(options.templateFile, screen);
  if (!templateBytes) return {};
  EepromImage image{};
  const ConfigReadResult templateRead = ReadConfigFile(options.templateFile, image);
  if (!templateRead.ok()) {
    screen.Say("px3 : fichier illisible " + options.templateFile.string() + " : " +
               templateRead.Describe());
    return {};
  }
  if (templateRead.linesBeyond)
    screen.Say("px3 : " + options.templateFile.string() + " : " + std::string(kLinesBeyondText));
  const auto plan = ReadBytes(options.plan, screen);
  if (!plan) return {};
  const bool shared = !options.journalServer.empty();
  Preparation prepared;
  const FleetWrite written = WriteFleet(
      options.folder,
      [&](const std::function<bool(const PreparedSet&)>& take)
          -> std::optional<std::vector<std::string>> {
        prepared = PrepareEachSet(image, *plan,
                                  {.sharedIdentities = options.sharedIdentities,
                                   .factory = options.factory,
                                   .factoryRows = options.factoryRows},
                                  take);
        if (!prepared.ok()) return std::nullopt;
        return prepared.columns;
      },
      options.templateFile, *templateBytes, options.plan, *plan,
      {.shared = shared,
       .leaseSeconds = options.leaseSeconds,
       .stopSignal = options.stopSignal,
       .beforeKeeping = [&]() -> std::string {
         if (!shared) return {};
         // A shared fleet is kept only where its server can take it.
         try {
           journal::ConnectToServer(options.journalServer, journal::JournalAccess::kWrite,
                                    QueueSchemaSteps());
           return {};
         } catch (const journal::JournalError& e) {
           return std::string("journal partagé inutilisable : ") + e.what() +
                  " ; rien n'est écrit";
         }
       }});
  if (!written.cleared.empty())
    screen.SayWrapped(Said("dossier laissé par une préparation interrompue retiré : " +
                           written.cleared));
  if (written.stopSignal != 0) {
    screen.Say(Said("arrêté ; rien n'est écrit"));
    return {.result = NewFleet::kStopped, .stopSignal = written.stopSignal};
  }
  if (!prepared.ok()) {
    for (const RowProblem& problem : prepared.problems)
      screen.SayWrapped(Said(options.plan.string() + " : " + problem.Describe()));
    screen.Say(Said("rien n'est écrit"));
    return {.result = NewFleet::kRowRefused};
  }
  if (!written.ok()) {
    screen.SayWrapped(Said(written.problem));
    return {};
  }
  if (!prepared.factoryLines.empty())
    screen.SayWrapped(Said(options.plan.string() + " : " + FactoryRowsText(prepared.factoryLines)));
  const std::size_t count = written.sets;
  screen.out() << count << (count == 1 ? " fichier contrôlé écrit dans "
                                       : " fichiers contrôlés écrits dans ")
               << options.folder.string() << "\n";
  if (!shared) return {.result = NewFleet::kWritten};
  const auto fleet = LoadFleet(options.folder, screen);
  if (!fleet) return {};
  try {
    const Registration registered =
        RegisterSharedFleet(options.journalServer, *fleet, options.leaseSeconds);
    screen.out() << "lot " << (registered.added ? "inscrit" : "déjà inscrit") << " sur "
                 << journal::MaskedConnection(options.journalServer) << " (bail de "
                 << registered.leaseSeconds << " s)\n";
  } catch (const journal::JournalError& e) {
    screen.SayWrapped(Said(std::string("lot non inscrit sur le serveur : ") + e.what() +
                           " ; px3 fleet program --journal l'y inscrira"));
    return {};
  }
  return {.result = NewFleet::kWritten};
}

}  // namespace px3::fleet
