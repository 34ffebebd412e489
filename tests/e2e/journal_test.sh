# The journal of the built px3 on the command line, against the simulated
# set on the real clock: a programming with a serial number is listed with
# its file, hash, backup and outcome, as a table and as CSV; a programming
# killed mid-way is listed as interrupted; and a journal that cannot be
# written (garbage in its place, a folder the user may not write, a file
# size limit) is said in one line naming the file while the work completes.
# Run as: bash journal_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
export PX3_SERIAL=sim
px3() { "$E2E_PROGRAM" "$@"; }

px3 program --serie 123456 PROGDEF.PX3 2>"$E2E_DIR/program.err" ||
  e2e_fail "program failed: $(cat "$E2E_DIR/program.err")"
backup=$(cd sauvegardes && ls ./*.PX3) || e2e_fail "no backup"
backup=${backup#./}
hash=$(sha256sum PROGDEF.PX3 | cut -c1-12)
px3 journal --serie 123456 >"$E2E_DIR/table" 2>&1 || e2e_fail "journal: $(cat "$E2E_DIR/table")"
grep -q "programmation  123456  .*réussi" "$E2E_DIR/table" || e2e_fail "no programming: $(cat "$E2E_DIR/table")"
grep -qF "PROGDEF.PX3     $hash  $backup  sim" "$E2E_DIR/table" ||
  e2e_fail "file, hash ($hash) or backup ($backup) missing: $(cat "$E2E_DIR/table")"
[ "$(LC_ALL=C.UTF-8 wc -L <"$E2E_DIR/table")" -le 80 ] || e2e_fail "a line is wider than 80 columns"
px3 journal --serie 654321 >/dev/null 2>&1 && e2e_fail "a serial never recorded matched"

px3 journal --csv >"$E2E_DIR/csv" || e2e_fail "no CSV"
head -c 3 "$E2E_DIR/csv" | od -An -tx1 | grep -q "ef bb bf" || e2e_fail "the CSV has no byte order mark"
grep -q "^.*;programmation;.*;sim;;$PWD/PROGDEF.PX3;$(sha256sum PROGDEF.PX3 | cut -d' ' -f1);" \
  "$E2E_DIR/csv" || e2e_fail "the CSV lacks the programming: $(cat "$E2E_DIR/csv")"

# Killed once the programming is a quarter through: the record stays, and
# reads "interrompu".
mkfifo "$E2E_DIR/progress"
px3 program --serie 222222 PROGDEF.PX3 2>"$E2E_DIR/progress" &
pid=$!
while IFS= read -r line; do
  case $line in "programmation : 25 %"*) kill -9 "$pid"; break ;; esac
done <"$E2E_DIR/progress"
wait "$pid" 2>/dev/null
px3 journal --serie 222222 >"$E2E_DIR/killed" 2>&1 || e2e_fail "nothing recorded for the killed run"
grep -q "programmation  222222  .*interrompu" "$E2E_DIR/killed" || e2e_fail "$(cat "$E2E_DIR/killed")"
# Its backup was made before the kill, and is named.
grep -qE "[0-9]{8}-[0-9]{6}(-[0-9]+)?\.PX3" "$E2E_DIR/killed" || e2e_fail "the backup is not named"

# The journal cannot be written: the read completes, one line says why.
expect_journal_problem() {  # WHAT REASON COMMAND...
  local what=$1 reason=$2
  shift 2
  "$@" >"$E2E_DIR/out" 2>"$E2E_DIR/err" || e2e_fail "$what: the read failed: $(cat "$E2E_DIR/err")"
  [ "$(grep -c "journal non écrit" "$E2E_DIR/err")" = 1 ] || e2e_fail "$what: $(cat "$E2E_DIR/err")"
  # The message may be cut into lines of 80 columns: its lines joined back.
  tr '\n' ' ' <"$E2E_DIR/err" | tr -s ' ' | grep -qF "journal.sqlite : $reason" ||
    e2e_fail "$what: $(cat "$E2E_DIR/err")"
}
mkdir garbage && head -c 5000 /dev/urandom >garbage/journal.sqlite && cp garbage/journal.sqlite "$E2E_DIR/before"
PX3_BACKUP_DIR=garbage expect_journal_problem "garbage" "ce n'est pas un journal de px3" px3 read LU1.PX3
cmp -s garbage/journal.sqlite "$E2E_DIR/before" || e2e_fail "the garbage file was written"
[ -s LU1.PX3 ] || e2e_fail "the read kept nothing"

mkdir limited
( ulimit -f 4; PX3_BACKUP_DIR=limited expect_journal_problem "a size limit" "fichier trop grand" px3 read LU2.PX3 ) || exit 1

chmod 755 "$E2E_DIR"
chmod 777 "$E2E_WORK"
chmod 666 RADIO.SIM
mkdir locked && chmod 555 locked
as_user=()
if [ "$(id -u)" = 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
PX3_BACKUP_DIR=locked/sauvegardes expect_journal_problem "a locked folder" "permission refusée" \
  "${as_user[@]}" "$E2E_PROGRAM" read LU3.PX3
e2e_pass
