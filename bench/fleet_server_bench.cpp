// The fleet's queue shared on a PostgreSQL server, under load, against a
// private server the benchmark starts itself (tests/pg/pg_server.sh):
//
//   ClaimsOnServer/clients:N/sets:S
//     N clients, each with its own queue and connection as N benches have,
//     take a serial, keep its set's backup and record it programmed, in a
//     tight loop and without sets, until the S serials of a fleet are done:
//     claims_per_s, what the server sustained; ms_per_claim, a client's time
//     for one serial's three calls; x_40_sets (one client, 1000 serials): a
//     claim's cost against the fleet's size, the three calls' mean time on
//     1000 serials over that on 40. For it the client claims fleets of 40
//     between the fleets of 1000, as many serials in all, so that whatever
//     the machine does meanwhile weighs on both; each queue's first claim
//     (its connection's first statements, a cost of the run rather than of
//     the fleet's size) is left out of both. Several clients are not
//     compared so: on 40 serials fewer of them are busy at the start and
//     the end, and a claim's time is that of how many are.
//   FleetOnServer
//     4 px3 processes (`px3 fleet program lot --journal URL`, each its bench
//     name, its own simulated ports sim:1 to sim:4 and its copy of the fleet
//     in a folder of its own) on one fleet of 40 sets (PX3_BENCH_SETS)
//     prepared on the server. The time is the fleet's, to the last px3's
//     end; end_lag_ms: from the last set labelled to that end (the server
//     tells every bench when the fleet is done), x_end_lag: that / 200 ms. port_ms_per_set: a port's time from its px3's start to its last
//     set labelled, over the sets it labelled; x_floor: that / the floor of
//     those sets' exchanges on one port (link_measures.h, as fleet_bench
//     reckons it; the same sets run on a virtual clock give the exchanges);
//     server_ms_per_set: the server's time on the fleet's database
//     (statements, and waits for px3 inside transactions: the queue, its
//     leases and the journal) over the sets; server_pct: that in % of
//     port_ms_per_set.
//   LiveStateOnPorts/publish:0, publish:1
//     one bench's workers on 4 simulated ports in this process (real clock,
//     each port its own thread, device and clock; a one-bench queue and
//     journal), on 10 sets (PX3_BENCH_SETS / 4, at least 4), without and
//     with the live state of its ports published on the server for the
//     workshop's board (fleet/live_state.h): port_ms_per_set; notices: the
//     NOTIFY a listening connection received; x_unpublished: this
//     port_ms_per_set over that of publish:0 (when both ran).
//   FleetOnBenchesAlone
//     the same 4 processes and 16 ports, each process programming a quarter
//     of the fleet with its one-bench queue and journal: port_ms_per_set,
//     x_floor, and x_shared: FleetOnServer's port_ms_per_set over this one's
//     (when both ran).
//
// This program has its own main: the server is started once for all.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "journal/read_copies.h"
#include "fleet/local_queue.h"
#include "fleet/fleet_folder.h"
#include "fleet/fleet_run.h"
#include "fleet/live_state.h"
#include "fleet/shared_queue.h"
#include "image/config_file.h"
#include "journal/journal.h"
#include "journal/sqlite_journal.h"
#include "journal/pg_connection.h"
#include "link_measures.h"
#include "private_server.h"
#include "sim/set_series.h"
#include "sim/simulated_radio.h"
#include "sim/thread_scheduler.h"
#include "platform/time/real_clock.h"
#include "timed_program.h"
#include "virtual_clock.h"
#include "virtual_scheduler.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;
using Ms = std::chrono::duration<double, std::milli>;
using Seconds = std::chrono::duration<double>;

constexpr int kBenches = 4;
constexpr int kPortsPerBench = 4;
constexpr const char* kDatabase = "atelier";
// What px3 says of a set done: "sim:2 : poste ... étiquetez-le 100003".
constexpr std::string_view kLabelled = " : poste programmé et vérifié : étiquetez-le ";

int FleetSize() {
  const char* setting = std::getenv("PX3_BENCH_SETS");
  const int n = setting ? std::atoi(setting) : 40;
  return std::clamp(n, 1, 999);
}

fs::path Template() { return fs::path(PX3_SOURCE_DIR) / "data" / "PROGDEF.PX3"; }

// Rows `first` to `first + count - 1` of the fleet's table.
std::string Plan(int first, int count) {
  std::string table = "serie;sequence.identite.tons\n";
  for (int i = first; i < first + count; ++i)
    table += std::to_string(100000 + i) + ";" + std::to_string(20000 + i) + "\n";
  return table;
}

std::string BenchName(std::size_t b) { return "banc" + std::to_string(b + 1); }

// A folder of the benchmark's own, removed with it.
struct Scratch {
  Scratch() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Scratch() { fs::remove_all(path); }
  const fs::path path =
      fs::temp_directory_path() / ("px3_fleet_server_bench_" + std::to_string(getpid()));
};

// A bench's folder: the template its simulated sets start from.
fs::path BenchFolder(const fs::path& scratch, std::size_t b) {
  const fs::path dir = scratch / BenchName(b);
  fs::create_directories(dir);
  fs::copy_file(Template(), dir / "PROGDEF.PX3");
  return dir;
}

// `px3 fleet prepare` of `plan` in `dir`, into dir/lot; why not, or empty.
std::string Prepare(const fs::path& dir, const std::string& plan,
                    const std::vector<std::string>& extra, const std::vector<std::string>& env) {
  fs::copy_file(Template(), dir / "PROGDEF.PX3", fs::copy_options::skip_existing);
  std::ofstream(dir / "plan.csv", std::ios::binary) << plan;
  std::vector<std::string> argv{PX3_PROGRAM, "fleet", "prepare", "PROGDEF.PX3", "plan.csv",
                                "-o",        "lot"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  bench::TimedProgram prepare(argv, dir, env);
  return prepare.Wait() == 0 ? std::string{}
                              : "the fleet was not prepared (" + prepare.ending() + "):\n" +
                                    prepare.Tail();
}

// A port's sets: how many it labelled, the last when after its px3 started.
struct PortSets {
  int sets = 0;
  double lastMs = 0;
};

// What the px3 processes of a run did.
struct FleetRun {
  std::string problem;  // why the run cannot be measured, or empty
  double wallMs = 0;
  double lastLabelMs = 0;  // the fleet's last set labelled, after the first px3 started
  double cpuMs = 0;
  std::map<std::string, PortSets> ports;  // "banc1 sim:2"
  std::multiset<std::string> labelled;

  double PortMsPerSet() const {
    double ms = 0;
    int sets = 0;
    for (const auto& [name, port] : ports) {
      ms += port.lastMs;
      sets += port.sets;
    }
    return sets > 0 ? ms / sets : 0;
  }
};

// `px3 fleet program lot` in every bench's folder at once, each on its own
// simulated ports; `extra`: the server.
FleetRun RunBenches(const std::vector<fs::path>& benches, const std::vector<std::string>& extra,
                    const std::vector<std::string>& env) {
  std::vector<std::unique_ptr<bench::TimedProgram>> programs;
  for (std::size_t b = 0; b < benches.size(); ++b) {
    std::vector<std::string> argv{PX3_PROGRAM, "fleet", "program", "lot"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    for (int port = 1; port <= kPortsPerBench; ++port) {
      argv.push_back("--port");
      argv.push_back("sim:" + std::to_string(port));
    }
    std::vector<std::string> benchEnv = env;
    benchEnv.push_back("PX3_BENCH=" + BenchName(b));
    programs.push_back(std::make_unique<bench::TimedProgram>(argv, benches[b], benchEnv));
  }
  FleetRun run;
  const bench::TimedProgram::Time start = programs.front()->started();
  for (std::size_t b = 0; b < programs.size(); ++b) {
    bench::TimedProgram& program = *programs[b];
    if (const int status = program.Wait(); status != 0 && run.problem.empty())
      run.problem = BenchName(b) + ": px3 " + program.ending() + ":\n" + program.Tail();
    run.wallMs = std::max(run.wallMs, Ms(program.ended() - start).count());
    run.cpuMs += program.cpuMs();
    for (const bench::TimedProgram::Line& line : program.lines()) {
      const std::size_t at = line.text.find(kLabelled);
      if (at == std::string::npos) continue;
      PortSets& port = run.ports[BenchName(b) + " " + line.text.substr(0, at)];
      ++port.sets;
      port.lastMs = Ms(line.at - program.started()).count();
      run.lastLabelMs = std::max(run.lastLabelMs, Ms(line.at - start).count());
      run.labelled.insert(line.text.substr(at + kLabelled.size()));
    }
  }
  return run;
}

// Whether every serial of the fleet was labelled exactly once.
std::string EveryOnce(const FleetRun& run, int sets) {
  std::multiset<std::string> expected;
  for (int i = 1; i <= sets; ++i) expected.insert(std::to_string(100000 + i));
  if (run.labelled == expected) return {};
  return "not every serial labelled exactly once: " + std::to_string(run.labelled.size()) +
         " labels for " + std::to_string(sets) + " sets";
}

// The floor of the exchanges of `count` sets programmed one after another
// on one port: the same sets on a virtual clock, so at once, with the same
// exchanges; 0 when not measured.
double OnePortFloorMs(const fleet::Fleet& fleet, int count, const fs::path& scratch) {
  const fs::path dir = scratch / ("floor" + std::to_string(count));
  fs::create_directories(dir);
  fs::copy_file(Template(), dir / "PROGDEF.PX3");
  testing::VirtualClock clock;
  auto owned = std::make_unique<sim::SimulatedRadio>(
      clock, std::make_unique<testing::VirtualScheduler>(clock),
      sim::RadioFiles{dir / "RADIO1.SIM", dir / "PROGDEF.PX3"});
  sim::SimulatedRadio& radio = *owned;
  sim::SetSeries series(std::move(owned), std::make_unique<testing::VirtualScheduler>(clock));
  std::vector<std::string> serials;
  for (int i = 0; i < count; ++i) serials.push_back(fleet.sets[static_cast<std::size_t>(i)].serial);
  fleet::LocalFleetQueue book(serials);
  std::vector<fleet::FleetPort> ports{{.name = "sim:1", .device = &series, .clock = &clock}};
  const fleet::FleetRunSetup setup{
      .fleet = fleet,
      .queue = book,
      .keepBackup = [&](const EepromImage& image) -> set::CopyKept {
        const ReadCopy kept = KeepReadCopy(dir / "sauvegardes", image, std::tm{});
        return kept ? set::CopyKept{.name = kept.path.string()}
                    : set::CopyKept{.problem = kept.reason};
      },
      .journalFile = dir / "sauvegardes" / journal::kJournalFileName};
  fleet::RunFleet(setup, ports);
  const sim::RadioStats stats = radio.stats();
  if (!book.AllProgrammed() || stats.log.size() >= sim::SimulatedRadio::kLogLimit) return 0;
  return bench::FloorMs(stats.log);
}

// The floor a set of the run on one port: each port's sets, the first and
// each one after (which adds the previous set leaving and this one
// answering), as on one port alone.
double FloorMsPerSet(const FleetRun& run, const fs::path& lot, const fs::path& scratch) {
  const fleet::FleetReading read = fleet::ReadFleet(lot);
  if (!read.fleet) return 0;
  const double first = OnePortFloorMs(*read.fleet, 1, scratch);
  const double next = read.fleet->sets.size() > 1 ? OnePortFloorMs(*read.fleet, 2, scratch) - first : 0;
  double floor = 0;
  int sets = 0;
  for (const auto& [name, port] : run.ports) {
    floor += first + (port.sets - 1) * next;
    sets += port.sets;
  }
  return first > 0 && sets > 0 ? floor / sets : 0;
}

void ReportRun(benchmark::State& state, const FleetRun& run, double floorMsPerSet, int sets) {
  const int ports = kBenches * kPortsPerBench;
  state.SetIterationTime(run.wallMs / 1000.0);
  state.counters["sets"] = sets;
  state.counters["ports"] = ports;
  state.counters["port_ms_per_set"] = run.PortMsPerSet();
  state.counters["floor_ms_per_set"] = floorMsPerSet;
  if (floorMsPerSet > 0) state.counters["x_floor"] = run.PortMsPerSet() / floorMsPerSet;
  state.counters["cpu_pct_per_port"] = 100.0 * run.cpuMs / run.wallMs / ports;
  state.counters["end_lag_ms"] = run.wallMs - run.lastLabelMs;
  // Against the 200 ms a bench may take to hear that the fleet is done.
  state.counters["x_end_lag"] = (run.wallMs - run.lastLabelMs) / 200.0;
}

void FleetOnServer(benchmark::State& state, const bench::PrivateServer& server,
                   std::optional<double>& sharedPortMsPerSet) {
  if (!server.problem().empty()) {
    state.SkipWithError(server.problem().c_str());
    return;
  }
  const int sets = FleetSize();
  for (auto _ : state) {
    Scratch scratch;
    const std::string url = server.Workshop(kDatabase);
    const std::vector<std::string> env{"PGPASSFILE=" + server.passFile().string()};
    if (const std::string problem = Prepare(scratch.path, Plan(1, sets), {"--journal", url}, env);
        !problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    std::vector<fs::path> benches;
    for (std::size_t b = 0; b < kBenches; ++b) {
      benches.push_back(BenchFolder(scratch.path, b));
      fs::copy(scratch.path / "lot", benches.back() / "lot", fs::copy_options::recursive);
    }
    const bench::PrivateServer::Busy before = server.BusyOn(kDatabase);
    const FleetRun run = RunBenches(benches, {"--journal", url}, env);
    const bench::PrivateServer::Busy after = server.BusyOn(kDatabase);
    if (const std::string problem = run.problem.empty() ? EveryOnce(run, sets) : run.problem;
        !problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    ReportRun(state, run, FloorMsPerSet(run, scratch.path / "lot", scratch.path), sets);
    const double serverMsPerSet = (after.ms - before.ms) / sets;
    state.counters["server_ms_per_set"] = serverMsPerSet;
    state.counters["server_pct"] = 100.0 * serverMsPerSet / run.PortMsPerSet();
    state.counters["server_xact_per_set"] =
        static_cast<double>(after.transactions - before.transactions) / sets;
    sharedPortMsPerSet = run.PortMsPerSet();
  }
}

// A simulated port on the real clock, as fleet_bench has them.
struct RealPort {
  RealPort(const fs::path& dir, int n) {
    auto owned = std::make_unique<sim::SimulatedRadio>(
        clock, std::make_unique<sim::ThreadScheduler>(clock),
        sim::RadioFiles{dir / ("RADIO" + std::to_string(n) + ".SIM"), dir / "PROGDEF.PX3"});
    series = std::make_unique<sim::SetSeries>(std::move(owned),
                                              std::make_unique<sim::ThreadScheduler>(clock));
  }
  RealClock clock;
  std::unique_ptr<sim::SetSeries> series;
};

void LiveStateOnPorts(benchmark::State& state, const bench::PrivateServer& server,
                      std::optional<double>& unpublishedPortMsPerSet) {
  if (!server.problem().empty()) {
    state.SkipWithError(server.problem().c_str());
    return;
  }
  const bool publish = state.range(0) != 0;
  constexpr int kPorts = 4;
  const int sets = std::max(kPorts, FleetSize() / 4);
  const std::string url = server.Workshop(kDatabase) + " passfile=" + server.passFile().string();
  for (auto _ : state) {
    Scratch scratch;
    const fs::path dir = BenchFolder(scratch.path, 0);
    if (const std::string problem = Prepare(dir, Plan(1, sets), {}, {}); !problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    const fleet::Fleet fleet = *fleet::ReadFleet(dir / "lot").fleet;
    std::vector<std::unique_ptr<RealPort>> owned;
    std::vector<fleet::FleetPort> ports;
    std::vector<std::string> names;
    for (int i = 1; i <= kPorts; ++i) {
      owned.push_back(std::make_unique<RealPort>(dir, i));
      names.push_back("sim:" + std::to_string(i));
      ports.push_back(
          {.name = names.back(), .device = owned.back()->series.get(), .clock = &owned.back()->clock});
    }
    std::vector<std::string> serials;
    for (const fleet::FleetSet& set : fleet.sets) serials.push_back(set.serial);
    fleet::LocalFleetQueue book(serials);
    journal::PgConnection listener(url);
    listener.Run("LISTEN px3_board");
    std::optional<fleet::LivePublisher> live;
    if (publish)
      live.emplace(fleet::LiveSetup{.conninfo = url, .bench = "banc1", .lot = fleet.Id(),
                                    .ports = names});
    std::mutex copies;
    const fleet::FleetRunSetup setup{
        .fleet = fleet,
        .queue = book,
        .keepBackup = [&](const EepromImage& image) -> set::CopyKept {
          std::lock_guard lock(copies);
          const ReadCopy kept = KeepReadCopy(dir / "lot" / "sauvegardes", image, std::tm{});
          return kept ? set::CopyKept{.name = kept.path.string()}
                      : set::CopyKept{.problem = kept.reason};
        },
        .journalFile = dir / "lot" / "sauvegardes" / journal::kJournalFileName,
        .report = [&](const fleet::PortEvent& event) {
          if (live) live->Show(event);
        }};
    const auto start = std::chrono::steady_clock::now();
    fleet::RunFleet(setup, ports);
    const double wallMs = Ms(std::chrono::steady_clock::now() - start).count();
    live.reset();
    if (!book.AllProgrammed()) {
      state.SkipWithError("the fleet was not programmed");
      break;
    }
    state.SetIterationTime(wallMs / 1000.0);
    const double portMsPerSet = wallMs * kPorts / sets;
    state.counters["sets"] = sets;
    state.counters["port_ms_per_set"] = portMsPerSet;
    state.counters["notices"] = static_cast<double>(listener.TakeNotifications().size());
    if (!publish) unpublishedPortMsPerSet = portMsPerSet;
    if (publish && unpublishedPortMsPerSet)
      state.counters["x_unpublished"] = portMsPerSet / *unpublishedPortMsPerSet;
  }
}

void FleetOnBenchesAlone(benchmark::State& state, const std::optional<double>& sharedPortMsPerSet) {
  const int sets = FleetSize();
  for (auto _ : state) {
    Scratch scratch;
    std::vector<fs::path> benches;
    std::string problem;
    for (int b = 0, first = 1; b < kBenches && problem.empty(); ++b) {
      const int count = sets / kBenches + (b < sets % kBenches ? 1 : 0);
      if (count == 0) continue;
      benches.push_back(BenchFolder(scratch.path, static_cast<std::size_t>(b)));
      problem = Prepare(benches.back(), Plan(first, count), {}, {});
      first += count;
    }
    const FleetRun run = problem.empty() ? RunBenches(benches, {}, {}) : FleetRun{};
    if (problem.empty()) problem = run.problem.empty() ? EveryOnce(run, sets) : run.problem;
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    ReportRun(state, run, FloorMsPerSet(run, benches.front() / "lot", scratch.path), sets);
    if (sharedPortMsPerSet) state.counters["x_shared"] = *sharedPortMsPerSet / run.PortMsPerSet();
  }
}

// A fleet as the server knows one, without files: the queue needs only its
// serials and their files' SHA-256. `round` makes each fleet a new one.
fleet::Fleet ClaimFleet(int sets, int round) {
  fleet::Fleet fleet;
  fleet.folder = "/atelier/charge";
  fleet.templateSha256 = std::string(64, 'a');
  fleet.planSha256 = std::string(64, 'b');
  for (int i = 0; i < sets; ++i) {
    const std::string serial = std::to_string(1'000'000 * (round + 1) + i);
    fleet.sets.push_back({.serial = serial, .file = serial + ".PX3", .sha256 = std::string(64, 'c')});
  }
  return fleet;
}

// One fleet of `sets` serials claimed by `clients` queues at once: each
// takes a serial, keeps its set's backup and records it programmed until
// none is left.
struct ClaimRound {
  std::string problem = {};  // why it cannot be measured, or empty
  double seconds = 0;        // from the start to the last client's end
  long long given = 0;
  // The three calls of every claim but each queue's first.
  double laterMs = 0;
  long long later = 0;
};

ClaimRound ClaimOneFleet(const std::string& url, int clients, int sets, int round,
                         const std::string& backup) {
  const fleet::Fleet fleet = ClaimFleet(sets, round);
  std::vector<std::unique_ptr<fleet::SharedFleetQueue>> queues;
  try {
    fleet::RegisterSharedFleet(url, fleet, fleet::kDefaultLeaseSeconds);
    for (int c = 0; c < clients; ++c)
      queues.push_back(std::make_unique<fleet::SharedFleetQueue>(
          fleet, fleet::SharedQueueSetup{.conninfo = url, .bench = BenchName(c)}));
  } catch (const journal::JournalError& e) {
    return {.problem = e.what()};
  }
  struct Client {
    long long given = 0;
    double laterMs = 0;
  };
  std::vector<Client> results(queues.size());
  std::latch go(1);
  std::vector<std::thread> threads;
  for (std::size_t c = 0; c < queues.size(); ++c)
    threads.emplace_back([&go, &backup, q = queues[c].get(), &mine = results[c]] {
      go.wait();
      while (true) {
        const auto start = std::chrono::steady_clock::now();
        const fleet::Claim claim = q->Take("sim:1");
        if (claim.kind != fleet::Claim::Kind::kGiven) break;
        q->KeepBackup(claim.serial, "LU0001.PX3", backup);
        q->Programmed(claim.serial, "sim:1");
        if (mine.given++ > 0) mine.laterMs += Ms(std::chrono::steady_clock::now() - start).count();
      }
    });
  const auto start = std::chrono::steady_clock::now();
  go.count_down();
  for (std::thread& thread : threads) thread.join();
  ClaimRound done{.seconds = Seconds(std::chrono::steady_clock::now() - start).count()};
  for (const Client& client : results) {
    done.given += client.given;
    done.laterMs += client.laterMs;
    done.later += std::max(client.given - 1, 0LL);
  }
  const std::string programmed =
      journal::PgConnection(url)
          .Execute("SELECT count(*) FROM px3_fleet_sets WHERE fleet = $1 AND state = "
                   "'programmed'",
                   {fleet.Id()})
          .Text(0, 0);
  if (done.given != sets || programmed != std::to_string(sets))
    done.problem = "the queue did not give every serial once";
  return done;
}

constexpr int kSmallFleet = 40;

void ClaimsOnServer(benchmark::State& state, const bench::PrivateServer& server) {
  if (!server.problem().empty()) {
    state.SkipWithError(server.problem().c_str());
    return;
  }
  const int clients = static_cast<int>(state.range(0));
  const int sets = static_cast<int>(state.range(1));
  const std::string url =
      server.Workshop("charge") + " passfile=" + server.passFile().string();
  EepromImage factory{};
  ReadConfigFile(Template(), factory);
  const std::string backup = FormatConfigText(factory);  // what a bench keeps of each set
  // The fleets of 40 claimed around each fleet of `sets`, half before and
  // half after: as many serials.
  const int smallFleets = clients == 1 && sets > kSmallFleet ? sets / kSmallFleet : 0;
  long long claims = 0;
  double seconds = 0;
  ClaimRound later, smallLater;
  int round = 0;
  const auto claimSmall = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const ClaimRound small = ClaimOneFleet(url, clients, kSmallFleet, round++, backup);
      if (!small.problem.empty()) return small.problem;
      smallLater.laterMs += small.laterMs;
      smallLater.later += small.later;
    }
    return std::string{};
  };
  for (auto _ : state) {
    std::string problem = claimSmall(smallFleets / 2);
    const ClaimRound measured =
        problem.empty() ? ClaimOneFleet(url, clients, sets, round++, backup) : ClaimRound{};
    if (problem.empty()) problem = measured.problem;
    if (problem.empty()) problem = claimSmall(smallFleets - smallFleets / 2);
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    state.SetIterationTime(measured.seconds);
    seconds += measured.seconds;
    claims += measured.given;
    later.laterMs += measured.laterMs;
    later.later += measured.later;
  }
  if (claims == 0) return;
  state.counters["claims_per_s"] = static_cast<double>(claims) / seconds;
  state.counters["ms_per_claim"] = 1000.0 * seconds * clients / static_cast<double>(claims);
  if (later.later > 0 && smallLater.later > 0)
    state.counters["x_40_sets"] = (later.laterMs / static_cast<double>(later.later)) /
                                  (smallLater.laterMs / static_cast<double>(smallLater.later));
}

}  // namespace
}  // namespace px3

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const px3::bench::PrivateServer server;
  std::optional<double> sharedPortMsPerSet;  // FleetOnServer's, for the comparison
  benchmark::RegisterBenchmark("ClaimsOnServer",
                               [&](benchmark::State& state) {
                                 px3::ClaimsOnServer(state, server);
                               })
      ->ArgNames({"clients", "sets"})
      ->ArgsProduct({{1, 4, 16, 64}, {40, 1000}})
      ->Iterations(3)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FleetOnServer",
                               [&](benchmark::State& state) {
                                 px3::FleetOnServer(state, server, sharedPortMsPerSet);
                               })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  std::optional<double> unpublishedPortMsPerSet;  // LiveStateOnPorts/publish:0's
  benchmark::RegisterBenchmark("LiveStateOnPorts",
                               [&](benchmark::State& state) {
                                 px3::LiveStateOnPorts(state, server, unpublishedPortMsPerSet);
                               })
      ->ArgName("publish")
      ->Arg(0)
      ->Arg(1)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("FleetOnBenchesAlone",
                               [&](benchmark::State& state) {
                                 px3::FleetOnBenchesAlone(state, sharedPortMsPerSet);
                               })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
