// A fleet programmed on simulated ports, each a series of sets on its own
// virtual clock and thread: every serial programmed once and verified, a
// fault on one port making its set "à reprendre" and then done, a set that
// already holds one of the fleet's files recognised, a stop mid-fleet,
// and the state of each serial taken back from the journal.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "journal/read_copies.h"
#include "fleet/local_queue.h"
#include "fleet/fleet_folder.h"
#include "fleet/fleet_prepare.h"
#include "fleet/fleet_run.h"
#include "fleet/fleet_status.h"
#include "image/config_file.h"
#include "journal/sqlite_journal.h"
#include "platform/process/user_identity.h"
#include "link/programmed_bytes.h"
#include "scratch_dir.h"
#include "sim/set_series.h"
#include "sim/simulated_radio.h"
#include "virtual_clock.h"
#include "virtual_scheduler.h"

namespace px3::testing {
namespace {

// One simulated port: a series of sets on a clock of its own.
struct SimPort {
  // Port n keeps its set in RADIOn.SIM of the folder, and PROGDEF.PX3 is the second file handed to
  // the radio. The radio and the series each get a scheduler, both on this port's clock, so time
  // on one port does not move another.
  SimPort(const std::filesystem::path& folder, int n, const std::vector<sim::Fault>& faults) {
    auto radio = std::make_unique<sim::SimulatedRadio>(
        clock, std::make_unique<VirtualScheduler>(clock),
        sim::RadioFiles{folder / ("RADIO" + std::to_string(n) + ".SIM"), folder / "PROGDEF.PX3"});
    // Faults have to be added before the radio is moved into the series, since the port keeps no
    // pointer to it afterwards.
    for (const sim::Fault& fault : faults) radio->AddFault(fault);
    series = std::make_unique<sim::SetSeries>(std::move(radio),
                                              std::make_unique<VirtualScheduler>(clock));
  }
  // Declared before the series so that it is built first and destroyed last: the radio and both
  // schedulers are made with this clock.
  VirtualClock clock;
  std::unique_ptr<sim::SetSeries> series;
};

// One message of a run, with the name of the port that gave it, in the order the reports came in.
struct Said {
  std::string port;
  std::string text;
};

class FleetBench {
 public:
  // Row i gives serial 100000 + i and identity 20000 + i, so the first is "100001;20001". The
  // identities differ from one another, as a preparation without shared identities requires.
  explicit FleetBench(int sets) {
    scratch.CopyDataFile("PROGDEF.PX3");
    EepromImage templateImage{};
    EXPECT_TRUE(ReadConfigFile("PROGDEF.PX3", templateImage).ok());
    std::string table = "serie;sequence.identite.tons\n";
    for (int i = 1; i <= sets; ++i)
      table += std::to_string(100000 + i) + ";" + std::to_string(20000 + i) + "\n";
    const fleet::Preparation prepared = fleet::PrepareSets(templateImage, table);
    EXPECT_TRUE(prepared.ok());
    EXPECT_TRUE(fleet::WriteFleet("lot", prepared.sets, "PROGDEF.PX3", "", "plan.csv", table).ok());
    // The fleet is read back from the folder rather than kept from the preparation, so the runs
    // use what was really written.
    fleet = *fleet::ReadFleet("lot").fleet;
  }

  // Ports are numbered from 1: the first one added uses RADIO1.SIM and is called "sim:1" in Run.
  // Each is held by pointer so that its clock keeps its address when the vector grows.
  void AddPort(std::vector<sim::Fault> faults = {}) {
    ports_.push_back(std::make_unique<SimPort>(scratch.path(), static_cast<int>(ports_.size()) + 1,
                                               faults));
  }
  SimPort& port(std::size_t i) { return *ports_[i]; }

  // Works out the states from the journal file alone, with no help from the book, so that the
  // tests can compare the two.
  std::vector<fleet::SetStatus> Status() {
    journal::SqliteJournalStore store(journalFile(), journal::JournalAccess::kList);
    return fleet::FleetStatus(fleet, store.Find({}));
  }

  // Runs until every serial is programmed, or `stopWhen` says so.
  fleet::FleetRunResult Run(fleet::FleetQueue& book,
                            std::function<bool(const fleet::PortEvent&)> stopWhen = {},
                            decltype(fleet::FleetRunSetup::keepEarlierBackup) keepEarlier = {}) {
    // These entries only point at the series and clocks owned by ports_, which must stay in place
    // until RunFleet returns.
    std::vector<fleet::FleetPort> ports;
    for (std::size_t i = 0; i < ports_.size(); ++i)
      ports.push_back({.name = "sim:" + std::to_string(i + 1),
                       .device = ports_[i]->series.get(),
                       .clock = &ports_[i]->clock});
    // Set from the report callback and read through stopRequested, while each port works on its
    // own thread. It is new for each run, so a stopped bench can run again.
    std::atomic<bool> stop{false};
    // Each copy is given the same zero time, so the names differ only by their number. The lock
    // keeps two ports from settling on the same free number at once.
    std::mutex copies;
    const fleet::FleetRunSetup setup{
        .fleet = fleet,
        .queue = book,
        .keepBackup = [&](const EepromImage& image) -> set::CopyKept {
          std::lock_guard lock(copies);
          const auto kept = KeepReadCopy(scratch.path() / "lot" / "sauvegardes", image, std::tm{});
          // A copy that could not be kept is passed on as a problem with its reason, not as an
          // empty name.
          return kept ? set::CopyKept{.name = kept.path.string()} : set::CopyKept{.problem = kept.reason};
        },
        .keepEarlierBackup = keepEarlier ? keepEarlier
                                         : [](const std::string&, const std::string& name,
                                              const std::string&) { return name; },
        .journalFile = journalFile(),
        .journalProblem = [](const std::string& text) { ADD_FAILURE() << text; },
        .stopRequested = [&] { return stop.load(); },
        .report =
            [&](const fleet::PortEvent& event) {
              if (!event.said.empty()) said.push_back({ports[event.port].name, event.said});
              // The flag is only ever raised: once stopWhen has said yes, a later event for which
              // it says no does not take the stop back.
              if (stopWhen && stopWhen(event)) stop = true;
            }};
    return fleet::RunFleet(setup, ports);
  }

  fleet::LocalFleetQueue NewBook(const std::map<std::string, fleet::SetState>& earlier = {}) const {
    std::vector<std::string> serials;
    for (const fleet::FleetSet& set : fleet.sets) serials.push_back(set.serial);
    return fleet::LocalFleetQueue(serials, earlier);
  }

  // Returns the matching messages as "port text", for example "sim:1 lot terminé", so that one
  // comparison checks both the words and the port.
  std::vector<std::string> SaidContaining(const std::string& text) const {
    std::vector<std::string> lines;
    for (const Said& s : said)
      if (s.text.find(text) != std::string::npos) lines.push_back(s.port + " " + s.text);
    return lines;
  }

  // The journal lies in the same folder as the backups, under the prepared fleet.
  std::filesystem::path journalFile() const {
    return scratch.path() / "lot" / "sauvegardes" / journal::kJournalFileName;
  }

  // First member, hence destroyed last: the ports go before the folder that holds their files.
  ScratchDir scratch;
  fleet::Fleet fleet;
  std::vector<Said> said;

 private:
  std::vector<std::unique_ptr<SimPort>> ports_;
};

TEST(FleetProgram, SixSetsOnTwoPortsWithAFaultOnOne) {
  FleetBench bench(6);
  bench.AddPort();
  // The second record sent on port 2 is not answered: its first set fails
  // part way, before its identity.
  bench.AddPort({{.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kDataRecord,
                  .nth = 2}});
  fleet::LocalFleetQueue book = bench.NewBook();
  const fleet::FleetRunResult result = bench.Run(book);

  EXPECT_TRUE(book.AllProgrammed());
  const auto retried = bench.SaidContaining("à reprendre");
  ASSERT_EQ(retried.size(), 1u) << ::testing::PrintToString(bench.said.size());
  EXPECT_EQ(retried[0].rfind("sim:2 poste ", 0), 0u) << retried[0];
  EXPECT_NE(retried[0].find("sauvegarde "), std::string::npos);
  // Every serial labelled exactly once, the failed one among them.
  std::multiset<std::string> labelled;
  for (const std::string& line : bench.SaidContaining("étiquetez-le"))
    labelled.insert(line.substr(line.size() - 6));
  EXPECT_EQ(labelled.size(), 6u);
  for (const fleet::FleetSet& set : bench.fleet.sets) EXPECT_EQ(labelled.count(set.serial), 1u);
  // The state from the journal agrees.
  for (const fleet::SetStatus& status : bench.Status()) {
    EXPECT_EQ(status.state, fleet::SetState::kProgrammed) << status.serial;
    EXPECT_FALSE(status.when.empty());
  }
  for (const fleet::PortSummary& port : result.ports) EXPECT_TRUE(port.partlySerial.empty());
}

// The lot report's facts: each programming's record names the backup read
// from the set just before (and the set type it held), its lot and bench.
TEST(FleetProgram, EachProgrammingNamesItsBackupItsTypeItsLotAndItsBench) {
  FleetBench bench(2);
  bench.AddPort();
  fleet::LocalFleetQueue book = bench.NewBook();
  bench.Run(book);
  ASSERT_TRUE(book.AllProgrammed());
  journal::SqliteJournalStore store(bench.journalFile(), journal::JournalAccess::kList);
  const auto programmed = store.Find({.operation = journal::Operation::kProgram});
  ASSERT_EQ(programmed.size(), 2u);
  for (const journal::JournalRecord& r : programmed) {
    SCOPED_TRACE(r.serial);
    EXPECT_EQ(r.outcome, journal::Outcome::kSucceeded);
    EXPECT_EQ(r.lot, bench.fleet.Id());
    EXPECT_EQ(r.bench, HostName());
    ASSERT_FALSE(r.copy.empty());
    EXPECT_EQ(std::filesystem::path(r.copy).parent_path(),
              bench.scratch.path() / "lot" / "sauvegardes");
    EXPECT_TRUE(std::filesystem::is_regular_file(r.copy));
    EXPECT_FALSE(r.setType.empty());
  }
  EXPECT_NE(programmed[0].copy, programmed[1].copy);
}

// A set reconnected with one of the fleet's files: recognised, not
// programmed again; verified and labelled when this run did not know it
// as programmed yet.
TEST(FleetProgram, ASetHoldingAFleetFileIsRecognised) {
  struct Case {
    bool knownProgrammed;
    std::string said;
  };
  for (const Case& c : {Case{false, "sim:1 poste 100002 déjà programmé : étiquetez-le 100002"},
                        Case{true, "sim:1 poste 100002 déjà programmé"}}) {
    SCOPED_TRACE(c.said);
    FleetBench bench(2);
    WriteConfigFile(bench.scratch.path() / "RADIO1.SIM", bench.fleet.sets[1].image);
    bench.AddPort();
    std::map<std::string, fleet::SetState> earlier;
    if (c.knownProgrammed) earlier["100002"] = fleet::SetState::kProgrammed;
    fleet::LocalFleetQueue book = bench.NewBook(earlier);
    bench.Run(book);
    EXPECT_EQ(bench.SaidContaining("déjà programmé"), std::vector<std::string>{c.said});
    EXPECT_EQ(bench.SaidContaining("programmé et vérifié"),
              std::vector<std::string>{"sim:1 poste programmé et vérifié : étiquetez-le 100001"});
    EXPECT_TRUE(book.AllProgrammed());
    if (!c.knownProgrammed) {
      for (const fleet::SetStatus& status : bench.Status())
        EXPECT_EQ(status.state, fleet::SetState::kProgrammed) << status.serial;
    }
  }
}

TEST(FleetProgram, AStopMidFleetSaysWhichPortLeftASetPartlyProgrammed) {
  FleetBench bench(6);
  bench.AddPort();
  bench.AddPort();
  fleet::LocalFleetQueue book = bench.NewBook();
  int labelled = 0;
  // Stopped halfway through a programming on port 2, after two sets were done.
  const fleet::FleetRunResult result = bench.Run(book, [&](const fleet::PortEvent& event) {
    if (event.said.find("étiquetez-le") != std::string::npos) ++labelled;
    return labelled >= 2 && event.port == 1 && event.stage == fleet::PortStage::kProgramming &&
           event.percent >= 50;
  });
  ASSERT_EQ(result.ports.size(), 2u);
  EXPECT_FALSE(result.ports[1].partlySerial.empty());
  const fleet::QueueCounts counts = book.Counts();
  EXPECT_GE(counts.programmed, 2);
  EXPECT_GE(counts.retry, 1);
  EXPECT_EQ(counts.programmed + counts.retry + counts.remaining, 6);

  // The journal says the same, and a new run starts with the set to do again.
  const std::vector<fleet::SetStatus> statuses = bench.Status();
  fleet::QueueCounts fromJournal;
  for (const fleet::SetStatus& status : statuses) {
    if (status.state == fleet::SetState::kProgrammed) ++fromJournal.programmed;
    else if (status.state == fleet::SetState::kRetry) ++fromJournal.retry;
    else ++fromJournal.remaining;
  }
  EXPECT_EQ(fromJournal, counts);
  const std::string partly = result.ports[1].partlySerial;
  for (const fleet::SetStatus& status : statuses)
    if (status.serial == partly) {
      EXPECT_EQ(status.state, fleet::SetState::kRetry);
    }
  fleet::LocalFleetQueue again = bench.NewBook(fleet::StatesOf(statuses));
  const std::optional<std::string> first = again.Take();
  ASSERT_TRUE(first);
  EXPECT_EQ(again.StateOf(partly), partly == *first ? fleet::SetState::kInProgress
                                                    : fleet::SetState::kRetry);
}

// A queue on a server as a worker meets it: the server away, then no
// serial free (other benches hold the last ones), then a serial another
// bench gave up, with the backup it made.
class ServerLikeQueue : public fleet::FleetQueue {
 public:
  explicit ServerLikeQueue(fleet::LocalFleetQueue& book) : book_(book) {}
  fleet::Claim Take(const std::string& port) override {
    ++asked;
    if (asked == 1) return {.kind = fleet::Claim::Kind::kServerAway, .reason = "serveur injoignable"};
    if (asked == 2) return {.kind = fleet::Claim::Kind::kNoneNow};
    fleet::Claim claim = book_.Take(port);
    if (asked == 3) {
      claim.releasedFrom = "banc2 sim:4";
      claim.earlierBackupName = "20261226-080000.PX3";
      claim.earlierBackup = "the bytes banc2 read";
    }
    return claim;
  }
  void KeepBackup(const std::string& serial, const std::string& name,
                  const std::string& bytes) override {
    backups.push_back({serial, name, bytes});
  }
  void Programmed(const std::string& serial, const std::string& port) override {
    book_.Programmed(serial, port);
  }
  void Retry(const std::string& serial, const std::string& reason) override {
    book_.Retry(serial, reason);
  }
  fleet::SetState StateOf(const std::string& serial) override { return book_.StateOf(serial); }
  fleet::QueueCounts Counts() const override { return book_.Counts(); }
  bool AllProgrammed() const override { return book_.AllProgrammed(); }

  struct Backup {
    std::string serial, name, bytes;
  };
  int asked = 0;
  std::vector<Backup> backups;

 private:
  fleet::LocalFleetQueue& book_;
};

TEST(FleetProgram, AWorkerWaitsForAServerAndAFreeSerialAndKeepsTheBackupOfASerialTakenOver) {
  FleetBench bench(1);
  bench.AddPort();
  fleet::LocalFleetQueue book = bench.NewBook();
  ServerLikeQueue queue(book);
  std::vector<std::string> earlier;
  bench.Run(queue, {}, [&](const std::string& serial, const std::string&, const std::string& bytes) {
    earlier.push_back(serial + " " + bytes);
    return std::string("sauvegardes/reprise.PX3");
  });
  EXPECT_TRUE(book.AllProgrammed());
  EXPECT_EQ(queue.asked, 3);
  const std::vector<std::string> expected = {
      "sim:1 journal partagé injoignable : aucun numéro n'est pris jusqu'à son retour",
      "sim:1 aucun numéro libre : les derniers sont en cours sur d'autres ports",
      "sim:1 numéro 100001 repris de banc2 sim:4 ; sa sauvegarde : sauvegardes/reprise.PX3",
      "sim:1 poste programmé et vérifié : étiquetez-le 100001", "sim:1 lot terminé"};
  std::vector<std::string> said;
  for (const Said& s : bench.said) said.push_back(s.port + " " + s.text);
  EXPECT_EQ(said, expected);
  EXPECT_EQ(earlier, std::vector<std::string>{"100001 the bytes banc2 read"});
  // This bench's own backup of the set, for whoever takes the serial over.
  ASSERT_EQ(queue.backups.size(), 1u);
  EXPECT_EQ(queue.backups[0].serial, "100001");
  EXPECT_TRUE(queue.backups[0].name.ends_with(".PX3")) << queue.backups[0].name;
  EepromImage read{};
  EXPECT_TRUE(ParseConfigText(queue.backups[0].bytes, read).ok());
  EXPECT_FALSE(ProgrammedBytesMatch(read, bench.fleet.sets[0].image));  // a factory-fresh set
}

}  // namespace
}  // namespace px3::testing
