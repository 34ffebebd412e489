"""Checks a lot report's HTML page against the journal it was made from.

Run as: python3 check_report.py REPORT.html JOURNAL.csv EXPECTED
EXPECTED is key=value words: sets, programmed, first_pass, retries,
failures, failed_port, hostile (a text that must show as text), and
workbook: the CSV LibreOffice made of the report's workbook (its first
sheet, the sets), whose serials, times and tries must be the page's.
The journal is `px3 journal --csv` of the fleet's backups folder: the
figures are counted here from its records, independently of px3's own
counting, and compared with the page's.
"""
import csv
import html.parser
import re
import sys
from collections import Counter, defaultdict


class Page(html.parser.HTMLParser):
    """The page's elements, their attributes and their texts."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []       # open elements: [tag, attrs, text parts]
        self.elements = []    # every closed element: (tag, attrs, text)
        self.tags = Counter()
        self.attributes = []  # (tag, name, value) of every attribute

    def handle_starttag(self, tag, attrs):
        self.tags[tag] += 1
        attrs = dict(attrs)
        for name, value in attrs.items():
            self.attributes.append((tag, name, value or ""))
        if tag in ("br", "meta", "circle", "line", "rect", "polyline"):
            self.elements.append((tag, attrs, ""))
            return
        self.stack.append([tag, attrs, []])

    def handle_startendtag(self, tag, attrs):
        self.tags[tag] += 1
        for name, value in attrs:
            self.attributes.append((tag, name, value or ""))
        self.elements.append((tag, dict(attrs), ""))

    def handle_endtag(self, tag):
        while self.stack:
            open_tag, attrs, parts = self.stack.pop()
            text = "".join(parts)
            self.elements.append((open_tag, attrs, text))
            if self.stack:
                self.stack[-1][2].append(text)
            if open_tag == tag:
                break

    def handle_data(self, data):
        if self.stack:
            self.stack[-1][2].append(data)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def rows_of(page, table_id=None, table_class=None):
    """The rows of a table as (attrs, {cell class: text}) in order."""
    # Elements close inner first, so a table's rows precede it: collect
    # cells and rows, then cut them at each table of the kind wanted.
    tables, rows, cells = [], [], {}
    for tag, attrs, text in page.elements:
        if tag == "td":
            for cls in (attrs.get("class") or "").split():
                cells.setdefault(cls, text.strip())
            cells.setdefault("_all", [])
            cells["_all"].append(text.strip())
        elif tag == "tr":
            rows.append((attrs, cells))
            cells = {}
        elif tag == "table":
            wanted = (table_id is None or attrs.get("id") == table_id) and (
                table_class is None or table_class in (attrs.get("class") or "").split())
            if wanted:
                tables.append((attrs, [r for r in rows if "_all" in r[1]]))
            rows = []
    return tables


def main():
    report, journal_csv, expected_words = sys.argv[1], sys.argv[2], sys.argv[3:]
    expected = dict(word.split("=", 1) for word in expected_words)
    text = open(report, encoding="utf-8").read()
    page = Page()
    page.feed(text)
    page.close()

    # Nothing loaded from anywhere: no script, no external resource, no URL.
    for tag in ("script", "link", "img", "iframe", "object", "embed", "base", "video", "audio"):
        check(page.tags[tag] == 0, "a <%s> element in the page" % tag)
    for tag, name, value in page.attributes:
        check(name not in ("src", "href", "srcset", "action", "formaction", "poster", "xlink:href"),
              "attribute %s on <%s>" % (name, tag))
        check(not name.startswith("on"), "event handler %s on <%s>" % (name, tag))
        check("url(" not in value and "//" not in value, "a URL in %s=%r" % (name, value))
    styles = [t for tag, _, t in page.elements if tag == "style"]
    check(len(styles) == 1, "%d style sheets" % len(styles))
    check("@import" not in styles[0] and "url(" not in styles[0], "the style sheet fetches")
    check(not re.search(r"https?:", text), "a web address in the page")

    # The journal, counted here.
    with open(journal_csv, encoding="utf-8-sig", newline="") as f:
        records = list(csv.DictReader(f, delimiter=";"))
    records.sort(key=lambda r: r["Début"])
    tries = Counter()
    failures = Counter()
    failed_ports = Counter()
    last = {}
    for r in records:
        serial = r["Série"]
        if r["Opération"] == "programmation":
            tries[serial] += 1
            if r["Résultat"] != "réussi":
                failures[r["Résultat"] + (" : " + r["Raison"] if r["Raison"] else "")] += 1
                failed_ports[r["Port"]] += 1
        if r["Opération"] == "vérification" and r["Résultat"] != "réussi":
            failures[r["Résultat"] + (" : " + r["Raison"] if r["Raison"] else "")] += 1
            failed_ports[r["Port"]] += 1
        if r["Opération"] in ("programmation", "vérification"):
            last[serial] = r
    first_pass = sum(1 for s, n in tries.items() if n == 1 and last[s]["Résultat"] == "réussi")

    # Known in advance, and what the journal says.
    sets = int(expected["sets"])
    check(len(tries) == sets, "journal: %d sets tried, not %d" % (len(tries), sets))
    check(sum(tries.values()) - len(tries) == int(expected["retries"]),
          "journal: retries %d" % (sum(tries.values()) - len(tries)))
    check(sum(failures.values()) == int(expected["failures"]), "journal: failures %s" % failures)
    check(first_pass == int(expected["first_pass"]), "journal: first pass %d" % first_pass)
    check(set(failed_ports) == {expected["failed_port"]}, "journal: failed on %s" % failed_ports)

    # The summary.
    summary = {}
    for tag, attrs, t in page.elements:
        if tag == "tr" and attrs.get("data-key"):
            summary.setdefault(attrs["data-key"], t)
    resume = rows_of(page, table_id="resume")
    check(len(resume) == 1, "no summary table")
    values = {}
    for attrs, cells in resume[0][1]:
        values[attrs.get("data-key")] = cells["num"]
    yield_text = "%.1f" % (100.0 * first_pass / len(tries))
    want = {"postes": str(sets), "programmes": expected["programmed"], "a-reprendre": "0",
            "restants": str(sets - int(expected["programmed"])), "essayes": str(len(tries)),
            "premier-passage": str(first_pass), "reprises": expected["retries"],
            "echecs": expected["failures"],
            "rendement": yield_text.replace(".", ",") + "\u00a0%"}
    for key, value in want.items():
        check(values.get(key) == value, "summary %s: %r, not %r" % (key, values.get(key), value))

    # The reasons.
    reasons = rows_of(page, table_id="raisons")
    check(len(reasons) == 1, "no table of reasons")
    shown = {cells["raison"]: int(cells["nombre"]) for _, cells in reasons[0][1]}
    check(shown == dict(failures), "reasons %s, journal %s" % (shown, dict(failures)))

    failed = rows_of(page, table_id="essais-en-echec")
    check(len(failed) == 1 and len(failed[0][1]) == sum(failures.values()), "failed tries table")
    check({cells["port"] for _, cells in failed[0][1]} == set(failed_ports), "failed tries' ports")

    # One row a set, in the table's order, each as the journal has it.
    sets_table = rows_of(page, table_id="table-postes")
    check(len(sets_table) == 1, "no table of sets")
    rows = sets_table[0][1]
    check(len(rows) == sets, "%d rows of sets" % len(rows))
    serials = [attrs.get("data-serie") for attrs, _ in rows]
    check(serials == sorted(serials), "rows out of the table's order: %s" % serials)
    for attrs, cells in rows:
        serial = attrs["data-serie"]
        check(cells["serie"] == serial, "row %s shows %s" % (serial, cells["serie"]))
        check(cells["essais"] == str(tries[serial]),
              "%s: %s tries, the journal %d" % (serial, cells["essais"], tries[serial]))
        check(cells["etat"] == "programmé", "%s: %s" % (serial, cells["etat"]))
        check(cells["verification"] == "réussie", "%s: verification %s" % (serial, cells["verification"]))
        check(cells["port"] == last[serial]["Port"], "%s: port %s" % (serial, cells["port"]))
        check(re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", cells["programme"]),
              "%s: programmed at %r" % (serial, cells["programme"]))
        check(cells["sauvegarde"].endswith(".PX3"), "%s: backup %r" % (serial, cells["sauvegarde"]))
        if "hostile" in expected:
            check(cells["banc"] == expected["hostile"], "%s: bench %r" % (serial, cells["banc"]))

    # The ports' tables: every try counted once, the failure on its port.
    port_rows = {}
    for attrs, table_rows in rows_of(page, table_class="ports"):
        for row_attrs, cells in table_rows:
            port_rows[row_attrs["data-port"]] = cells
    journal_ports = Counter(r["Port"] for r in records if r["Opération"] == "programmation")
    check(set(port_rows) == set(journal_ports), "ports %s, journal %s" % (set(port_rows), set(journal_ports)))
    for port, cells in port_rows.items():
        check(int(cells["essais"]) == journal_ports[port], "%s: tries %s" % (port, cells["essais"]))
        check(int(cells["echecs"]) == failed_ports[port], "%s: failures %s" % (port, cells["echecs"]))
        check(int(cells["programmes"]) == journal_ports[port] - failed_ports[port],
              "%s: programmed %s" % (port, cells["programmes"]))
        check(re.fullmatch(r"\d+(,\d)?\u00a0s", cells["median"]), "%s: median %r" % (port, cells["median"]))

    if "workbook" in expected:
        with open(expected["workbook"], encoding="utf-8", newline="") as f:
            sheet = list(csv.DictReader(f))
        check([r["N° de série"] for r in sheet] == serials,
              "workbook serials %s" % [r["N° de série"] for r in sheet])
        by_serial = {attrs["data-serie"]: cells for attrs, cells in rows}
        for r in sheet:
            cells = by_serial[r["N° de série"]]
            check(r["Programmé le"] == cells["programme"],
                  "%s: workbook time %r, page %r" % (r["N° de série"], r["Programmé le"], cells["programme"]))
            check(r["Essais"] == cells["essais"], "%s: workbook tries %r" % (r["N° de série"], r["Essais"]))

    if "hostile" in expected:
        check(expected["hostile"] not in text, "the hostile name reached the page raw")
        check(any(expected["hostile"] in t for tag, _, t in page.elements if tag == "td"),
              "the hostile name is not shown as text")
    print("PASS")


main()
