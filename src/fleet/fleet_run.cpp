/*
 * Runs one worker thread a port, which handles the sets plugged into it one after the other until
 * the fleet is done, a stop is asked or the port can do no more. A set is read and backed up
 * first, then recognised as already programmed or given a serial from the queue, programmed,
 * verified and waited for until it leaves. OneSet makes one such pass and returns empty to go on,
 * or the reason to end. The workers share the setup, the queue and the mutex around reports; the
 * journal, recorder and conversation belong to one worker. RunFleet returns after joining them
 * all.
 */
#include "fleet/fleet_run.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "fleet/queue_schema.h"
#include "image/config_file.h"
#include "journal/conversation_journal.h"
#include "journal/journal.h"
#include "link/programmed_bytes.h"
#include "set/conversation.h"

namespace px3::fleet {
namespace {

// A write that was not confirmed counts as partial too, since the set cannot be relied on to hold
// its file.
bool LeftPartly(set::SetHolds holds) {
  return holds == set::SetHolds::kPartlyProgrammed ||
         holds == set::SetHolds::kProgrammedNotConfirmed;
}

// Empty means the exchange was carried through, and callers test just that. For a verification it
// does not mean that the contents agree: `matches` has to be checked as well.
std::string WhyNot(const set::Outcome& outcome) {
  switch (outcome.result) {
    case set::Result::kDone:
      return {};
    case set::Result::kTimedOut:
      return "le poste n'a pas répondu";
    case set::Result::kStopped:
      return "abandon";
    case set::Result::kFailed:
      break;
  }
  std::string text(set::FailureText(outcome.failure));
  if (!outcome.detail.empty()) text += " : " + outcome.detail;
  return text;
}

// One port's worker.
class PortWorker {
 public:
  PortWorker(const FleetRunSetup& setup, FleetPort& port, std::size_t index,
             std::mutex& reportMutex)
      : setup_(setup), port_(port), index_(index), reportMutex_(reportMutex) {}

  PortSummary Run() {
    PortSummary summary{.name = port_.name};
    // A port that did not open still reports its end and returns normally, so RunFleet counts it
    // as ended and the other ports go on.
    if (port_.device == nullptr) {
      Say(PortStage::kEnded, port_.problem.empty() ? "port inutilisable" : port_.problem);
      return summary;
    }
    // The journal, recorder and conversation are declared in the order they refer to one another,
    // so they are destroyed in the reverse order.
    journal::JournalSource source = journal::RunSource(port_.name, setup_.bench);
    source.lot = setup_.fleet.Id();
    journal::Journal journal(
        {.file = setup_.journalFile,
         .report = [this](const journal::JournalProblem& p) { setup_.journalProblem(p.Text()); },
         .server = setup_.journalServer,
         .serverSteps = QueueSchemaSteps()},
        std::move(source));
    journal::ConversationJournal recorder(journal);
    set::Conversation conversation(set::ConversationSetup{
        .device = *port_.device,
        .clock = *port_.clock,
        .deviceName = port_.name,
        .stopRequested = [this] { return Stopping(); },
        .stopEndsFinalWaits = true,
        .silenceLimit = setup_.silenceLimit,
        .observer = &recorder});
    // These point to locals of Run, so OneSet and what it calls may run only from the loop below.
    recorder_ = &recorder;
    conversation_ = &conversation;
    std::string ended;
    while (ended.empty()) ended = OneSet(summary);
    // kStopped stands for two endings, told apart here; when the fleet is done and a stop was
    // asked too, the stop is what is said.
    if (ended == kStopped) ended = setup_.stopRequested() ? "arrêté" : "lot terminé";
    Say(PortStage::kEnded, ended);
    return summary;
  }

 private:
  // What OneSet returns when the worker ends for a stop or the fleet's end.
  static inline const std::string kStopped = "\x01";

  bool Stopping() const { return setup_.stopRequested() || setup_.queue.AllProgrammed(); }

  // Workers reach the report callback through here, one at a time. The mutex is not recursive, so
  // the callback must not lead back into Report.
  void Report(PortEvent event) {
    event.port = index_;
    std::lock_guard lock(reportMutex_);
    setup_.report(event);
  }
  void Say(PortStage stage, std::string said, std::string serial = {}) {
    Report({.stage = stage, .serial = std::move(serial), .said = std::move(said)});
  }
  // Reports a percentage when it changes: calls at 41, 41 and 42 give two events. Starting from -1
  // lets 0 through, and a new call to Progress starts afresh.
  set::ProgressReport Progress(PortStage stage, const std::string& serial) {
    return [this, stage, serial, last = -1](const set::Progress& progress) mutable {
      const int percent = progress.percent();
      if (percent == last) return;
      last = percent;
      Report({.stage = stage, .serial = serial, .percent = percent});
    };
  }

  // Why the worker ends after a failure: the device gone, or nothing.
  std::string Gone() const { return port_.present() ? std::string{} : "port disparu"; }

  // Handles one set from its arrival to its departure; returns why the
  // worker ends, or empty to go on with the next set.
  std::string OneSet(PortSummary& summary) {
    if (Stopping()) return kStopped;
    Say(PortStage::kWaiting, {});
    if (!conversation_->Connect().done()) return kStopped;
    // The recorder serves one set after another: without this, the read below would go under the
    // preceding set's serial.
    recorder_->SetSerial({});
    // The read and its copy come before any claim, so a set that cannot be read or backed up takes
    // no serial from the queue.
    const set::Outcome read = conversation_->Read(
        {.progress = Progress(PortStage::kReading, {}), .keepCopy = setup_.keepBackup});
    if (read.result == set::Result::kStopped) return kStopped;
    // A good read whose copy could not be kept is refused too: programming would overwrite
    // contents that exist nowhere else.
    if (!read.done() || !read.copyProblem.empty()) {
      const std::string why =
          read.done() ? "sauvegarde impossible : " + read.copyProblem : WhyNot(read);
      Say(PortStage::kReading, "lecture du poste impossible (" + why + ") ; poste non programmé");
      if (std::string gone = Gone(); !gone.empty()) return gone;
      return AwaitLeaving();
    }
    // Compared before a serial is taken: a finished set plugged in again must not use up a second
    // one.
    for (const FleetSet& set : setup_.fleet.sets)
      if (ProgrammedBytesMatch(*read.read, set.image)) return AlreadyProgrammed(set);
    const std::optional<Claim> claim = TakeSerial();
    if (!claim || claim->kind == Claim::Kind::kAllDone) return kStopped;
    // TakeSerial keeps waiting on kNoneNow and kServerAway, so what remains here is kNoneLeft.
    if (claim->kind != Claim::Kind::kGiven) {
      Say(PortStage::kLeaving, "plus aucun poste à donner à ce port : mettez ce poste de côté");
      return "plus rien à programmer";
    }
    const FleetSet* set = setup_.fleet.Find(claim->serial);
    if (set == nullptr) {
      // A queue on a server that lists a serial this folder does not hold.
      setup_.queue.Retry(claim->serial, "numéro inconnu de ce dossier");
      Say(PortStage::kLeaving, "numéro " + claim->serial + " inconnu du dossier de ce banc");
      // A serial given back is offered before any other, so going on could bring this same one
      // again; the port ends instead.
      return "lot différent sur le serveur";
    }
    if (!claim->releasedFrom.empty()) TakenOver(*claim);
    // Handed over before the first write, so that a bench taking this serial over can have the
    // backup even if this one stops during programming. The file name goes without its folder,
    // which belongs to this bench.
    setup_.queue.KeepBackup(set->serial, std::filesystem::path(read.copy).filename().string(),
                            FormatConfigText(*read.read));
    recorder_->SetBackup(read.copy, journal::SetTypeName(*read.read));
    return Program(*set, read.copy, summary);
  }

  // The next serial; while none is free now (other benches hold them, or
  // the server is away), asks again until one is, the fleet is done or a
  // stop is asked (nothing then).
  std::optional<Claim> TakeSerial() {
    // The last message said: a wait of many rounds is told once, and again if its cause changes,
    // as from no free serial to no server.
    std::string told;
    while (true) {
      Claim claim = setup_.queue.Take(port_.name);
      std::string said;
      if (claim.kind == Claim::Kind::kNoneNow)
        said = "aucun numéro libre : les derniers sont en cours sur d'autres ports";
      else if (claim.kind == Claim::Kind::kServerAway)
        said = "journal partagé injoignable : aucun numéro n'est pris jusqu'à son retour";
      else
        return claim;
      if (said != told) Say(PortStage::kAwaitingSerial, said);
      told = said;
      // Stopping is asked again after the pause, so a stop that comes as it runs out does not lead
      // to another claim.
      if (port_.clock->WaitFor(kClaimPauseMs, [this] { return Stopping(); }) || Stopping())
        return std::nullopt;
    }
  }

  // A serial another bench gave up: says where it was and keeps that
  // bench's backup here.
  void TakenOver(const Claim& claim) {
    std::string said = "numéro " + claim.serial + " repris de " + claim.releasedFrom;
    if (!claim.earlierBackup.empty())
      said += " ; sa sauvegarde : " +
              setup_.keepEarlierBackup(claim.serial, claim.earlierBackupName, claim.earlierBackup);
    Say(PortStage::kAwaitingSerial, said, claim.serial);
  }

  std::string AlreadyProgrammed(const FleetSet& set) {
    std::string said = "poste " + set.serial + " déjà programmé";
    // This set took no claim, so the queue may still count its serial as undone. A verification
    // that ends and matches is what marks it programmed and asks for the label.
    if (setup_.queue.StateOf(set.serial) != SetState::kProgrammed) {
      // The journal does not know it yet: the read it was recognised by
      // becomes its verification there.
      recorder_->SetSerial(set.serial);
      const set::Outcome verified = conversation_->Verify(
          set.image, {.file = setup_.fleet.PathOf(set).string(),
                      .progress = Progress(PortStage::kVerifying, set.serial)});
      if (verified.result == set::Result::kStopped) return kStopped;
      if (verified.done() && verified.matches) {
        setup_.queue.Programmed(set.serial, port_.name);
        said += " : étiquetez-le " + set.serial;
      }
    }
    Say(PortStage::kLeaving, said, set.serial);
    return AwaitLeaving();
  }

  // Expects a serial claimed by this port, and settles it on every path with either Programmed or
  // Retry; otherwise it would stay in progress in the queue. `why` holds the first reason met and
  // stays empty on success.
  std::string Program(const FleetSet& set, const std::string& backup, PortSummary& summary) {
    recorder_->SetSerial(set.serial);
    const std::string file = setup_.fleet.PathOf(set).string();
    const set::Outcome programmed = conversation_->Program(
        set.image, {.file = file, .progress = Progress(PortStage::kProgramming, set.serial)});
    std::string why = WhyNot(programmed);
    set::Outcome verified;
    if (why.empty()) {
      verified = conversation_->Verify(
          set.image, {.file = file, .progress = Progress(PortStage::kVerifying, set.serial)});
      why = WhyNot(verified);
      if (why.empty() && !verified.matches) why = "le poste ne correspond pas au fichier";
    }
    if (why.empty()) {
      setup_.queue.Programmed(set.serial, port_.name);
      Say(PortStage::kLeaving, "poste programmé et vérifié : étiquetez-le " + set.serial,
          set.serial);
      return AwaitLeaving();
    }
    setup_.queue.Retry(set.serial, why);
    const bool stopped = programmed.result == set::Result::kStopped ||
                         verified.result == set::Result::kStopped;
    // Counts a stop during programming, not one during verification, when the writing had already
    // ended. With kPartlyProgrammed the serial goes into the summary, so that the technician can
    // be told at the end of the run.
    const bool partly = stopped && programmed.result == set::Result::kStopped &&
                        LeftPartly(programmed.holds);
    if (partly) summary.partlySerial = set.serial;
    Report({.stage = PortStage::kLeaving,
            .serial = set.serial,
            .said = "poste " + set.serial + " à reprendre (" + why + ") ; sauvegarde " + backup,
            .partlyProgrammed = partly});
    if (stopped) return kStopped;
    if (std::string gone = Gone(); !gone.empty()) return gone;
    return AwaitLeaving();
  }

  // Until the set stops answering: then the next one can come.
  std::string AwaitLeaving() {
    Say(PortStage::kLeaving, {});
    // A timed-out probe means the set has left; another answer means something is still connected,
    // so it pauses and probes again. Without this wait, the set just handled would be read again
    // as if it were the next one.
    while (!Stopping()) {
      const set::Outcome probe = conversation_->Connect(kLeaveProbeMs);
      if (probe.result == set::Result::kStopped) break;
      if (probe.result == set::Result::kTimedOut) return Gone();
      port_.clock->WaitFor(kLeavePauseMs, [this] { return Stopping(); });
    }
    return kStopped;
  }

  const FleetRunSetup& setup_;
  FleetPort& port_;
  std::size_t index_;
  std::mutex& reportMutex_;
  journal::ConversationJournal* recorder_ = nullptr;
  set::Conversation* conversation_ = nullptr;
};

}  // namespace

FleetRunResult RunFleet(const FleetRunSetup& setup, std::vector<FleetPort>& ports) {
  FleetRunResult result;
  // Sized before any thread starts: each worker writes its own element, so no lock is needed and
  // nothing moves.
  result.ports.resize(ports.size());
  std::mutex reportMutex;
  // Starts at the full count; counted up by the workers instead, it could read 0 before they had
  // begun.
  std::atomic<std::size_t> running{ports.size()};
  std::vector<std::thread> workers;
  workers.reserve(ports.size());
  for (std::size_t i = 0; i < ports.size(); ++i)
    workers.emplace_back([&, i] {
      result.ports[i] = PortWorker(setup, ports[i], i, reportMutex).Run();
      // The count drops before portEnded wakes the waiter; the other way round, it could look too
      // early, still see 1 and sleep on.
      --running;
      setup.portEnded();
    });
  // May return before the workers have ended, as on a stop. The joins below still wait for them,
  // since they use this function's locals by reference.
  if (setup.await) setup.await([&] { return running.load() == 0; });
  for (std::thread& worker : workers) worker.join();
  return result;
}

}  // namespace px3::fleet
