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

#include "files/read_copies.h"
#include "fleet/fleet_book.h"
#include "fleet/fleet_folder.h"
#include "fleet/fleet_prepare.h"
#include "fleet/fleet_run.h"
#include "fleet/fleet_status.h"
#include "fleet/fleet_view.h"
#include "image/config_file.h"
#include "journal/journal_time.h"
#include "journal/sqlite_journal.h"
#include "platform/cp437.h"
#include "platform/posix_serial_device.h"
#include "platform/real_clock.h"
#include "platform/regular_file.h"
#include "platform/signal_watch.h"
#include "platform/standard_streams.h"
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

std::optional<fleet::Fleet> LoadFleet(const std::filesystem::path& folder, CommandStreams streams) {
  fleet::FleetReading read = fleet::ReadFleet(folder);
  if (!read.fleet) streams.err << "px3 fleet : " << read.problem << "\n";
  return std::move(read.fleet);
}

// The ports' lines, redrawn in place on a terminal; one plain line per
// event otherwise. Called from the workers one at a time.
class FleetScreen {
 public:
  FleetScreen(const std::vector<std::string>& names, const fleet::FleetBook& book,
              bool terminal, std::ostream& out)
      : book_(book), terminal_(terminal), out_(out) {
    for (const std::string& name : names) {
      views_.push_back({.name = name});
      nameWidth_ = std::max(nameWidth_, name.size());
    }
  }

  void Show(const fleet::PortEvent& event) {
    views_[event.port].Apply(event);
    if (terminal_) {
      Redraw();
    } else if (!event.said.empty()) {
      out_ << fleet::EventLine(views_[event.port].name, event) << "\n" << std::flush;
    }
  }

  // The summary, below the lines on a terminal.
  void End() {
    if (terminal_) {
      Redraw();
    } else {
      out_ << fleet::SummaryLine(book_.Counts()) << "\n";
    }
    out_ << std::flush;
  }

 private:
  void Redraw() {
    if (drawn_) out_ << "\x1b[" << views_.size() + 1 << "A";
    for (const fleet::PortView& view : views_)
      out_ << "\r\x1b[K" << fleet::PortLine(view, nameWidth_) << "\n";
    out_ << "\r\x1b[K" << fleet::SummaryLine(book_.Counts()) << "\n" << std::flush;
    drawn_ = true;
  }

  const fleet::FleetBook& book_;
  bool terminal_;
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
  if (!prepared.ok()) {
    for (const fleet::RowProblem& problem : prepared.problems)
      streams.err << "px3 fleet prepare : " << args.plan.string() << " : " << problem.Describe()
                  << "\n";
    streams.err << "px3 fleet prepare : rien n'est écrit\n";
    return kChecksFailed;
  }
  const fleet::FleetWrite written = fleet::WriteFleet(args.folder, prepared.sets, args.templateFile,
                                                      *templateBytes, args.plan, *plan);
  if (!written.ok()) {
    streams.err << "px3 fleet prepare : " << written.problem << "\n";
    return kUnreadable;
  }
  streams.out << prepared.sets.size() << " fichiers contrôlés écrits dans "
              << args.folder.string() << "\n";
  return kSuccess;
}

int FleetStatusCommand(const std::filesystem::path& folder, const Settings& settings,
                       CommandStreams streams) {
  const auto fleet = LoadFleet(folder, streams);
  if (!fleet) return kUnreadable;
  const auto records = JournalRecords(JournalOf(folder, settings), streams);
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
  const std::filesystem::path journalFile = JournalOf(folder, settings);
  const auto records = JournalRecords(journalFile, streams);
  if (!records) return kUnreadable;
  std::vector<std::string> serials;
  for (const fleet::FleetSet& set : fleet->sets) serials.push_back(set.serial);
  fleet::FleetBook book(serials, fleet::StatesOf(fleet::FleetStatus(*fleet, *records)));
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
    std::atomic<bool> stop{false};
    FleetScreen screen(ports, book, StandardErrorIsTerminal(), streams.err);
    const fleet::FleetRunSetup setup{
        .fleet = *fleet,
        .book = book,
        .keepBackup = [&](const EepromImage& image) -> set::CopyKept {
          std::lock_guard lock(copies);
          const std::time_t now = std::time(nullptr);
          std::tm local{};
          localtime_r(&now, &local);
          const ReadCopy kept = KeepReadCopy(backups, image, local);
          if (!kept) return {.problem = kept.reason};
          return {.name = kept.path.string()};
        },
        .journalFile = journalFile,
        .journalServer = journalServer,
        .journalProblem = [&](const std::string& text) { streams.err << "px3 : " << text << "\n"; },
        .stopRequested = [&] { return stop.load(); },
        .report = [&](const fleet::PortEvent& event) { screen.Show(event); },
        .await =
            [&](const std::function<bool()>& allEnded) {
              mainClock.WaitUntil(Clock::kForever, [&] {
                if (signals.TakeSuspend()) signals.SuspendProcess();
                if (stopSignal == 0 && signals.TakeInterrupt()) stopSignal = SIGINT;
                if (stopSignal == 0) stopSignal = signals.TakeStopSignal();
                if (stopSignal != 0 && !stop.exchange(true))
                  for (OpenedPort& port : opened) port.clock->Notify();
                return stopSignal != 0 || allEnded();
              });
            },
        .portEnded = [&] { mainClock.Notify(); }};
    result = fleet::RunFleet(setup, fleetPorts);
    screen.End();
  }
  for (const fleet::PortSummary& port : result->ports)
    if (!port.partlySerial.empty())
      streams.err << "px3 fleet program : " << port.name << " a laissé le poste "
                  << port.partlySerial << " programmé en partie : reprogrammez-le\n";
  if (stopSignal != 0) return EndBySignal(stopSignal);
  return book.AllProgrammed() ? kSuccess : kChecksFailed;
}

}  // namespace px3::cli
