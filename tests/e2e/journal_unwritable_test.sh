# The journal of the built px3 that cannot be written, against the simulated
# set ten times as fast as the real clock: garbage in its place, a file size limit, a folder
# the user may not write; each is said in one line naming the file while
# the read completes.
# Run as: bash journal_unwritable_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
export PX3_SERIAL=sim PX3_SIM_SPEED=10
px3() { "$E2E_PROGRAM" "$@"; }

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

# A FIFO in the journal's place is refused at once, by the read and by the
# listing, never waited on.
mkdir fifo && mkfifo fifo/journal.sqlite
PX3_BACKUP_DIR=fifo expect_journal_problem "a FIFO" "ce n'est pas un fichier ordinaire" \
  timeout 60 "$E2E_PROGRAM" read LU4.PX3
PX3_BACKUP_DIR=fifo timeout 60 "$E2E_PROGRAM" journal >"$E2E_DIR/out" 2>&1
[ $? = 2 ] || e2e_fail "the FIFO was listed: $(cat "$E2E_DIR/out")"
grep -q "ce n'est pas un fichier ordinaire" "$E2E_DIR/out" || e2e_fail "FIFO: $(cat "$E2E_DIR/out")"

mkdir limited
( ulimit -f 4; PX3_BACKUP_DIR=limited expect_journal_problem "a size limit" "fichier trop grand" px3 read LU2.PX3 ) || exit 1

chmod 755 "$E2E_DIR"
chmod 777 "$E2E_WORK"
[ ! -e RADIO.SIM ] || chmod 666 RADIO.SIM
mkdir locked && chmod 555 locked
as_user=()
if [ "$(id -u)" = 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
PX3_BACKUP_DIR=locked/sauvegardes expect_journal_problem "a locked folder" "permission refusée" \
  "${as_user[@]}" "$E2E_PROGRAM" read LU3.PX3
e2e_pass
