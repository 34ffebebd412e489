/*
 * Writes a BoardState out as text in two forms: JSON documents for the lots and benches, and
 * metrics in the Prometheus text format. The JSON is built by joining strings: Field pairs a key
 * with a value that is already JSON, the object functions join fields, Array joins objects, and
 * each document starts with the same Header. Metrics goes through the same state family by family,
 * with Help announcing a family and Sample writing one line of it. Expected ends are reckoned from
 * `state.now`, the time the document itself reports, so the two agree.
 */
#include "board/board_api.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "board/board_text.h"
#include "fleet/fleet_view.h"
#include "fleet/live_state.h"

namespace px3::board {
namespace {

// `value` goes in as it stands, so it must already be valid JSON: text has to pass through Json
// first, while numbers, true, false and null go in bare. The key is not escaped either.
std::string Field(std::string_view key, const std::string& value) {
  return "\"" + std::string(key) + "\":" + value;
}

std::string Number(long long value) { return std::to_string(value); }

// Four decimals, so two sets out of three give 0.6667. The "null" is meant for JSON only; Metrics
// checks that there is a value before calling.
std::string Ratio(std::optional<double> value) {
  if (!value) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", *value);
  return text;
}

template <typename Items, typename Object>
std::string Array(const Items& items, Object object) {
  std::string text = "[";
  for (const auto& item : items) {
    // The text starts as "[" alone, so a length above 1 means an item has already been written and
    // a comma is due.
    if (text.size() > 1) text += ",";
    text += object(item);
  }
  return text + "]";
}

// The journal's state, in every document.
std::string Header(const BoardState& state) {
  // Gives bare fields without the enclosing braces, so that a caller can put its own fields after
  // them in the same object.
  return Field("maintenant", JsonTime(state.now)) + "," +
         Field("journal", "{" + Field("joignable", state.reachable ? "true" : "false") + "," +
                              Field("probleme", Json(state.problem)) + "}") +
         "," + Field("remarques", Array(state.notes, [](const std::string& note) {
                       return Json(note);
                     }));
}

std::string LotObject(const LotView& lot, Seconds now) {
  // Empty when no end can be predicted; the field is then written as null rather than left out, so
  // the object keeps the same keys.
  const std::optional<Seconds> end = ExpectedEnd(lot, now);
  return "{" + Field("id", Json(lot.id)) + "," + Field("nom", Json(lot.name)) + "," +
         Field("postes", Number(lot.sets)) + "," + Field("programmes", Number(lot.programmed)) +
         "," + Field("a_reprendre", Number(lot.retry)) + "," +
         Field("restants", Number(lot.remaining)) + "," +
         Field("en_cours", Number(lot.inProgress)) + "," +
         Field("avancement", Number(lot.PercentDone())) + "," +
         Field("essayes", Number(lot.tried)) + "," +
         Field("premier_passage", Number(lot.firstPass)) + "," +
         Field("rendement_premier_passage", Ratio(lot.FirstPassYield())) + "," +
         Field("debut", JsonTime(lot.first)) + "," + Field("derniere_fin", JsonTime(lot.last)) +
         "," + Field("fin_prevue", end ? JsonTime(*end) : "null") + "}";
}

std::string RunObject(const RunView& run) {
  std::string ports;
  // A negative percent stands for no percentage and becomes null, which keeps it distinct from a
  // real 0.
  for (const PortLive& port : run.ports) {
    if (!ports.empty()) ports += ",";
    ports += "{" + Field("port", Json(port.name)) + "," +
             Field("etape", Json(fleet::StageText(port.stage))) + "," +
             Field("code_etape", Json(fleet::StageCode(port.stage))) + "," +
             Field("serie", Json(port.serial)) + "," +
             Field("pourcentage", port.percent >= 0 ? Number(port.percent) : "null") + "," +
             Field("dernier", Json(port.last)) + "," +
             Field("mis_a_jour", JsonTime(port.updated)) + "}";
  }
  return "{" + Field("banc", Json(run.bench)) + "," + Field("lot", Json(run.lot)) + "," +
         Field("nom_lot", Json(run.lotName)) + "," + Field("debut", JsonTime(run.started)) + "," +
         Field("battement", JsonTime(run.heartbeat)) + "," + Field("fin", JsonTime(run.ended)) +
         "," + Field("sans_nouvelles", run.silent ? "true" : "false") + "," +
         Field("ports", "[" + ports + "]") + "}";
}

std::string FailureObject(const FailureView& failure) {
  return "{" + Field("quand", JsonTime(failure.when)) + "," + Field("lot", Json(failure.lot)) +
         "," + Field("serie", Json(failure.serial)) + "," + Field("banc", Json(failure.bench)) +
         "," + Field("port", Json(failure.port)) + "," +
         Field("operation", Json(failure.operation)) + "," +
         Field("raison", Json(failure.reason)) + "}";
}

}  // namespace

std::string LotsJson(const BoardState& state) {
  return "{" + Header(state) + "," +
         Field("lots",
               Array(state.lots, [&](const LotView& lot) { return LotObject(lot, state.now); })) +
         "}\n";
}

// An id that FindLot does not know gives no document at all, which the caller can tell from a lot
// that merely has no runs or failures.
std::optional<std::string> LotJson(const BoardState& state, const std::string& id) {
  const LotView* lot = state.FindLot(id);
  if (lot == nullptr) return std::nullopt;
  // Runs and failures are filtered by lot id into copies that keep the state's order, because
  // Array writes whatever it is handed in full.
  std::vector<RunView> runs;
  for (const RunView& run : state.runs)
    if (run.lot == id) runs.push_back(run);
  std::vector<FailureView> failures;
  for (const FailureView& failure : state.failures)
    if (failure.lot == id) failures.push_back(failure);
  return "{" + Header(state) + "," + Field("lot", LotObject(*lot, state.now)) + "," +
         Field("bancs", Array(runs, RunObject)) + "," +
         Field("derniers_echecs", Array(failures, FailureObject)) + "}\n";
}

std::string BenchesJson(const BoardState& state) {
  // Ended runs are listed here as well, with their end in "fin"; the bench and port metrics leave
  // them out.
  return "{" + Header(state) + "," + Field("bancs", Array(state.runs, RunObject)) + "}\n";
}

namespace {

// The name is a view, which suits the literals passed below; the value is an owned string because
// some are built on the spot, such as the stage code.
struct Label {
  std::string_view name;
  std::string value;
};

// Writes one line, such as px3_lot_sets{lot="L1",name="Nord",state="retry"} 3. Without labels the
// braces are left out. Label values pass through MetricLabel; the metric and label names are
// written as given.
std::string Sample(std::string_view metric, std::initializer_list<Label> labels,
                   const std::string& value) {
  std::string line(metric);
  if (labels.size() > 0) {
    line += "{";
    bool first = true;
    for (const Label& label : labels) {
      if (!first) line += ",";
      first = false;
      line += std::string(label.name) + "=\"" + MetricLabel(label.value) + "\"";
    }
    line += "}";
  }
  return line + " " + value + "\n";
}

// The two lines that open a family. They are written once, ahead of its samples, and also when no
// sample follows.
std::string Help(std::string_view metric, std::string_view type, std::string_view help) {
  return "# HELP " + std::string(metric) + " " + std::string(help) + "\n# TYPE " +
         std::string(metric) + " " + std::string(type) + "\n";
}

}  // namespace

std::string Metrics(const BoardState& state) {
  std::string text;
  text += Help("px3_journal_up", "gauge",
               "1 when the board reads the shared journal, 0 while its server is away.");
  text += Sample("px3_journal_up", {}, state.reachable ? "1" : "0");
  text += Help("px3_lot_sets", "gauge", "Sets of each lot, by state.");
  for (const LotView& lot : state.lots) {
    // Each state becomes a series of its own under one metric name, told apart by the `state`
    // label: a lot gives four lines.
    const std::pair<std::string_view, int> states[] = {{"programmed", lot.programmed},
                                                       {"retry", lot.retry},
                                                       {"remaining", lot.remaining},
                                                       {"in_progress", lot.inProgress}};
    for (const auto& [name, count] : states)
      text += Sample("px3_lot_sets",
                     {{"lot", lot.id}, {"name", lot.name}, {"state", std::string(name)}},
                     Number(count));
  }
  text += Help("px3_lot_first_pass_ratio", "gauge",
               "Sets programmed and verified at their first try, out of those tried.");
  // A lot without a yield gets no sample, since Ratio would write "null", which is not a number
  // the format accepts.
  for (const LotView& lot : state.lots)
    if (lot.FirstPassYield())
      text += Sample("px3_lot_first_pass_ratio", {{"lot", lot.id}, {"name", lot.name}},
                     Ratio(lot.FirstPassYield()));
  text += Help("px3_sets_programmed_total", "counter",
               "Sets programmed and verified, by lot, bench and port.");
  for (const Count& count : state.programmed)
    text += Sample("px3_sets_programmed_total",
                   {{"lot", count.lot}, {"bench", count.bench}, {"port", count.port}},
                   Number(count.count));
  text += Help("px3_failures_total", "counter",
               "Programmings and verifications that failed, by lot, bench, port and reason.");
  for (const Count& count : state.failed)
    text += Sample("px3_failures_total",
                   {{"lot", count.lot},
                    {"bench", count.bench},
                    {"port", count.port},
                    {"reason", count.reason}},
                   Number(count.count));
  // Two runs under one bench's name give one series: the first.
  std::string silent;
  std::string ports;
  // Shared by both families; the metric's name is part of each key, so a sample of one cannot hide
  // a sample of the other.
  std::set<std::string> seen;
  const auto once = [&](std::string& family, const std::string& sample) {
    // The key is the sample up to its last space, that is the name and labels without the value.
    // Searching from the end matters because a label may contain spaces. Two samples that differ
    // only in value thus count as one series, which the format allows only once. px3_port_percent
    // carries no lot label, so runs of different lots under one bench name collide there when port
    // and stage agree, and the run listed first in the state is kept.
    if (seen.insert(sample.substr(0, sample.rfind(' '))).second) family += sample;
  };
  for (const RunView& run : state.runs) {
    // An end time above 0 marks a finished run; its series stop being written instead of staying
    // at their last value.
    if (run.ended > 0) continue;
    once(silent, Sample("px3_bench_silent", {{"bench", run.bench}, {"lot", run.lot}},
                        run.silent ? "1" : "0"));
    for (const PortLive& port : run.ports)
      if (port.percent >= 0)
        once(ports, Sample("px3_port_percent",
                           {{"bench", run.bench},
                            {"port", port.name},
                            {"stage", std::string(fleet::StageCode(port.stage))}},
                           Number(port.percent)));
  }
  // The format wants the lines of one family together, while the loop above meets both families
  // run by run. That is why each was gathered in its own string and is written only now, after its
  // Help lines.
  text += Help("px3_bench_silent", "gauge",
               "1 for a run of fleet program whose heartbeat stopped, 0 while it is heard.");
  text += silent;
  text += Help("px3_port_percent", "gauge", "The percent of the stage each port is at.");
  return text + ports;
}

}  // namespace px3::board
