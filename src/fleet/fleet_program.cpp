#include "fleet/fleet_program.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "fleet/bench_records.h"
#include "fleet/fleet_reading.h"
#include "fleet/fleet_run.h"
#include "fleet/fleet_status.h"
#include "fleet/live_state.h"
#include "fleet/local_queue.h"
#include "fleet/queue_schema.h"
#include "fleet/shared_queue.h"
#include "image/config_file.h"
#include "journal/pg_journal.h"
#include "journal/read_copies.h"
#include "platform/process/settings.h"
#include "platform/process/signal_watch.h"
#include "platform/process/user_identity.h"
#include "platform/terminal/escape_key_watch.h"
#include "platform/files/name_case.h"
#include "platform/time/real_clock.h"
#include "platform/time/scaled_clock.h"

namespace px3::fleet {
namespace {

constexpr std::string_view kSaid = "px3 fleet program : ";

std::string Said(std::string_view text) { return std::string(kSaid) + std::string(text); }

// A port as the fleet opens it, with its own clock, which outlives the
// line: the real one, sped up for a simulated line as PX3_SIM_SPEED says.
struct OpenedPort {
  std::unique_ptr<RealClock> realClock = std::make_unique<RealClock>();
  std::unique_ptr<ScaledClock> clock;
  set::OpenedLine line = {};
};


// The fleet's queue on the shared journal's server. This bench's records
// of the fleet's sets go there first, so that what it did while the server
// was away counts (journal sync sends the others); a fleet the server does
// not know yet is put there with the states the shared journal gives its
// sets. Nothing when the server cannot be used (said): a shared fleet does
// not start without it.
std::unique_ptr<SharedFleetQueue> OpenSharedQueue(
    const Fleet& fleet, const ProgramOptions& options,
    const std::vector<journal::JournalRecord>& benchRecords, BenchRecords& kept, Clock& wake,
    FleetScreen& screen) {
  const std::string& server = options.journalServer;
  try {
    std::vector<journal::JournalRecord> ofTheFleet;
    for (const journal::JournalRecord& record : benchRecords)
      if (fleet.Find(record.serial) != nullptr) ofTheFleet.push_back(record);
    if (!ofTheFleet.empty()) {
      journal::PgJournalStore shared(server, journal::JournalAccess::kWrite, QueueSchemaSteps());
      if (const long long sent = shared.SendMissing(ofTheFleet); sent > 0)
        screen.Say(Said(std::to_string(sent) + (sent == 1 ? " opération de ce banc envoyée"
                                                          : " opérations de ce banc envoyées") +
                        " au journal partagé"));
    }
    return std::make_unique<SharedFleetQueue>(
        fleet, SharedQueueSetup{
                   .conninfo = server,
                   .bench = options.bench.empty() ? HostName() : options.bench,
                   .leaseSeconds =
                       fleet.leaseSeconds > 0 ? fleet.leaseSeconds : kDefaultLeaseSeconds,
                   .earlierStates =
                       [&] {
                         const auto records = ServerRecords(server, fleet, "program", screen);
                         if (!records)
                           throw journal::JournalError(journal::MaskedConnection(server),
                                                       "journal illisible");
                         return StatesOf(FleetStatus(fleet, *records));
                       },
                   .told = [&screen](const std::string& text) { screen.Post(text); },
                   .back = [&kept] { kept.Want(); },
                   .finished = [&wake] { wake.Notify(); }});
  } catch (const journal::JournalError& e) {
    screen.Say(Said(std::string("journal partagé inutilisable : ") + e.what() +
                    " ; un lot partagé ne part pas sans son serveur"));
    return nullptr;
  }
}

// The ports' lines, each with its clock, and what the workers get of them.
struct Ports {
  std::vector<OpenedPort> opened;
  std::vector<FleetPort> given = {};
};

Ports OpenPorts(const ProgramOptions& options) {
  Ports ports{.opened = std::vector<OpenedPort>(options.ports.size())};
  for (std::size_t i = 0; i < options.ports.size(); ++i) {
    const std::string& name = options.ports[i];
    OpenedPort& opened = ports.opened[i];
    opened.clock = std::make_unique<ScaledClock>(*opened.realClock,
                                                 set::LineSpeed(name, options.simulated));
    opened.line = set::OpenSetLine(name.c_str(), *opened.clock, options.simulated);
    FleetPort port{.name = name,
                   .device = opened.line.device.get(),
                   .clock = opened.clock.get(),
                   .problem = set::LineProblem(opened.line)};
    if (!set::IsSimulatedLine(name))
      port.present = [path = name] {
        std::error_code error;
        return std::filesystem::exists(path, error);
      };
    ports.given.push_back(std::move(port));
  }
  return ports;
}

// The ports opened and run until the fleet is done or a stop is asked;
// the stop's signal, if one came.
struct Run {
  std::optional<FleetRunResult> result;
  int stopSignal = 0;
};

// What a new set may hold: the factory programming px3 ships, and that of
// the simulated sets (PROGDEF.PX3 of the working folder) when a port is one.
std::vector<EepromImage> NewSetContents(const ProgramOptions& options) {
  std::vector<EepromImage> contents;
  if (options.factory) contents.push_back(*options.factory);
  const bool simulated = std::any_of(options.ports.begin(), options.ports.end(),
                                     [](const std::string& name) { return set::IsSimulatedLine(name); });
  if (simulated) {
    EepromImage image{};
    if (ReadConfigFile(FindNameIgnoringCase(".", "PROGDEF.PX3"), image).ok())
      contents.push_back(image);
  }
  return contents;
}

// `mainClock` is woken by the signals, the ports' ends, the fleet's end
// told by the server and `keptRecords` (what this bench kept while the
// server was away, sent from this thread).
Run RunOnPorts(const Fleet& fleet, FleetQueue& queue, const ProgramOptions& options,
               std::vector<EepromImage> newSets, const std::filesystem::path& journalFile,
               RealClock& mainClock, BenchRecords* keptRecords, FleetScreen& screen) {
  Run run;
  // The signals are watched before any port is opened.
  SignalWatch signals(mainClock.notifyFd());
  // Esc stops every port as Ctrl-C does, without ending px3 by a signal.
  EscapeKeyWatch keys(mainClock, signals);
  bool escaped = false;
  bool doneTold = false;
  Ports ports = OpenPorts(options);
  std::vector<OpenedPort>& opened = ports.opened;
  const std::filesystem::path backups = journalFile.parent_path();
  std::mutex copies;
  const auto keepCopy = [&](const EepromImage& image) {
    std::lock_guard lock(copies);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return KeepReadCopy(backups, image, local);
  };
  std::atomic<bool> stop{false};
  screen.Follow(options.ports, queue);
  // What the ports show, for the workshop's board on the shared server.
  std::optional<LivePublisher> live;
  if (!options.journalServer.empty())
    live.emplace(LiveSetup{.conninfo = options.journalServer,
                           .bench = options.bench.empty() ? HostName() : options.bench,
                           .lot = fleet.Id(),
                           .ports = options.ports});
  const FleetRunSetup setup{
      .fleet = fleet,
      .queue = queue,
      .newSets = std::move(newSets),
      .keepBackup = [&](const EepromImage& image) -> set::CopyKept {
        const ReadCopy kept = keepCopy(image);
        if (!kept) return {.problem = kept.reason};
        return {.name = kept.path.string()};
      },
      .keepEarlierBackup = [&](const std::string&, const std::string&,
                               const std::string& bytes) -> std::string {
        // From the server: read as a configuration, kept under a name of
        // this bench's own.
        EepromImage image{};
        if (const ConfigReadResult read = ParseConfigText(bytes, image); !read.ok())
          return "illisible (" + read.Describe() + ")";
        const ReadCopy kept = keepCopy(image);
        return kept ? kept.path.string() : "non écrite (" + kept.reason + ")";
      },
      .journalFile = journalFile,
      .journalServer = options.journalServer,
      .bench = options.bench,
      // Shown with the next event, above the ports' lines on a terminal.
      .journalProblem = [&](const std::string& text) { screen.Post(text); },
      .stopRequested = [&] { return stop.load(); },
      .report =
          [&](const PortEvent& event) {
            screen.Show(event);
            if (live) live->Show(event);
          },
      .await =
          [&](const std::function<bool()>& allEnded) {
            mainClock.WaitUntil(Clock::kForever, [&] {
              if (keptRecords) keptRecords->SendIfWanted(screen);
              if (signals.TakeSuspend()) keys.Suspend();
              if (run.stopSignal == 0 && signals.TakeInterrupt()) run.stopSignal = SIGINT;
              if (run.stopSignal == 0) run.stopSignal = signals.TakeStopSignal();
              if (keys.TakeEscape()) escaped = true;
              const bool stopping = run.stopSignal != 0 || escaped;
              // A stop, or the fleet done (here or on another bench): every
              // port hears it at once, whatever it waits for.
              if ((stopping && !stop.exchange(true)) || (queue.AllProgrammed() && !doneTold)) {
                doneTold = queue.AllProgrammed();
                for (OpenedPort& port : opened) port.clock->Notify();
              }
              return stopping || allEnded();
            });
          },
      .portEnded = [&] { mainClock.Notify(); }};
  run.result = RunFleet(setup, ports.given);
  screen.End();
  return run;
}

}  // namespace

std::string ProgramOptions::PortsProblem() const {
  if (ports.empty()) return "au moins un --port attendu";
  std::set<std::string> lines;
  for (const std::string& name : ports)
    if (!lines.insert(set::LineIdentity(name)).second) return "un port donné deux fois";
  return {};
}

std::string ProgramOptions::BenchProblem() const {
  if (journalServer.empty() || bench.empty()) return {};
  const std::string problem = BenchNameProblem(bench);
  return problem.empty() ? "" : "PX3_BENCH : " + problem;
}

ProgramEnd ProgramFleet(const ProgramOptions& options, FleetScreen& screen) {
  if (const std::string problem = options.PortsProblem(); !problem.empty()) {
    screen.Say(Said(problem));
    return {};
  }
  if (const std::string problem = options.BenchProblem(); !problem.empty()) {
    screen.Say("px3 : " + problem);
    return {};
  }
  for (const std::string& problem : {set::SimulatedPortsProblem(options.simulated.ports),
                                      set::SimulatedSpeedProblem(options.simulated.speed)})
    if (!problem.empty()) {
      screen.Say("px3 : " + problem);
      return {};
    }
  const auto fleet = LoadFleet(options.folder, screen);
  if (!fleet) return {};
  if (NeedsItsServer(*fleet, options.journalServer, "program", screen)) return {};
  if (const std::vector<std::string> changed = CheckSetFiles(*fleet); !changed.empty()) {
    SayFileProblems(changed, screen);
    return {};
  }
  const std::filesystem::path journalFile = JournalOf(options.folder, options.backupDir);
  const auto records = JournalRecords(journalFile, screen);
  if (!records) return {};
  RealClock mainClock;
  std::optional<BenchRecords> kept;
  std::unique_ptr<FleetQueue> queue;
  SharedFleetQueue* sharedQueue = nullptr;
  if (options.journalServer.empty()) {
    std::vector<std::string> serials;
    serials.reserve(fleet->sets.size());
    for (const FleetSet& set : fleet->sets) serials.push_back(set.serial);
    queue = std::make_unique<LocalFleetQueue>(serials, StatesOf(FleetStatus(*fleet, *records)));
  } else {
    kept.emplace(*fleet, options.journalServer, journalFile, mainClock);
    auto shared = OpenSharedQueue(*fleet, options, *records, *kept, mainClock, screen);
    if (!shared) return {};
    sharedQueue = shared.get();
    queue = std::move(shared);
  }
  if (queue->AllProgrammed()) {
    screen.Say(Said("tous les postes du lot sont déjà programmés"));
    return {.result = ProgramEnd::kAllProgrammed};
  }

  const Run run = RunOnPorts(*fleet, *queue, options, NewSetContents(options), journalFile,
                             mainClock, kept ? &*kept : nullptr, screen);
  // What the bench kept while the server was away, now that the ports are
  // done: the shared journal complete without journal sync.
  const long long sent = kept ? kept->Send() : 0;
  if (sent > 0) screen.SayWrapped(Said(BenchRecords::SentText(sent)));
  if (const std::size_t unsent = sharedQueue ? sharedQueue->Unsent() : 0; unsent > 0)
    screen.SayWrapped(Said((unsent == 1 ? std::string("1 résultat n'a")
                                        : std::to_string(unsent) + " résultats n'ont") +
                           " pas atteint le journal partagé ; le journal de ce banc les tient : "
                           "px3 journal sync --journal URL (ou le prochain fleet program) les "
                           "enverra"));
  else if (sent < 0)
    screen.SayWrapped(Said("journal partagé injoignable à la fin : ce que ce banc a gardé "
                           "pendant la coupure reste dans son journal ; px3 journal sync "
                           "--journal URL (ou le prochain fleet program) l'enverra"));
  const bool allProgrammed = queue->AllProgrammed();
  queue.reset();
  for (const PortSummary& port : run.result->ports)
    if (!port.partlySerial.empty())
      screen.SayWrapped(Said(port.name + " a laissé le poste " + port.partlySerial +
                             " programmé en partie : reprogrammez-le"));
  return {.result = allProgrammed ? ProgramEnd::kAllProgrammed : ProgramEnd::kNotAll,
          .stopSignal = run.stopSignal};
}

}  // namespace px3::fleet
