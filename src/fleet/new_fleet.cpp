#include "fleet/new_fleet.h"

#include <optional>
#include <ostream>
#include <system_error>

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

NewFleet WriteNewFleet(const NewFleetOptions& options, FleetScreen& screen) {
  const auto templateBytes = ReadBytes(options.templateFile, screen);
  if (!templateBytes) return NewFleet::kNotWritten;
  EepromImage image{};
  const ConfigReadResult templateRead = ReadConfigFile(options.templateFile, image);
  if (!templateRead.ok()) {
    screen.Say("px3 : fichier illisible " + options.templateFile.string() + " : " +
               templateRead.Describe());
    return NewFleet::kNotWritten;
  }
  if (templateRead.linesBeyond)
    screen.Say("px3 : " + options.templateFile.string() + " : " + std::string(kLinesBeyondText));
  const auto plan = ReadBytes(options.plan, screen);
  if (!plan) return NewFleet::kNotWritten;
  std::error_code error;
  if (std::filesystem::exists(options.folder / kPlanFileName, error)) {
    screen.Say(Said(options.folder.string() +
                    " tient déjà un lot (plan.toml) ; choisissez un autre dossier"));
    return NewFleet::kNotWritten;
  }
  const Preparation prepared =
      PrepareSets(image, *plan, {.sharedIdentities = options.sharedIdentities});
  const bool shared = !options.journalServer.empty();
  if (shared && prepared.ok()) {
    // A shared fleet is written only where its server can take it.
    try {
      journal::ConnectToServer(options.journalServer, journal::JournalAccess::kWrite,
                               QueueSchemaSteps());
    } catch (const journal::JournalError& e) {
      screen.Say(Said(std::string("journal partagé inutilisable : ") + e.what() +
                      " ; rien n'est écrit"));
      return NewFleet::kNotWritten;
    }
  }
  if (!prepared.ok()) {
    for (const RowProblem& problem : prepared.problems)
      screen.Say(Said(options.plan.string() + " : " + problem.Describe()));
    screen.Say(Said("rien n'est écrit"));
    return NewFleet::kRowRefused;
  }
  const FleetWrite written =
      WriteFleet(options.folder, prepared.sets, options.templateFile, *templateBytes,
                 options.plan, *plan,
                 {.shared = shared, .leaseSeconds = options.leaseSeconds, .columns = prepared.columns});
  if (!written.ok()) {
    screen.Say(Said(written.problem));
    return NewFleet::kNotWritten;
  }
  screen.out() << prepared.sets.size() << " fichiers contrôlés écrits dans "
               << options.folder.string() << "\n";
  if (!shared) return NewFleet::kWritten;
  const auto fleet = LoadFleet(options.folder, screen);
  if (!fleet) return NewFleet::kNotWritten;
  try {
    const Registration registered =
        RegisterSharedFleet(options.journalServer, *fleet, options.leaseSeconds);
    screen.out() << "lot " << (registered.added ? "inscrit" : "déjà inscrit") << " sur "
                 << journal::MaskedConnection(options.journalServer) << " (bail de "
                 << registered.leaseSeconds << " s)\n";
  } catch (const journal::JournalError& e) {
    screen.Say(Said(std::string("lot non inscrit sur le serveur : ") + e.what() +
                    " ; px3 fleet program --journal l'y inscrira"));
    return NewFleet::kNotWritten;
  }
  return NewFleet::kWritten;
}

}  // namespace px3::fleet
