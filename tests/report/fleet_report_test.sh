# The lot report of a real fleet: 12 sets programmed on 3 simulated ports by
# a bench named like an HTML element, the second port's set falling silent
# at its second record once, so the yield, the retries and the reason are
# known in advance. The page is
# checked against the journal (check_report.py), printed to PDF by headless
# Chromium (every serial found by pdftotext, the lot and page numbers at
# each foot), and its workbook converted to CSV by LibreOffice (leading
# zeros and times intact). `px3 journal --xlsx` too.
# Run as: bash fleet_report_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/../e2e/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
for tool in chromium soffice pdftotext; do
  command -v "$tool" >/dev/null || { e2e_log "SKIP: $tool is not installed"; exit 77; }
done
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
px3() { "$E2E_PROGRAM" "$@"; }

{
  echo "serie;sequence.identite.tons"
  for i in $(seq 1 12); do printf '0123%02d;3%04d\n' "$i" "$i"; done
} >plan.csv
px3 fleet prepare PROGDEF.PX3 plan.csv -o lot >"$E2E_DIR/prepare" 2>&1 ||
  e2e_fail "prepare: $(cat "$E2E_DIR/prepare")"
# Before any programming: every set remaining, no try; a folder that holds
# no fleet, or both outputs on the standard output, refused.
px3 fleet report lot -o before.html || e2e_fail "report before programming"
grep -q '<tr data-key="restants"><th>Restants</th><td class="num">12</td>' before.html ||
  e2e_fail "not 12 sets remaining before programming"
grep -q "Aucune programmation enregistrée" before.html || e2e_fail "tries before programming"
px3 fleet report . >/dev/null 2>"$E2E_DIR/refused"
[ $? = 2 ] && grep -q "n'est pas un lot préparé" "$E2E_DIR/refused" ||
  e2e_fail "a folder without a fleet: $(cat "$E2E_DIR/refused")"
px3 fleet report lot -o - --xlsx - >/dev/null 2>"$E2E_DIR/refused"
[ $? = 2 ] && grep -q "ne peuvent aller tous deux" "$E2E_DIR/refused" ||
  e2e_fail "two outputs on one stream: $(cat "$E2E_DIR/refused")"

# A bench named as a page would run it: the report must show it as text.
hostile='<img src=x onerror=alert(1)>'
PX3_BENCH=$hostile PX3_SIM_PORTS="2:silent@record#2" PX3_SIM_SPEED=20 \
  px3 fleet program lot --port sim:1 --port sim:2 --port sim:3 \
  >/dev/null 2>"$E2E_DIR/program" || e2e_fail "program: $(cat "$E2E_DIR/program")"
grep -q "^sim:2 : poste 0123.. à reprendre" "$E2E_DIR/program" ||
  e2e_fail "no set to redo on sim:2: $(cat "$E2E_DIR/program")"

px3 fleet report lot -o rapport.html --xlsx rapport.xlsx 2>"$E2E_DIR/report" ||
  e2e_fail "report: $(cat "$E2E_DIR/report")"
PX3_BACKUP_DIR=lot/sauvegardes px3 journal --csv >journal.csv || e2e_fail "journal --csv"

# The workbook's first sheet, the sets, as CSV (UTF-8): a LibreOffice
# profile of the test's own, so that runs in parallel do not share one.
timeout 120 soffice --headless "-env:UserInstallation=file://$E2E_DIR/office" \
  --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir "$E2E_DIR/csv" rapport.xlsx \
  >"$E2E_DIR/soffice" 2>&1 || e2e_fail "soffice: $(cat "$E2E_DIR/soffice")"
[ -s "$E2E_DIR/csv/rapport.csv" ] || e2e_fail "no CSV: $(cat "$E2E_DIR/soffice")"
grep -q '^012301,30001,programmé,' "$E2E_DIR/csv/rapport.csv" ||
  e2e_fail "leading zeros lost: $(head -3 "$E2E_DIR/csv/rapport.csv")"

python3 "$here/check_report.py" rapport.html journal.csv sets=12 programmed=12 first_pass=11 \
  retries=1 failures=1 failed_port=sim:2 "workbook=$E2E_DIR/csv/rapport.csv" "hostile=$hostile" ||
  e2e_fail "the page does not match the journal"

# Printed: every serial in the PDF's text, the lot at the foot of each page.
timeout 120 chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
  "--user-data-dir=$E2E_DIR/chromium" "--print-to-pdf=$E2E_DIR/rapport.pdf" \
  "file://$E2E_WORK/rapport.html" >"$E2E_DIR/chromium.log" 2>&1 ||
  e2e_fail "chromium: $(tail -5 "$E2E_DIR/chromium.log")"
pdftotext -layout "$E2E_DIR/rapport.pdf" "$E2E_DIR/rapport.txt" || e2e_fail "pdftotext"
for i in $(seq 1 12); do
  serial=$(printf '0123%02d' "$i")
  grep -q "$serial" "$E2E_DIR/rapport.txt" || e2e_fail "$serial not in the PDF"
done
pages=$(pdfinfo "$E2E_DIR/rapport.pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -ge 4 ] || e2e_fail "$pages pages: the sections are not on pages of their own"
lot=$(sed -n 's/.*identifiant <strong class="mono">\([0-9a-f]*\)<.*/\1/p' rapport.html)
[ "$(grep -c "Lot $lot" "$E2E_DIR/rapport.txt")" = "$pages" ] &&
  grep -q "page $pages / $pages" "$E2E_DIR/rapport.txt" ||
  e2e_fail "no lot or page number at each foot: $(grep -n "page" "$E2E_DIR/rapport.txt")"
[ -n "${PX3_REPORT_KEEP:-}" ] && cp "$E2E_DIR/rapport.pdf" rapport.html "$PX3_REPORT_KEEP/"

# The journal's own workbook: every record, the serials as text.
PX3_BACKUP_DIR=lot/sauvegardes px3 journal --xlsx journal.xlsx || e2e_fail "journal --xlsx"
timeout 120 soffice --headless "-env:UserInstallation=file://$E2E_DIR/office" \
  --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir "$E2E_DIR/csv" journal.xlsx \
  >"$E2E_DIR/soffice" 2>&1 || e2e_fail "soffice journal: $(cat "$E2E_DIR/soffice")"
[ "$(wc -l <"$E2E_DIR/csv/journal.csv")" = "$(wc -l <journal.csv)" ] ||
  e2e_fail "the journal's workbook lacks records"
grep -q ',012312,réussi,' "$E2E_DIR/csv/journal.csv" ||
  e2e_fail "journal workbook: $(head -3 "$E2E_DIR/csv/journal.csv")"
e2e_pass
