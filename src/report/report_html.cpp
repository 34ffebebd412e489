/*
 * Turns a lot report into one French HTML page by joining strings. LotReportHtml writes the head,
 * then appends the cover and four numbered sections; each function reads the same const report and
 * returns a finished fragment, so no state is shared between them. Most figures arrive already
 * computed, while the pace section derives its own time series from the attempts. Small helpers
 * build cells, fact rows and cards, and each escapes some of its arguments and inserts the others
 * as they are, which the callers must respect. Charts come back as text and are placed inline.
 */
#include "report/report_html.h"

#include <algorithm>
#include <filesystem>

#include "journal/journal_time.h"
#include "report/report_text.h"
#include "report/svg_charts.h"

namespace px3::report {
namespace {

// The page's style. The foot of each printed page names the lot (a
// hexadecimal id, put in by Style) and the page.
constexpr std::string_view kStyle = R"css(
@page { size: A4; margin: 16mm 14mm 18mm 14mm;
  @bottom-left { content: "Lot @LOT@ \2014  px3 @VERSION@"; font: 8pt "DejaVu Sans", sans-serif; color: #5b6675; }
  @bottom-right { content: "page " counter(page) " / " counter(pages); font: 8pt "DejaVu Sans", sans-serif; color: #5b6675; } }
@page sets { size: A4 landscape; }
:root { --ink: #1d2733; --muted: #5b6675; --accent: #1f4e79; --accent-soft: #e8eef5;
  --ok: #23703f; --bad: #a8281e; --warn: #9a5b00; --line: #d3dae3; --zebra: #f5f7fa; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 9.5pt;
  line-height: 1.4; color: var(--ink); margin: 0 auto; padding: 8mm; max-width: 1120px; }
header.cover { border-bottom: 3px solid var(--accent); padding-bottom: 4mm; margin-bottom: 6mm;
  display: flex; justify-content: space-between; align-items: flex-end; gap: 8mm; }
header.cover .kicker { text-transform: uppercase; letter-spacing: .12em; font-size: 8pt;
  color: var(--muted); margin: 0 0 1mm; }
h1 { font-size: 21pt; margin: 0; color: var(--accent); font-weight: 700; }
header.cover .subtitle { margin: 1mm 0 0; font-size: 11pt; color: var(--muted); }
header.cover .subtitle strong { color: var(--ink); }
header.cover .meta { text-align: right; font-size: 8.5pt; color: var(--muted); }
header.cover .meta strong { color: var(--ink); }
h2 { font-size: 13.5pt; color: var(--accent); margin: 0 0 3mm; padding-bottom: 1.5mm;
  border-bottom: 1px solid var(--line); }
h2 .number { display: inline-block; min-width: 7mm; color: var(--muted); font-weight: 400; }
h3 { font-size: 10.5pt; margin: 5mm 0 2mm; color: var(--ink); }
section { margin: 0 0 9mm; }
p.lead { margin: 0 0 3mm; color: var(--muted); }
table { border-collapse: collapse; width: 100%; margin: 0 0 3mm; }
th, td { padding: 1.4mm 2mm; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top; }
thead th { background: var(--accent); color: #fff; font-weight: 600; font-size: 8.5pt; border-bottom: 0; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
tbody tr:nth-child(even) { background: var(--zebra); }
.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.mono { font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; font-size: 8pt; }
.muted { color: var(--muted); }
.nowrap { white-space: nowrap; }
table.facts th { width: 52mm; background: var(--accent-soft); font-weight: 600; }
table.facts td .mono { word-break: break-all; }
.kpis { display: grid; grid-template-columns: repeat(3, 1fr); gap: 3mm; margin: 0 0 5mm; }
.kpi { border: 1px solid var(--line); border-left: 4px solid var(--accent); padding: 2.5mm 3mm; break-inside: avoid; }
.kpi .label { font-size: 8pt; color: var(--muted); text-transform: uppercase; letter-spacing: .06em; }
.kpi .value { font-size: 19pt; font-weight: 700; line-height: 1.2; }
.kpi .note { font-size: 8pt; color: var(--muted); }
.kpi.ok { border-left-color: var(--ok); } .kpi.ok .value { color: var(--ok); }
.kpi.bad { border-left-color: var(--bad); } .kpi.bad .value { color: var(--bad); }
.kpi.warn { border-left-color: var(--warn); } .kpi.warn .value { color: var(--warn); }
.progress { height: 3mm; background: var(--zebra); border: 1px solid var(--line); margin: 0 0 5mm; display: flex; }
.progress span { display: block; height: 100%; }
.progress .done { background: var(--ok); } .progress .retry { background: var(--bad); }
.state-programmed { color: var(--ok); font-weight: 600; }
.state-retry { color: var(--bad); font-weight: 600; }
.state-remaining { color: var(--muted); }
.verification-ok { color: var(--ok); }
.verification-bad { color: var(--bad); }
table.sets { font-size: 8pt; }
table.sets td, table.sets th { padding: 1.1mm 1.6mm; }
table.sets td.serie { font-weight: 700; white-space: nowrap; }
.chart-box { border: 1px solid var(--line); padding: 2mm; margin: 0 0 4mm; break-inside: avoid; }
.chart-box figcaption { font-size: 8.5pt; color: var(--muted); margin: 1mm 0 0; }
figure { margin: 0; }
svg.chart { width: 100%; height: auto; display: block; font-family: "DejaVu Sans", sans-serif; }
svg .axis { font-size: 10px; fill: var(--muted); }
svg .axis-title { font-size: 10px; fill: var(--ink); }
svg .axis-line { stroke: var(--ink); stroke-width: 1; }
svg .grid { stroke: var(--line); stroke-width: 1; }
svg .bar { fill: var(--accent); }
svg .bar-failure { fill: var(--bad); }
svg .bar-label { font-size: 10.5px; fill: var(--ink); }
svg .bar-value { font-size: 10.5px; font-weight: 700; fill: var(--bad); }
svg .cumulative { fill: none; stroke: var(--accent); stroke-width: 2; }
svg .point { fill: var(--accent); }
svg .goal { stroke: var(--ok); stroke-width: 1; stroke-dasharray: 4 3; }
svg .floor { stroke: var(--bad); stroke-width: 1.5; stroke-dasharray: 5 3; }
svg .floor-label { font-size: 10px; fill: var(--bad); }
svg .empty { font-size: 12px; fill: var(--muted); }
.columns { display: grid; grid-template-columns: 1fr 1fr; gap: 6mm; align-items: start; margin: 0 0 4mm; }
.columns h3 { margin-top: 0; }
.columns table.facts th { width: auto; }
@media print {
  body { padding: 0; max-width: none; }
  section { margin: 0; }
  section + section { break-before: page; }
  section.sets { page: sets; }
}
)css";

// Fills the two markers of kStyle with the lot and the version. Both markers must stay in kStyle:
// when find returns npos, replace throws std::out_of_range. The lengths 5 and 9 are those of
// "@LOT@" and "@VERSION@", so renaming a marker means changing its length too.
std::string Style(const LotReport& report) {
  // Only hexadecimal digits and the version's own characters reach the
  // style sheet's strings.
  std::string lot;
  // Characters are filtered here rather than passed to Escaped because entities are not decoded
  // inside a style element, and a quote or backslash would change the CSS string. Only lower-case
  // digits pass: "a1-B2" would become "a12".
  for (char c : ShortHash(report.lot.id))
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) lot += c;
  std::string version;
  for (char c : report.context.version)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '.' || c == '-') version += c;
  std::string style(kStyle);
  // An id with no usable character shows as "?", while a version with none leaves nothing after
  // "px3 ".
  style.replace(style.find("@LOT@"), 5, lot.empty() ? "?" : lot);
  style.replace(style.find("@VERSION@"), 9, version);
  return style;
}

// The text is escaped but the class goes in as it is, so pass only fixed class names. Without a
// class the attribute is left out altogether.
std::string Cell(const std::string& text, const std::string& cls = {}) {
  return "<td" + (cls.empty() ? std::string{} : " class=\"" + cls + "\"") + ">" + Escaped(text) +
         "</td>";
}

// Only the label is escaped. The value is inserted as markup so that it can hold spans and line
// breaks, hence callers must escape their data before the call; the key must be a fixed word.
std::string FactRow(const std::string& label, const std::string& html, const std::string& key) {
  return "<tr data-key=\"" + key + "\"><th>" + Escaped(label) + "</th><td>" + html + "</td></tr>\n";
}

// A name with its SHA-256 below it.
std::string Hashed(const std::string& name, const std::string& sha256) {
  // The dash stands for an empty name or hash. It can go through Escaped like the rest, since its
  // UTF-8 bytes form a valid sequence and are kept.
  return Escaped(name.empty() ? "—" : name) + "<br><span class=\"mono\">" +
         Escaped(sha256.empty() ? "—" : sha256) + "</span>";
}

// The names returned must match the .state- rules in kStyle. A state other than the two named
// falls into the muted "remaining" look.
std::string StateClass(fleet::SetState state) {
  switch (state) {
    case fleet::SetState::kProgrammed: return "state-programmed";
    case fleet::SetState::kRetry: return "state-retry";
    default: return "state-remaining";
  }
}

// The last component of a path. A path that ends in a slash has none: "/lots/12/" gives an empty
// string, just as an empty path does, so callers provide their own replacement.
std::string FileName(const std::string& path) {
  return path.empty() ? std::string{} : std::filesystem::path(path).filename().string();
}

// French keeps the singular for zero as well as one: 0 poste, 1 poste, 2 postes. The non-breaking
// space holds the number and its noun on the same line.
std::string Plural(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + "\u00a0" + (n > 1 ? many : one);
}

// The folder and the times are escaped here; the count from Plural is not, because it is made only
// of a number and fixed words. An empty folder name shows as a dash.
std::string Header(const LotReport& report) {
  const std::string folder = FileName(report.lot.folder);
  return "<header class=\"cover\"><div><p class=\"kicker\">px3 · personnalisation de postes</p>"
         "<h1>Rapport de lot</h1><p class=\"subtitle\">Lot <strong>" +
         Escaped(folder.empty() ? "—" : folder) + "</strong> · " +
         Plural(report.summary.sets, "poste", "postes") + "</p></div>"
         "<div class=\"meta\">identifiant <strong class=\"mono\">" +
         Escaped(ShortHash(report.lot.id)) + "</strong><br>établi le " +
         Escaped(LocalTime(report.context.generated)) + "</div></header>\n";
}

std::string LotSection(const LotReport& report) {
  const Lot& lot = report.lot;
  std::string columns;
  // Each key is escaped before its span is added, because FactRow takes the joined result as
  // markup. The span also makes the string non-empty after the first key, so the comma test holds
  // even for an empty key.
  for (const std::string& key : lot.columns)
    columns += (columns.empty() ? "" : ", ") + std::string("<span class=\"mono\">") + Escaped(key) +
               "</span>";
  std::string places;
  // Joined with line breaks rather than commas, and escaped piece by piece so that the breaks
  // themselves remain markup.
  for (const std::string& place : report.places)
    places += (places.empty() ? "" : "<br>") + Escaped(place);
  std::string html = "<section class=\"lot\" id=\"lot\"><h2><span class=\"number\">1</span>Le lot</h2>\n"
                     "<table class=\"facts\" id=\"le-lot\"><tbody>\n";
  html += FactRow("Identifiant du lot", "<span class=\"mono\">" + Escaped(lot.id) + "</span>", "id");
  html += FactRow("Dossier", Escaped(lot.folder), "dossier");
  html += FactRow("Modèle", Hashed(lot.templateFile, lot.templateSha256), "modele");
  html += FactRow("Plan", Hashed(lot.planFile, lot.planSha256), "plan");
  html += FactRow("Colonnes du plan", columns.empty() ? "—" : columns, "colonnes");
  // Counted from the lot's own list, whereas the cover and the summary use the total in
  // report.summary; a change to how sets are counted has to keep the two equal.
  html += FactRow("Nombre de postes", std::to_string(lot.sets.size()), "postes");
  // The empty case is tested first because LocalTime hands back text it cannot parse unchanged,
  // which would leave the cell blank instead of showing a dash.
  html += FactRow("Première programmation",
                  Escaped(report.first.empty() ? "—" : LocalTime(report.first)), "premiere");
  html += FactRow("Dernière programmation",
                  Escaped(report.last.empty() ? "—" : LocalTime(report.last)), "derniere");
  html += FactRow("Bancs et ports", places.empty() ? "—" : places, "bancs");
  html += FactRow("Version de px3", Escaped(report.context.version), "version");
  html += FactRow("Rapport établi le", Escaped(LocalTime(report.context.generated)), "etabli");
  html += "</tbody></table>\n<p class=\"muted\">Heures locales de ce poste. Chaque chiffre de ce "
          "rapport est calculé à partir des enregistrements du journal des postes du lot.</p>\n";
  return html + "</section>\n";
}

// One card of the summary grid. Label, value and note are escaped, class and key are not. The
// class picks the colour through the .kpi rules (ok, bad, warn); an empty one leaves the neutral
// accent border.
std::string Kpi(const std::string& label, const std::string& value, const std::string& note,
                const std::string& cls, const std::string& key) {
  return "<div class=\"kpi " + cls + "\" data-key=\"" + key + "\"><div class=\"label\">" +
         Escaped(label) + "</div><div class=\"value\">" + Escaped(value) +
         "</div><div class=\"note\">" + Escaped(note) + "</div></div>\n";
}

std::string SummarySection(const LotReport& report) {
  const Summary& s = report.summary;
  // Percentage of the lot, for the bar's widths: 9 sets out of 12 give 75. An empty lot gives 0
  // instead of a division by zero.
  const auto share = [&](int n) { return s.sets > 0 ? 100.0 * n / s.sets : 0.0; };
  std::string html = "<section class=\"summary\" id=\"synthese\"><h2><span class=\"number\">2</span>"
                     "Synthèse</h2>\n<div class=\"kpis\">\n";
  html += Kpi("Programmés", std::to_string(s.programmed) + " / " + std::to_string(s.sets),
              "programmés et vérifiés", "ok", "programmes");
  html += Kpi("À reprendre", std::to_string(s.retry), "dernier essai en échec",
              s.retry > 0 ? "bad" : "", "a-reprendre");
  html += Kpi("Restants", std::to_string(s.remaining), "jamais programmés", "", "restants");
  // The warning colour needs a yield that exists and is below 1. With no yield the value is a dash
  // and the card takes the "ok" class.
  html += Kpi("Rendement au premier passage", Percent(s.firstPassYield()),
              std::to_string(s.firstPass) + " sur " + Plural(s.tried, "poste essayé", "postes essayés"),
              s.firstPassYield() && *s.firstPassYield() < 1 ? "warn" : "ok", "rendement");
  html += Kpi("Reprises", std::to_string(s.retries), "programmations après la première",
              s.retries > 0 ? "warn" : "", "reprises");
  html += Kpi("Échecs", std::to_string(s.failures), "programmations ou vérifications",
              s.failures > 0 ? "bad" : "", "echecs");
  // Only two spans are drawn; the sets still to do are the bar's bare background. With 12 sets, 9
  // programmed and 1 to retry, the widths are 75.0% and 8.3%. Fixed is used and not FrenchNumber
  // because CSS needs a decimal point.
  html += "</div>\n<div class=\"progress\" aria-hidden=\"true\"><span class=\"done\" style=\"width:" +
          Fixed(share(s.programmed), 1) + "%\"></span><span class=\"retry\" style=\"width:" +
          Fixed(share(s.retry), 1) + "%\"></span></div>\n";
  // The same figures as a table, for reading and for machines, beside the
  // failures by reason.
  html += "<div class=\"columns\"><div><h3>Les chiffres</h3>\n<table id=\"resume\" class=\"facts\"><tbody>\n";
  // Appends to html by reference, so the calls below set the order of the rows. Several keys are
  // the same as those on the cards above: a lookup by data-key must also name the table's id to
  // get one element.
  const auto row = [&](const std::string& label, const std::string& value, const std::string& key) {
    html += "<tr data-key=\"" + key + "\"><th>" + Escaped(label) + "</th><td class=\"num\">" +
            Escaped(value) + "</td></tr>\n";
  };
  row("Postes du lot", std::to_string(s.sets), "postes");
  row("Programmés", std::to_string(s.programmed), "programmes");
  row("À reprendre", std::to_string(s.retry), "a-reprendre");
  row("Restants", std::to_string(s.remaining), "restants");
  row("Postes essayés", std::to_string(s.tried), "essayes");
  row("Réussis au premier essai", std::to_string(s.firstPass), "premier-passage");
  row("Rendement au premier passage", Percent(s.firstPassYield()), "rendement");
  row("Reprises", std::to_string(s.retries), "reprises");
  row("Échecs", std::to_string(s.failures), "echecs");
  html += "</tbody></table></div>\n<div><h3>Échecs par raison</h3>\n";
  // Both branches must close the right-hand column and the two-column grid. The failure branch
  // does so right after its table, so that the chart and the list of failed tries take the full
  // width.
  if (s.reasons.empty()) {
    html += "<p class=\"muted\" id=\"aucun-echec\">Aucun échec : chaque programmation a été "
            "vérifiée du premier coup.</p></div></div>\n";
  } else {
    html += "<table id=\"raisons\"><thead><tr><th>Raison</th><th class=\"num\">Nombre</th>"
            "<th class=\"num\">Part</th></tr></thead><tbody>\n";
    std::vector<Bar> bars;
    for (const ReasonCount& reason : s.reasons) {
      // The share is taken over s.failures, so 3 failures out of 12 read "25,0 %". The cast makes
      // it a floating-point division; should the total be zero, Fixed turns the non-finite result
      // into 0.
      html += "<tr>" + Cell(reason.reason, "raison") + Cell(std::to_string(reason.count), "num nombre") +
              Cell(Percent(static_cast<double>(reason.count) / s.failures), "num") + "</tr>\n";
      // Collected in the same loop as the rows, which keeps the chart's bars in the table's order.
      bars.push_back({reason.reason, reason.count});
    }
    html += "</tbody></table></div></div>\n<figure class=\"chart-box\">" + BarChart(bars) +
            "<figcaption>Échecs par raison, sur " + Plural(s.failures, "échec", "échecs") +
            ".</figcaption></figure>\n";
    // Each failed try, where and when: the sets to look at again.
    html += "<h3>Les essais en échec</h3>\n<table id=\"essais-en-echec\"><thead><tr>"
            "<th>N° de série</th><th>Début</th><th>Banc</th><th>Port</th><th>Raison</th>"
            "<th>Sauvegarde avant</th></tr></thead><tbody>\n";
    for (const Attempt& attempt : report.attempts) {
      // This list has one row per failed attempt, not per set: a set that failed twice appears
      // twice, even if it succeeded later.
      if (attempt.succeeded) continue;
      // The last cell is written out by hand because Cell has no room for a title. It shows the
      // backup's file name and keeps the whole path in the title, which is dropped when there is
      // no backup.
      html += "<tr>" + Cell(attempt.serial, "serie") + Cell(LocalTime(attempt.started), "nowrap") +
              Cell(attempt.bench.empty() ? "—" : attempt.bench, "banc") + Cell(attempt.port, "port") +
              Cell(attempt.failure, "raison") +
              "<td class=\"sauvegarde\"" +
              (attempt.backup.empty() ? std::string{} : " title=\"" + Escaped(attempt.backup) + "\"") +
              ">" + Escaped(attempt.backup.empty() ? "—" : FileName(attempt.backup)) + "</td></tr>\n";
    }
    html += "</tbody></table>\n";
  }
  return html + "</section>\n";
}

// One wide table whose middle columns come from the plan. The class "sets" on the section selects
// the landscape page when printing. The heading cells and the row cells are written separately, so
// a column added to one must be added at the same place in the other.
std::string SetsSection(const LotReport& report) {
  std::string html = "<section class=\"sets\" id=\"postes\"><h2><span class=\"number\">3</span>"
                     "Les postes</h2>\n<p class=\"lead\">Un poste par ligne, dans l'ordre du plan. "
                     "L'empreinte est celle du fichier programmé (SHA-256 complet au survol) ; "
                     "la sauvegarde est la lecture du poste faite juste avant sa dernière "
                     "programmation.</p>\n<table class=\"sets\" id=\"table-postes\"><thead><tr>"
                     "<th>N° de série</th>";
  for (const std::string& key : report.lot.columns) html += "<th>" + Escaped(key) + "</th>";
  html += "<th>État</th><th>Fichier</th><th>Programmé le</th><th>Banc</th><th>Port</th>"
          "<th>Vérification</th><th class=\"num\">Essais</th><th class=\"num\">Durée</th>"
          "<th>Sauvegarde avant</th></tr></thead><tbody>\n";
  for (const SetRow& row : report.rows) {
    html += "<tr data-serie=\"" + Escaped(row.set.serial) + "\">" + Cell(row.set.serial, "serie");
    // Runs over the plan's columns and not over the row's values, so that the later cells stay
    // under their headings. With 3 columns and 2 values the third cell is empty; values beyond the
    // columns are not shown.
    for (std::size_t c = 0; c < report.lot.columns.size(); ++c)
      html += Cell(c < row.set.values.size() ? row.set.values[c] : std::string{}, "valeur");
    html += "<td class=\"etat " + StateClass(row.state) + "\">" +
            Escaped(std::string(fleet::StateText(row.state))) + "</td>";
    // Twelve digits are shown to keep the column narrow; the title carries the full hash.
    html += "<td class=\"fichier\">" + Escaped(row.set.file) + "<br><span class=\"mono sha\" title=\"" +
            Escaped(row.set.sha256) + "\">" + Escaped(ShortHash(row.set.sha256)) + "</span></td>";
    html += Cell(row.programmedAt.empty() ? "—" : LocalTime(row.programmedAt), "programme nowrap");
    html += Cell(row.bench.empty() ? "—" : row.bench, "banc");
    html += Cell(row.port.empty() ? "—" : row.port, "port");
    // The look depends on this exact word. Any other non-empty text is shown as bad and an empty
    // one as a plain dash, so if the wording set in the report changes, this literal must change
    // with it.
    const bool ok = row.verification == "réussie";
    html += Cell(row.verification.empty() ? "—" : row.verification,
                 std::string("verification ") + (ok ? "verification-ok" : row.verification.empty() ? "" : "verification-bad"));
    html += Cell(std::to_string(row.tries), "num essais");
    html += Cell(Duration(row.seconds), "num duree");
    html += "<td class=\"sauvegarde\"" +
            (row.backup.empty() ? std::string{} : " title=\"" + Escaped(row.backup) + "\"") + ">" +
            Escaped(row.backup.empty() ? "—" : FileName(row.backup)) + "</td>";
    html += "</tr>\n";
  }
  return html + "</tbody></table>\n</section>\n";
}

std::string ThroughputSection(const LotReport& report) {
  std::string html = "<section class=\"throughput\" id=\"cadence\"><h2><span class=\"number\">4</span>"
                     "Cadence</h2>\n";
  std::vector<double> doneAt;
  std::vector<double> seconds;
  // The origin of the time axis. When the first time cannot be parsed, no completion time is
  // collected below, because each one is a distance from this start.
  const std::optional<std::time_t> start = journal::ParseIsoUtc(report.first);
  for (const Attempt& attempt : report.attempts) {
    if (!attempt.succeeded) continue;
    // Durations are taken even when the end time cannot be parsed, so the two lists may differ in
    // length and must not be paired by index.
    if (attempt.seconds) seconds.push_back(*attempt.seconds);
    if (const auto end = journal::ParseIsoUtc(attempt.ended); end && start)
      doneAt.push_back(static_cast<double>(*end - *start));
  }
  // The attempts are not assumed to be in order of completion. Sorting makes back() the latest
  // one, which the elapsed time and the rate below rely on.
  std::sort(doneAt.begin(), doneAt.end());
  const std::optional<double> median = Median(seconds);
  const double floor = report.context.floorSeconds;
  std::string lead = Plural(static_cast<int>(doneAt.size()), "poste programmé", "postes programmés");
  // The test keeps the rate from dividing by zero, as when the only success ends in the same
  // second as the start. Otherwise 24 completions in 7200 s read "120 min 00 s" and "12,0 postes
  // par heure"; idle time in between counts.
  if (!doneAt.empty() && doneAt.back() > 0) {
    lead += " en " + Duration(doneAt.back()) + ", soit " +
            FrenchNumber(static_cast<double>(doneAt.size()) * 3600 / doneAt.back(), 1) +
            " postes par heure";
  }
  if (median) {
    lead += " ; temps médian par poste " + Duration(median) + " pour un plancher de " +
            Duration(floor) + " imposé par la liaison (sauvegarde, programmation et vérification)";
    // A median of 54 s over a floor of 40 s gives "1,35". A floor of zero leaves the ratio out,
    // though its duration is still printed in the sentence above.
    if (floor > 0) lead += ", soit " + FrenchNumber(*median / floor, 2) + " fois le plancher";
  }
  // The sentence was built as plain text and is escaped once, here. The non-breaking spaces from
  // Plural and Duration survive, as they are valid UTF-8 above the C1 range.
  html += "<p class=\"lead\" id=\"cadence-resume\">" + Escaped(lead) + ".</p>\n";
  // The 0 used in place of an unknown start only goes with an empty list, since times are
  // collected only when the start is known.
  html += "<figure class=\"chart-box\">" + CumulativeChart(doneAt, report.summary.sets, start.value_or(0)) +
          "<figcaption>Postes programmés et vérifiés au fil du temps ; la ligne pointillée verte "
          "est le total du lot.</figcaption></figure>\n";
  html += "<figure class=\"chart-box\">" + HistogramChart(seconds, floor) +
          "<figcaption>Temps par poste, de la lecture de sauvegarde à la fin de la vérification ; "
          "la ligne rouge est le plancher de la liaison.</figcaption></figure>\n";
  html += "<h3>Par banc et par port</h3>\n<p class=\"lead\">Un port dont le rendement baisse ou "
          "dont le temps médian s'écarte des autres désigne un câble ou un gabarit à "
          "vérifier.</p>\n";
  // One table per run of rows with the same bench. Benches A, A, B give two tables, of two rows
  // and one. Rows of a bench must therefore be next to each other in report.ports, or the bench
  // gets several tables.
  std::size_t i = 0;
  while (i < report.ports.size()) {
    const std::string& bench = report.ports[i].bench;
    html += "<table class=\"ports\" data-banc=\"" + Escaped(bench) + "\"><thead><tr><th>Banc " +
            Escaped(bench.empty() ? "—" : bench) + " : port</th><th class=\"num\">Postes programmés</th>"
            "<th class=\"num\">Essais</th><th class=\"num\">Échecs</th><th class=\"num\">Rendement</th>"
            "<th class=\"num\">Temps médian par poste</th></tr></thead><tbody>\n";
    // Shares i with the outer loop and is the only place that advances it. The first test succeeds
    // because bench was read from this very row, so the outer loop moves on at each turn.
    for (; i < report.ports.size() && report.ports[i].bench == bench; ++i) {
      const PortRow& port = report.ports[i];
      html += "<tr data-port=\"" + Escaped(port.port) + "\">" + Cell(port.port, "port") +
              Cell(std::to_string(port.programmed), "num programmes") +
              Cell(std::to_string(port.tries), "num essais") +
              Cell(std::to_string(port.failures()), "num echecs") +
              Cell(Percent(port.yield()), "num rendement") +
              Cell(Duration(port.medianSeconds), "num median") + "</tr>\n";
    }
    html += "</tbody></table>\n";
  }
  // With no ports the loop above wrote no table, and this sentence fills the space under the
  // heading.
  if (report.ports.empty()) html += "<p class=\"muted\">Aucune programmation enregistrée.</p>\n";
  return html + "</section>\n";
}

}  // namespace

// Assembles the page. The numbers 1 to 4 are written inside the section functions, so changing the
// order of these calls means changing those headings as well.
std::string LotReportHtml(const LotReport& report) {
  const std::string folder = FileName(report.lot.folder);
  // The character set is declared first because browsers look for it near the start of the page.
  // The title falls back to the short id when the folder has no name, where the cover shows a
  // dash. The style sheet is inserted without escaping, Style having filtered what it adds.
  std::string html = "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                     "<title>Rapport du lot " +
                     Escaped(folder.empty() ? ShortHash(report.lot.id) : folder) + "</title>\n<style>" +
                     Style(report) + "</style>\n</head>\n<body>\n";
  html += Header(report);
  html += LotSection(report);
  html += SummarySection(report);
  html += SetsSection(report);
  html += ThroughputSection(report);
  return html + "</body>\n</html>\n";
}

}  // namespace px3::report
