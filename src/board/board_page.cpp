/*
 * Renders a BoardState as French HTML by joining strings. BoardBody goes through the state in page
 * order, notices, lots, runs, then failures, and gives each element to a small helper that returns
 * its piece of markup. BoardPage and NoticePage put their content in the same Frame. The class
 * names written here are those BoardStyle selects on, and the ids tableau and liaison are those
 * BoardScript looks up, so a rename has to be made on both sides. Times are worded against the
 * state's own now, not against a clock read here.
 */
#include "board/board_page.h"

#include "board/board_text.h"
#include "fleet/fleet_view.h"
#include "fleet/live_state.h"

namespace px3::board {
namespace {

// The value goes in as it is, because a caller may pass markup: LotCard gives "3 <small>(2 en
// cours)</small>". Text from the database would have to go through Html first. An empty kind
// writes no class attribute at all.
std::string Figure(std::string_view label, const std::string& value, std::string_view kind = "") {
  std::string html = "<div";
  if (!kind.empty()) html += " class=\"" + std::string(kind) + "\"";
  return html + "><dt>" + std::string(label) + "</dt><dd>" + value + "</dd></div>";
}

// Escaped where it is shown.
std::string LotName(const std::string& name, const std::string& id) {
  // A lot without a name still gets a text to show and to click, its short id.
  return name.empty() ? ShortId(id) : name;
}

// The percentage decides three things together: the class fini, which turns the bar green, the
// bar's value, and whether the last figure is an end reached or an end expected. It is taken once,
// so they cannot disagree within a card.
std::string LotCard(const LotView& lot, Seconds now) {
  // Escaped once for the attributes and both links. ShortId works on the raw id and is escaped
  // after the cut, since cutting escaped text could split an entity such as &amp; in two.
  const std::string id = Html(lot.id);
  const int percent = lot.PercentDone();
  std::string html = "<article class=\"lot" + std::string(percent == 100 ? " fini" : "") +
                     "\" data-lot=\"" + id + "\">";
  html += "<header><h3><a href=\"/lots/" + id + "\">" + Html(LotName(lot.name, lot.id)) +
          "</a></h3><span class=\"id\" title=\"" + id + "\">" + Html(ShortId(lot.id)) +
          "</span></header>";
  html += "<div class=\"avance\"><progress max=\"100\" value=\"" + std::to_string(percent) +
          "\"></progress><span class=\"pourcent\" data-avancement>" + std::to_string(percent) +
          "\u00a0%</span></div>";
  html += "<dl class=\"chiffres\">";
  html += Figure("programmés", std::to_string(lot.programmed) + " / " + std::to_string(lot.sets),
                 "programmes");
  // The class is given only above zero: the style sheet colours this figure orange, and a lot with
  // nothing to take up again should not draw the eye.
  html += Figure("à reprendre", std::to_string(lot.retry), lot.retry > 0 ? "reprendre" : "");
  // The sets in progress are part of the remaining ones, not added to them: 3 remaining with 2 in
  // progress means one set that no bench has taken. The parenthesis goes away at zero.
  html += Figure("restants",
                 std::to_string(lot.remaining) +
                     (lot.inProgress > 0
                          ? " <small>(" + std::to_string(lot.inProgress) + " en cours)</small>"
                          : std::string()),
                 "restants");
  html += Figure("1er passage", PercentText(lot.FirstPassYield()), "rendement");
  html += Figure("début", ClockText(lot.first, now));
  // There may be no estimate to give; the figure then shows a dash, so the grid keeps its six
  // cells.
  const std::optional<Seconds> end = ExpectedEnd(lot, now);
  if (percent == 100)
    html += Figure("fini", ClockText(lot.last, now));
  else
    html += Figure("fin prévue", end ? ClockText(*end, now) : "—");
  html += "</dl><p class=\"liens\"><a class=\"rapport\" href=\"/lots/" + id +
          "\">rapport du lot</a></p></article>";
  return html;
}

// The order of the tests is the rule: an end recorded wins over silence, and silence over running.
// An ended of 0 means the run has not ended, as EpochOf gives for a null. A silent run is dated by
// its last heartbeat, the last moment it was known to work, and not by its start.
std::string RunStatus(const RunView& run, Seconds now) {
  if (run.ended > 0) return "terminé à " + ClockText(run.ended, now);
  if (run.silent) return "sans nouvelles depuis " + ClockText(run.heartbeat, now);
  return "en marche depuis " + ClockText(run.started, now);
}

// Gives one table row, or two when the port has said something: the second spans the four columns
// that RunCard's heading declares, so a column added there changes the colspan here. Both rows
// carry the same data-port. The stage's code becomes part of a class, etape-programming for
// instance, which picks its colour in the style sheet; a code without a rule there keeps the plain
// etape look.
std::string PortRows(const PortLive& port) {
  const std::string name = Html(port.name);
  std::string html = "<tr class=\"port\" data-port=\"" + name + "\"><td class=\"nom\">" + name +
                     "</td><td class=\"serie\">" + Html(port.serial) +
                     "</td><td class=\"etape etape-" +
                     std::string(fleet::StageCode(port.stage)) + "\">" +
                     std::string(fleet::StageText(port.stage)) + "</td><td class=\"pct\">";
  // A negative percentage means that there is none, and the cell stays empty. Zero is a real value
  // and shows an empty bar with its figure.
  if (port.percent >= 0)
    html += "<progress max=\"100\" value=\"" + std::to_string(port.percent) + "\"></progress> " +
            std::to_string(port.percent) + "\u00a0%";
  html += "</td></tr>";
  if (!port.last.empty())
    html += "<tr class=\"dit\" data-port=\"" + name + "\"><td colspan=\"4\">" + Html(port.last) +
            "</td></tr>";
  return html;
}

std::string RunCard(const RunView& run, Seconds now) {
  // Tested in the same order as RunStatus, so that the card's colour and its sentence tell the
  // same thing. Each word starts with a space because it is appended to the class banc.
  const std::string kind = run.ended > 0 ? " termine" : run.silent ? " silencieux" : "";
  std::string html = "<article class=\"banc" + kind + "\" data-banc=\"" + Html(run.bench) +
                     "\"><header><h3>" + Html(run.bench) + "</h3><span class=\"statut\">" +
                     RunStatus(run, now) + "</span></header>";
  html += "<p class=\"lot-du-banc\">lot <b>" + Html(LotName(run.lotName, run.lot)) + "</b></p>";
  html +=
      "<table class=\"ports\"><thead><tr><th>port</th><th>poste</th><th>étape</th><th>%</th>"
      "</tr></thead><tbody>";
  // A run that has published no port yet keeps its table, with the heading alone.
  for (const PortLive& port : run.ports) html += PortRows(port);
  return html + "</tbody></table></article>";
}

// The operation is escaped like the rest although it is usually one of our own words:
// OperationWord hands back an unknown code as the database holds it.
std::string FailureItem(const FailureView& failure, Seconds now) {
  return "<li><time>" + ClockText(failure.when, now) + "</time> <b class=\"serie\">" +
         Html(failure.serial) + "</b> <span class=\"ou\">" + Html(failure.bench) + " " +
         Html(failure.port) + "</span> <span class=\"lot-nom\">lot " +
         Html(LotName(failure.lotName, failure.lot)) + "</span> <span class=\"raison\">" +
         Html(failure.operation) + " : " + Html(failure.reason) + "</span></li>";
}

}  // namespace

// BoardPage and BoardFeed::Publish both call this, so a page just loaded and one updated live hold
// the same markup. It depends on nothing but the state given.
std::string BoardBody(const BoardState& state) {
  std::string html;
  // The lists below are still rendered when the server is away: BoardFeed hands on the last state
  // read, whose now says how old they are. With now at 0 there was no such read, and no date is
  // given.
  if (!state.reachable)
    html += "<p class=\"alerte\" role=\"alert\">journal partagé injoignable" +
            (state.problem.empty() ? std::string() : " : " + Html(state.problem)) +
            " ; le tableau reprend seul à son retour" +
            (state.now > 0 ? " (ce qui suit date de " + ClockText(state.now, state.now) + ")"
                           : std::string()) +
            "</p>";
  for (const std::string& note : state.notes)
    html += "<p class=\"note\" role=\"alert\">" + Html(note) + "</p>";
  html += "<section class=\"lots\"><h2>Lots</h2>";
  if (state.lots.empty()) html += "<p class=\"vide\">aucun lot</p>";
  for (const LotView& lot : state.lots) html += LotCard(lot, state.now);
  html += "</section><section class=\"bancs\"><h2>Bancs</h2>";
  // Two kinds of empty are told apart: a source that publishes no port state at all, and a shared
  // journal where no run is to be shown.
  if (!state.live)
    html += "<p class=\"vide\">sans journal partagé, l'état des ports n'est pas publié</p>";
  else if (state.runs.empty())
    html += "<p class=\"vide\">aucun banc au travail</p>";
  for (const RunView& run : state.runs) html += RunCard(run, state.now);
  html += "</section><section class=\"echecs\"><h2>Derniers échecs</h2>";
  if (state.failures.empty()) {
    html += "<p class=\"vide\">aucun échec</p>";
  } else {
    html += "<ul>";
    for (const FailureView& failure : state.failures) html += FailureItem(failure, state.now);
    html += "</ul>";
  }
  // This is the time of the read that gave the state, not of the page's loading. While the server
  // is away it therefore stands still.
  html += "</section><p class=\"maj\">mis à jour à <time>" + ClockText(state.now, state.now) +
          "</time></p>";
  return html;
}

namespace {

// The title and the main part go in unescaped: BoardPage passes its own constant and BoardBody's
// markup, and NoticePage escapes its texts first. The script is deferred, so the elements it looks
// up exist when it runs. The word instantané stays in the header until the script replaces it, and
// so for good in a browser without scripts.
std::string Frame(std::string_view title, const std::string& main) {
  return "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" +
         std::string(title) +
         "</title><link rel=\"stylesheet\" href=\"/tableau.css\">"
         "<script src=\"/tableau.js\" defer></script></head><body>"
         "<header class=\"titre\"><h1><a href=\"/\">Atelier</a></h1>"
         "<p id=\"liaison\" class=\"liaison\">instantané</p></header>" +
         main + "<footer>px3 · tableau de l'atelier, en lecture seule</footer></body></html>\n";
}

}  // namespace

// The id tableau marks the element whose content the script replaces, and the style sheet's wide
// layouts apply to it alone.
std::string BoardPage(const BoardState& state) {
  return Frame("Atelier — px3", "<main id=\"tableau\">" + BoardBody(state) + "</main>");
}

// Its main element has no id tableau, so the script returns at once and opens no stream: a notice
// is never overwritten by the board.
std::string NoticePage(std::string_view title, std::string_view line) {
  return Frame(Html(title), "<main class=\"avis\"><h2>" + Html(title) + "</h2><p>" + Html(line) +
                                "</p></main>");
}

// The view points at a string literal, which lives as long as the program, so a caller may keep
// it. The layout has one column, two from 60em with the failures across both, and three from
// 110em. A media query's em is the browser's initial font size, not the one set on :root: at the
// usual 16px the steps fall at 960 and 1760 pixels, and the 20px of the wall display does not move
// them.
std::string_view BoardStyle() {
  return R"css(:root {
  --fond: #eef1f5; --carte: #fff; --texte: #1c2430; --doux: #5b6676; --trait: #d5dbe3;
  --bleu: #1f6feb; --vert: #1a7f37; --orange: #bc4c00; --rouge: #cf222e; --titre: #18212f;
  font-family: system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif;
  font-size: 16px; color: var(--texte); background: var(--fond);
}
* { box-sizing: border-box; }
body { margin: 0; }
a { color: var(--bleu); }
.titre { display: flex; align-items: baseline; justify-content: space-between; gap: 1em;
  background: var(--titre); color: #fff; padding: .5em 1em; }
.titre h1 { margin: 0; font-size: 1.3em; letter-spacing: .02em; }
.titre h1 a { color: #fff; text-decoration: none; }
.liaison { margin: 0; font-size: .85em; color: #c9d1d9; }
.liaison.direct::before { content: "● "; color: #3fb950; }
.liaison.perdue { color: #ffb3b3; }
.liaison.perdue::before { content: "● "; color: var(--rouge); }
main { padding: .75em; display: grid; gap: .75em; grid-template-columns: 1fr; }
section h2 { font-size: 1em; text-transform: uppercase; letter-spacing: .08em; color: var(--doux);
  margin: .25em 0 .5em; }
section { display: grid; gap: .6em; align-content: start; }
article { background: var(--carte); border: 1px solid var(--trait); border-radius: 8px;
  padding: .6em .8em; box-shadow: 0 1px 2px rgba(0, 0, 0, .05); }
article header { display: flex; flex-wrap: wrap; align-items: baseline; justify-content: space-between;
  gap: .25em .75em; }
article h3 { margin: 0; font-size: 1.1em; overflow-wrap: anywhere; }
article h3 a { color: inherit; text-decoration: none; }
.id { font-family: ui-monospace, "DejaVu Sans Mono", monospace; font-size: .8em; color: var(--doux); }
.avance { display: flex; align-items: center; gap: .6em; margin: .5em 0 .3em; }
progress { appearance: none; -webkit-appearance: none; border: none; height: .9em; width: 100%;
  border-radius: 1em; background: #e3e8ee; overflow: hidden; }
progress::-webkit-progress-bar { background: #e3e8ee; border-radius: 1em; }
progress::-webkit-progress-value { background: var(--bleu); border-radius: 1em; }
progress::-moz-progress-bar { background: var(--bleu); border-radius: 1em; }
.avance progress { height: 1.2em; flex: 1; }
.fini .avance progress::-webkit-progress-value { background: var(--vert); }
.fini .avance progress::-moz-progress-bar { background: var(--vert); }
.pourcent { font-weight: 700; font-size: 1.25em; min-width: 3.6em; text-align: right;
  font-variant-numeric: tabular-nums; }
.chiffres { display: grid; grid-template-columns: repeat(3, minmax(0, 1fr)); gap: .3em .8em;
  margin: .3em 0; }
.chiffres div { min-width: 0; }
.chiffres dt { font-size: .75em; color: var(--doux); }
.chiffres dd { margin: 0; font-weight: 600; font-variant-numeric: tabular-nums; }
.chiffres small { font-weight: 400; color: var(--doux); }
.chiffres .reprendre dd { color: var(--orange); }
.liens { margin: .3em 0 0; font-size: .9em; }
.statut { font-size: .85em; color: var(--vert); }
.silencieux { border-color: var(--rouge); background: #fff5f5; }
.silencieux .statut { color: var(--rouge); font-weight: 700; }
.termine { opacity: .75; }
.termine .statut { color: var(--doux); }
.lot-du-banc { margin: .2em 0 .4em; font-size: .85em; color: var(--doux); overflow-wrap: anywhere; }
table.ports { width: 100%; border-collapse: collapse; font-size: .92em; table-layout: fixed; }
.ports th { text-align: left; font-weight: 500; font-size: .8em; color: var(--doux);
  border-bottom: 1px solid var(--trait); padding: .15em .3em; }
.ports th:nth-child(1) { width: 24%; } .ports th:nth-child(2) { width: 20%; }
.ports th:nth-child(4) { width: 26%; }
.ports td { padding: .25em .3em; vertical-align: middle; overflow-wrap: anywhere; }
.ports tr.port td { border-top: 1px solid #eef1f4; }
.ports .serie { font-family: ui-monospace, "DejaVu Sans Mono", monospace; }
.ports .pct { font-variant-numeric: tabular-nums; white-space: nowrap; font-size: .85em; }
.ports .pct progress { width: 55%; height: .7em; vertical-align: middle; }
.etape { font-weight: 600; }
.etape-programming { color: var(--bleu); } .etape-verifying { color: #8250df; }
.etape-reading { color: #0969da; } .etape-leaving { color: var(--vert); }
.etape-awaiting_serial { color: var(--orange); } .etape-ended { color: var(--doux); }
.etape-waiting { color: var(--doux); font-weight: 500; }
tr.dit td { font-size: .8em; color: var(--doux); padding-top: 0; }
.echecs ul { list-style: none; margin: 0; padding: 0; background: var(--carte);
  border: 1px solid var(--trait); border-radius: 8px; }
.echecs li { padding: .45em .8em; border-top: 1px solid #eef1f4; overflow-wrap: anywhere; }
.echecs li:first-child { border-top: none; }
.echecs time { font-variant-numeric: tabular-nums; color: var(--doux); }
.echecs .serie { font-family: ui-monospace, "DejaVu Sans Mono", monospace; }
.echecs .ou, .echecs .lot-nom { color: var(--doux); font-size: .9em; }
.echecs .raison { display: block; color: var(--rouge); }
.vide { color: var(--doux); margin: 0; }
.alerte { grid-column: 1 / -1; margin: 0; padding: .6em .9em; border-radius: 8px;
  background: var(--rouge); color: #fff; font-weight: 600; }
.note { grid-column: 1 / -1; margin: 0; padding: .5em .9em; border-radius: 8px;
  background: #fff8c5; border: 1px solid #d4a72c; }
.maj { grid-column: 1 / -1; margin: 0; font-size: .8em; color: var(--doux); text-align: right; }
.avis { display: block; max-width: 40em; }
footer { padding: .5em 1em 1em; font-size: .75em; color: var(--doux); }
@media (min-width: 60em) {
  main#tableau { grid-template-columns: minmax(0, 1fr) minmax(0, 1.3fr); }
  .echecs { grid-column: 1 / -1; }
}
@media (min-width: 110em) {
  :root { font-size: 20px; }
  main#tableau { grid-template-columns: minmax(0, 1fr) minmax(0, 1.4fr) minmax(0, .9fr); }
  .echecs { grid-column: auto; }
  .bancs { grid-template-columns: repeat(auto-fill, minmax(22em, 1fr)); }
  .bancs h2, .bancs .vide { grid-column: 1 / -1; }
}
)css";
}

// EventSource reconnects by itself after a lost connection, so onerror opens a new one only when
// the state is CLOSED, where the browser has given up, and waits 5 seconds before it. The event's
// data is assigned to innerHTML and parsed as markup, which is why every text must be escaped
// before it is sent. The header returns to "en direct" at the next etat event, not as soon as the
// connection is back.
std::string_view BoardScript() {
  // The whole body again at each change, as the server renders it: a
  // client that reconnects gets everything at once.
  return R"js("use strict";
(function () {
  const tableau = document.getElementById("tableau");
  const liaison = document.getElementById("liaison");
  if (!tableau || !window.EventSource) return;
  let source = null;
  function dire(texte, classe) {
    liaison.textContent = texte;
    liaison.className = "liaison " + classe;
  }
  function ouvrir() {
    source = new EventSource("/evenements");
    source.addEventListener("etat", function (e) {
      tableau.innerHTML = e.data;
      dire("en direct", "direct");
    });
    source.onerror = function () {
      dire("liaison avec le tableau perdue, reprise…", "perdue");
      if (source.readyState === EventSource.CLOSED) {
        source = null;
        setTimeout(ouvrir, 5000);
      }
    };
  }
  ouvrir();
})();
)js";
}

}  // namespace px3::board
