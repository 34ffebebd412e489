#include "cli/fleet_commands.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <system_error>
#include <utility>

#include "cli/output_file.h"
#include "cli/printable_text.h"
#include "journal/read_copies.h"
#include "fleet/fleet_book.h"
#include "fleet/fleet_folder.h"
#include "fleet/fleet_prepare.h"
#include "fleet/fleet_run.h"
#include "fleet/fleet_status.h"
#include "fleet/fleet_view.h"
#include "fleet/shared_queue.h"
#include "fleet/shared_status.h"
#include "image/config_file.h"
#include "journal/journal_time.h"
#include "journal/pg_journal.h"
#include "journal/sqlite_journal.h"
#include "link/exchange_floor.h"
#include "report/lot_of_fleet.h"
#include "report/lot_report.h"
#include "report/report_html.h"
#include "report/report_workbook.h"
#include "platform/text/cp437.h"
#include "platform/terminal/escape_key_watch.h"
#include "platform/serial/posix_serial_device.h"
#include "platform/time/real_clock.h"
#include "platform/files/regular_file.h"
#include "platform/process/signal_watch.h"
#include "platform/process/standard_streams.h"
#include "platform/process/user_identity.h"
#include "sim/port_setting.h"

namespace px3::cli {
namespace {

// A table or a template: far larger than any, small enough to hold.
constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

std::optional<std::string> ReadBytes(const std::filesystem::path& path, CommandStreams streams) {
  std::string bytes;
  std::string reason;
  if (OpenedFile opened = OpenRegularFileForReading(path, kMaxBytes); opened.ok()) {
    const int error = ReadChunks(opened.file, [&](std::string_view chunk) {
      bytes.append(chunk);
      return bytes.size() <= kMaxBytes;
    });
    if (error == 0 && bytes.size() <= kMaxBytes) return bytes;
    reason = error != 0 ? SystemErrorText(error) : "plus de 4 Mo";
  } else {
    reason = opened.Reason();
  }
  streams.err << "px3 : fichier illisible " << path.string() << " : " << reason << "\n";
  return std::nullopt;
}

// The journal (and the backups) of a fleet: sauvegardes/ of its folder, or
// PX3_BACKUP_DIR.
std::filesystem::path JournalOf(const std::filesystem::path& folder, const Settings& settings) {
  return ReadCopiesFolder(settings.backupDir.c_str(), std::filesystem::absolute(folder)) /
         journal::kJournalFileName;
}

// The journal's records of the fleet's sets, newest first; nothing when
// there is no journal yet.
std::optional<std::vector<journal::JournalRecord>> JournalRecords(
    const std::filesystem::path& file, CommandStreams streams) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::vector<journal::JournalRecord>{};
  try {
    journal::SqliteJournalStore store(file, journal::JournalAccess::kList);
    return store.Find({});
  } catch (const journal::JournalError& e) {
    streams.err << "px3 fleet : journal illisible : " << e.what() << "\n";
    return std::nullopt;
  }
}

// The shared journal's records of the fleet's sets, each set's newest
// first (all FleetStatus needs).
std::optional<std::vector<journal::JournalRecord>> ServerRecords(const std::string& server,
                                                                 const fleet::Fleet& fleet,
                                                                 std::string_view command,
                                                                 CommandStreams streams) {
  try {
    journal::PgJournalStore store(server, journal::JournalAccess::kList);
    std::vector<journal::JournalRecord> records;
    for (const fleet::FleetSet& set : fleet.sets)
      for (journal::JournalRecord& record : store.Find({.serial = set.serial}))
        records.push_back(std::move(record));
    return records;
  } catch (const journal::JournalError& e) {
    streams.err << "px3 fleet " << command << " : journal partagé inutilisable : " << e.what()
                << "\n";
    return std::nullopt;
  }
}

// A fleet prepared for a shared queue is never run on one bench alone.
bool NeedsItsServer(const fleet::Fleet& fleet, const std::string& server,
                    std::string_view command, CommandStreams streams) {
  if (!fleet.shared || !server.empty()) return false;
  streams.err << "px3 fleet " << command
              << " : ce lot est partagé entre bancs : donnez son serveur (--journal URL ou "
                 "PX3_JOURNAL)\n";
  return true;
}

std::optional<fleet::Fleet> LoadFleet(const std::filesystem::path& folder, CommandStreams streams) {
  fleet::FleetReading read = fleet::ReadFleet(folder);
  if (!read.fleet) streams.err << "px3 fleet : " << read.problem << "\n";
  return std::move(read.fleet);
}

// What the shared queue tells (its server lost or back), from any thread
// and under its lock: kept here and shown with the next event.
class NoticeBoard {
 public:
  void Post(std::string text) {
    std::lock_guard lock(mutex_);
    notices_.push_back(std::move(text));
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(notices_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> notices_;
};

// The ports' lines, redrawn in place on a terminal; one plain line per
// event otherwise. Called from the workers one at a time. On a terminal
// the cursor moves go to standard error as it is, and every text through
// PrintableText (port names and reasons may quote outside text).
class FleetScreen {
 public:
  FleetScreen(const std::vector<std::string>& names, const fleet::FleetQueue& book,
              NoticeBoard& notices, bool terminal, CommandStreams streams)
      : book_(book),
        notices_(notices),
        terminal_(terminal),
        err_(streams.err),
        out_(terminal && streams.rawErr ? *streams.rawErr : streams.err) {
    for (const std::string& name : names) {
      views_.push_back({.name = name});
      nameWidth_ = std::max(nameWidth_, name.size());
    }
  }

  void Show(const fleet::PortEvent& event) {
    ShowNotices();
    views_[event.port].Apply(event);
    if (terminal_) {
      Redraw();
    } else if (!event.said.empty()) {
      out_ << fleet::EventLine(views_[event.port].name, event) << "\n" << std::flush;
    }
  }

  // The summary, below the lines on a terminal.
  void End() {
    ShowNotices();
    if (terminal_) {
      Redraw();
    } else {
      out_ << fleet::SummaryLine(book_.Counts()) << "\n";
    }
    out_ << std::flush;
  }

 private:
  void ShowNotices() {
    const std::vector<std::string> notices = notices_.Take();
    for (const std::string& notice : notices) {
      // Above the ports' lines, which are drawn again below it.
      if (terminal_ && drawn_) out_ << "\x1b[" << views_.size() + 1 << "A";
      if (terminal_) out_ << "\r\x1b[J";
      // Cut to the terminal's width there, one line each in a log.
      const std::string line = Printable("px3 fleet program : " + notice);
      out_ << (terminal_ ? Wrapped(line, fleet::kViewWidth, 6) : line + "\n");
      drawn_ = false;
    }
    if (terminal_ && !notices.empty()) Redraw();
  }

  void Redraw() {
    err_.flush();  // anything said before goes first
    if (drawn_) out_ << "\x1b[" << views_.size() + 1 << "A";
    for (const fleet::PortView& view : views_)
      out_ << "\r\x1b[K" << Printable(fleet::PortLine(view, nameWidth_)) << "\n";
    out_ << "\r\x1b[K" << fleet::SummaryLine(book_.Counts()) << "\n" << std::flush;
    drawn_ = true;
  }

  // Raw standard error gets only printable texts; the filtered one makes
  // them so itself.
  std::string Printable(const std::string& text) const {
    return &out_ == &err_ ? text : PrintableText(text);
  }

  const fleet::FleetQueue& book_;
  NoticeBoard& notices_;
  bool terminal_;
  std::ostream& err_;
  std::ostream& out_;
  std::vector<fleet::PortView> views_;
  std::size_t nameWidth_ = 0;
  bool drawn_ = false;
};

// A port as px3 opens it, with its own clock.
struct OpenedPort {
  std::unique_ptr<RealClock> clock = std::make_unique<RealClock>();
  std::unique_ptr<SerialDevice> device;
  std::string problem;
};

OpenedPort OpenPort(const std::string& name, const sim::PortsSetting& simulated) {
  OpenedPort port;
  if (const auto number = sim::SimulatedPortNumber(name)) {
    port.device = sim::OpenSimulatedPort(*number, *port.clock, simulated.For(*number));
    return port;
  }
  SerialOpenResult opened = PosixSerialDevice::Open(name);
  port.device = std::move(opened.device);
  if (!port.device) {
    std::string message = Cp437ToUtf8(opened.message);
    while (!message.empty() && message.front() == ' ') message.erase(0, 1);
    port.problem = message + (opened.reason.empty() ? "" : " (" + opened.reason + ")");
  }
  return port;
}

// The fleet's queue on the shared journal's server. This bench's records
// of the fleet's sets go there first, so that what it did while the server
// was away counts (journal sync sends the others);
// a fleet the server does not know yet is put there with the states the
// shared journal gives its sets. Nothing when the server cannot be used
// (said): a shared fleet does not start without it.
std::unique_ptr<fleet::SharedFleetQueue> OpenSharedQueue(
    const fleet::Fleet& fleet, const std::string& server,
    const std::vector<journal::JournalRecord>& benchRecords, const Settings& settings,
    NoticeBoard& notices, CommandStreams streams) {
  try {
    std::vector<journal::JournalRecord> ofTheFleet;
    for (const journal::JournalRecord& record : benchRecords)
      if (fleet.Find(record.serial) != nullptr) ofTheFleet.push_back(record);
    if (!ofTheFleet.empty()) {
      journal::PgJournalStore shared(server, journal::JournalAccess::kWrite);
      if (const long long sent = shared.SendMissing(ofTheFleet); sent > 0)
        streams.err << "px3 fleet program : " << sent
                    << (sent == 1 ? " opération de ce banc envoyée"
                                  : " opérations de ce banc envoyées")
                    << " au journal partagé\n";
    }
    return std::make_unique<fleet::SharedFleetQueue>(
        fleet, fleet::SharedQueueSetup{
                   .conninfo = server,
                   .bench = settings.bench.empty() ? HostName() : settings.bench,
                   .leaseSeconds =
                       fleet.leaseSeconds > 0 ? fleet.leaseSeconds : fleet::kDefaultLeaseSeconds,
                   .earlierStates =
                       [&] {
                         const auto records = ServerRecords(server, fleet, "program", streams);
                         if (!records)
                           throw journal::JournalError(journal::MaskedConnection(server),
                                                       "journal illisible");
                         return fleet::StatesOf(fleet::FleetStatus(fleet, *records));
                       },
                   .told = [&notices](const std::string& text) { notices.Post(text); }});
  } catch (const journal::JournalError& e) {
    streams.err << "px3 fleet program : journal partagé inutilisable : " << e.what()
                << " ; un lot partagé ne part pas sans son serveur\n";
    return nullptr;
  }
}

}  // namespace

int FleetPrepareCommand(const FleetPrepareArgs& args, CommandStreams streams) {
  const auto templateBytes = ReadBytes(args.templateFile, streams);
  if (!templateBytes) return kUnreadable;
  EepromImage image{};
  if (const ConfigReadResult read = ReadConfigFile(args.templateFile, image); !read.ok()) {
    streams.err << "px3 : fichier illisible " << args.templateFile.string() << " : "
                << read.Describe() << "\n";
    return kUnreadable;
  }
  const auto plan = ReadBytes(args.plan, streams);
  if (!plan) return kUnreadable;
  std::error_code error;
  if (std::filesystem::exists(args.folder / fleet::kPlanFileName, error)) {
    streams.err << "px3 fleet prepare : " << args.folder.string()
                << " tient déjà un lot (plan.toml) ; choisissez un autre dossier\n";
    return kUnreadable;
  }
  const fleet::Preparation prepared =
      fleet::PrepareSets(image, *plan, {.sharedIdentities = args.sharedIdentities});
  const bool shared = !args.journalServer.empty();
  if (shared && prepared.ok()) {
    // A shared fleet is written only where its server can take it.
    try {
      journal::ConnectToServer(args.journalServer, journal::JournalAccess::kWrite);
    } catch (const journal::JournalError& e) {
      streams.err << "px3 fleet prepare : journal partagé inutilisable : " << e.what()
                  << " ; rien n'est écrit\n";
      return kUnreadable;
    }
  }
  if (!prepared.ok()) {
    for (const fleet::RowProblem& problem : prepared.problems)
      streams.err << "px3 fleet prepare : " << args.plan.string() << " : " << problem.Describe()
                  << "\n";
    streams.err << "px3 fleet prepare : rien n'est écrit\n";
    return kChecksFailed;
  }
  const fleet::FleetWrite written =
      fleet::WriteFleet(args.folder, prepared.sets, args.templateFile, *templateBytes, args.plan,
                        *plan, {.shared = shared, .leaseSeconds = args.leaseSeconds, .columns = prepared.columns});
  if (!written.ok()) {
    streams.err << "px3 fleet prepare : " << written.problem << "\n";
    return kUnreadable;
  }
  streams.out << prepared.sets.size() << " fichiers contrôlés écrits dans "
              << args.folder.string() << "\n";
  if (!shared) return kSuccess;
  const auto fleet = LoadFleet(args.folder, streams);
  if (!fleet) return kUnreadable;
  try {
    const fleet::Registration registered =
        fleet::RegisterSharedFleet(args.journalServer, *fleet, args.leaseSeconds);
    streams.out << "lot " << (registered.added ? "inscrit" : "déjà inscrit") << " sur "
                << journal::MaskedConnection(args.journalServer) << " (bail de "
                << registered.leaseSeconds << " s)\n";
  } catch (const journal::JournalError& e) {
    streams.err << "px3 fleet prepare : lot non inscrit sur le serveur : " << e.what()
                << " ; px3 fleet program --journal l'y inscrira\n";
    return kUnreadable;
  }
  return kSuccess;
}

namespace {

// The lines of a shared fleet's status; returns the counts.
fleet::BookCounts PrintSharedStatus(const fleet::SharedFleetStatus& status, std::ostream& out) {
  fleet::BookCounts counts;
  for (const fleet::SharedSetStatus& set : status.sets) {
    const std::string where = set.port.empty() ? set.bench : set.bench + " " + set.port;
    const std::string when = journal::LocalMinute(set.when);
    out << set.serial << "  ";
    switch (set.state) {
      case fleet::SetState::kProgrammed:
        ++counts.programmed;
        out << "programmé le " << when << " sur " << where;
        if (!set.reason.empty()) out << " ; " << set.reason;
        break;
      case fleet::SetState::kInProgress:
        ++counts.remaining;
        if (set.givenUp)
          out << "abandonné par " << where << " (sans nouvelles depuis le "
              << journal::LocalMinute(set.lastRenewed) << ") : sera redonné";
        else
          out << "en cours sur " << where << " depuis le " << when;
        break;
      case fleet::SetState::kRetry:
        ++counts.retry;
        out << "à reprendre (" << where << " : " << set.reason << ")";
        break;
      case fleet::SetState::kRemaining:
        ++counts.remaining;
        out << "restant";
        break;
    }
    out << "\n";
  }
  return counts;
}

}  // namespace

int FleetStatusCommand(const std::filesystem::path& folder, const std::string& journalServer,
                       const Settings& settings, CommandStreams streams) {
  const auto fleet = LoadFleet(folder, streams);
  if (!fleet) return kUnreadable;
  if (NeedsItsServer(*fleet, journalServer, "status", streams)) return kUnreadable;
  if (!journalServer.empty()) {
    try {
      const fleet::SharedFleetStatus status = fleet::ReadSharedStatus(journalServer, *fleet);
      if (status.registered) {
        const fleet::BookCounts counts = PrintSharedStatus(status, streams.out);
        streams.out << fleet::SummaryLine(counts) << "\n" << std::flush;
        return counts.programmed == static_cast<int>(status.sets.size()) ? kSuccess
                                                                         : kChecksFailed;
      }
    } catch (const journal::JournalError& e) {
      streams.err << "px3 fleet status : journal partagé inutilisable : " << e.what() << "\n";
      return kUnreadable;
    }
  }
  // One bench's fleet, or one not yet on the server: from the journal.
  const auto records = journalServer.empty()
                           ? JournalRecords(JournalOf(folder, settings), streams)
                           : ServerRecords(journalServer, *fleet, "status", streams);
  if (!records) return kUnreadable;
  const std::vector<fleet::SetStatus> statuses = fleet::FleetStatus(*fleet, *records);
  fleet::BookCounts counts;
  for (const fleet::SetStatus& status : statuses) {
    streams.out << status.serial << "  " << fleet::StateText(status.state);
    if (status.state == fleet::SetState::kProgrammed) {
      ++counts.programmed;
      streams.out << " le " << journal::LocalMinute(status.when) << " sur " << status.device;
    } else if (status.state == fleet::SetState::kRetry) {
      ++counts.retry;
      streams.out << " (" << status.device << " : " << status.reason << ")";
    } else {
      ++counts.remaining;
    }
    streams.out << "\n";
  }
  streams.out << fleet::SummaryLine(counts) << "\n" << std::flush;
  return counts.programmed == static_cast<int>(statuses.size()) ? kSuccess : kChecksFailed;
}

int FleetProgramCommand(const std::filesystem::path& folder, const std::vector<std::string>& ports,
                        const std::string& journalServer, const Settings& settings,
                        CommandStreams streams) {
  if (ports.empty()) {
    streams.err << "px3 fleet program : au moins un --port attendu\n";
    return kUnreadable;
  }
  if (std::set<std::string>(ports.begin(), ports.end()).size() != ports.size()) {
    streams.err << "px3 fleet program : un port donné deux fois\n";
    return kUnreadable;
  }
  const sim::PortsSetting simulated = sim::ParsePortsSetting(settings.simPorts);
  if (!simulated.error.empty()) {
    streams.err << "px3 : " << sim::kPortsSettingName << " : « " << simulated.error
                << " » n'est pas compris (voir le README)\n";
    return kUnreadable;
  }
  const auto fleet = LoadFleet(folder, streams);
  if (!fleet) return kUnreadable;
  if (NeedsItsServer(*fleet, journalServer, "program", streams)) return kUnreadable;
  const std::filesystem::path journalFile = JournalOf(folder, settings);
  const auto records = JournalRecords(journalFile, streams);
  if (!records) return kUnreadable;
  NoticeBoard notices;
  std::unique_ptr<fleet::FleetQueue> queue;
  fleet::SharedFleetQueue* sharedQueue = nullptr;
  if (journalServer.empty()) {
    std::vector<std::string> serials;
    for (const fleet::FleetSet& set : fleet->sets) serials.push_back(set.serial);
    queue = std::make_unique<fleet::FleetBook>(
        serials, fleet::StatesOf(fleet::FleetStatus(*fleet, *records)));
  } else {
    auto opened = OpenSharedQueue(*fleet, journalServer, *records, settings, notices, streams);
    if (!opened) return kUnreadable;
    sharedQueue = opened.get();
    queue = std::move(opened);
  }
  fleet::FleetQueue& book = *queue;
  if (book.AllProgrammed()) {
    streams.err << "px3 fleet program : tous les postes du lot sont déjà programmés\n";
    return kSuccess;
  }

  // The signals are watched before any port is opened.
  RealClock mainClock;
  int stopSignal = 0;
  std::optional<fleet::FleetRunResult> result;
  {
    SignalWatch signals(mainClock.notifyFd());
    // Esc stops every port as Ctrl-C does, without ending px3 by a signal.
    EscapeKeyWatch keys(mainClock, signals);
    bool escaped = false;
    std::vector<OpenedPort> opened;
    std::vector<fleet::FleetPort> fleetPorts;
    for (const std::string& name : ports) opened.push_back(OpenPort(name, simulated));
    for (std::size_t i = 0; i < ports.size(); ++i) {
      fleet::FleetPort port{.name = ports[i],
                            .device = opened[i].device.get(),
                            .clock = opened[i].clock.get(),
                            .problem = opened[i].problem};
      if (!sim::SimulatedPortNumber(ports[i]))
        port.present = [path = ports[i]] {
          std::error_code error;
          return std::filesystem::exists(path, error);
        };
      fleetPorts.push_back(std::move(port));
    }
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
    FleetScreen screen(ports, book, notices, StandardErrorIsTerminal(), streams);
    const fleet::FleetRunSetup setup{
        .fleet = *fleet,
        .queue = book,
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
        .journalServer = journalServer,
        // Shown with the next event, above the ports' lines on a terminal.
        .journalProblem = [&](const std::string& text) { notices.Post(text); },
        .stopRequested = [&] { return stop.load(); },
        .report = [&](const fleet::PortEvent& event) { screen.Show(event); },
        .await =
            [&](const std::function<bool()>& allEnded) {
              mainClock.WaitUntil(Clock::kForever, [&] {
                if (signals.TakeSuspend()) keys.Suspend();
                if (stopSignal == 0 && signals.TakeInterrupt()) stopSignal = SIGINT;
                if (stopSignal == 0) stopSignal = signals.TakeStopSignal();
                if (keys.TakeEscape()) escaped = true;
                const bool stopping = stopSignal != 0 || escaped;
                if (stopping && !stop.exchange(true))
                  for (OpenedPort& port : opened) port.clock->Notify();
                return stopping || allEnded();
              });
            },
        .portEnded = [&] { mainClock.Notify(); }};
    result = fleet::RunFleet(setup, fleetPorts);
    screen.End();
  }
  if (const std::size_t unsent = sharedQueue ? sharedQueue->Unsent() : 0; unsent > 0)
    streams.err << "px3 fleet program : "
                << (unsent == 1 ? std::string("1 résultat n'a")
                                : std::to_string(unsent) + " résultats n'ont")
                << " pas atteint le journal partagé ; le journal de ce banc les tient : px3 "
                   "journal sync --journal URL (ou le prochain fleet program) les enverra\n";
  const bool allProgrammed = book.AllProgrammed();
  queue.reset();
  for (const fleet::PortSummary& port : result->ports)
    if (!port.partlySerial.empty())
      streams.err << Wrapped("px3 fleet program : " + port.name + " a laissé le poste " +
                                 port.partlySerial + " programmé en partie : reprogrammez-le",
                             kTextColumns, 6);
  if (stopSignal != 0) return EndBySignal(stopSignal);
  return allProgrammed ? kSuccess : kChecksFailed;
}

}  // namespace px3::cli

#ifndef PX3_VERSION
#define PX3_VERSION "0"
#endif

namespace px3::cli {

int FleetReportCommand(const FleetReportArgs& args, const Settings& settings,
                       CommandStreams streams) {
  // The outputs first: a FIFO waits here for its reader, before any work.
  OutputFile page(args.output, streams.out);
  std::optional<OutputFile> workbook;
  if (!args.workbook.empty()) workbook.emplace(args.workbook, streams.out);
  for (const OutputFile* output : {&page, workbook ? &*workbook : nullptr}) {
    if (output == nullptr || output->ok()) continue;
    streams.err << "px3 fleet report : " << output->Name() << " : " << output->problem() << "\n";
    return kUnreadable;
  }
  if (workbook && page.isStandardOutput() && workbook->isStandardOutput()) {
    streams.err << "px3 fleet report : la page et le classeur ne peuvent aller tous deux sur la "
                   "sortie standard\n";
    return kUnreadable;
  }
  const auto fleet = LoadFleet(args.folder, streams);
  if (!fleet) return kUnreadable;
  if (NeedsItsServer(*fleet, args.journalServer, "report", streams)) return kUnreadable;
  // Every record: the backup reads before each programming bear no serial.
  std::optional<std::vector<journal::JournalRecord>> records;
  if (args.journalServer.empty()) {
    records = JournalRecords(JournalOf(args.folder, settings), streams);
  } else {
    try {
      journal::PgJournalStore store(args.journalServer, journal::JournalAccess::kList);
      records = store.Find({});
    } catch (const journal::JournalError& e) {
      streams.err << "px3 fleet report : journal partagé illisible : " << e.what() << "\n";
    }
  }
  if (!records) return kUnreadable;
  const report::LotReport lot = report::BuildLotReport(
      report::LotOfFleet(*fleet), *records,
      {.generated = journal::IsoUtc(std::time(nullptr)),
       .version = PX3_VERSION,
       .floorSeconds = LinkExchangeFloor().ReadProgramVerifyMs() / 1000});
  int status = kSuccess;
  if (workbook) {
    const report::Workbook book = report::LotReportWorkbook(lot);
    if (!book.ok() || !workbook->Write(book.bytes)) {
      streams.err << "px3 fleet report : classeur non écrit : " << workbook->Name() << " : "
                  << (book.ok() ? workbook->problem() : book.problem) << "\n";
      status = kUnreadable;
    }
  }
  if (!page.Write(report::LotReportHtml(lot))) {
    streams.err << "px3 fleet report : rapport non écrit : " << page.Name() << " : "
                << page.problem() << "\n";
    status = kUnreadable;
  }
  return status;
}

}  // namespace px3::cli
