# The journal of the built px3 on the command line, against the simulated
# set ten times as fast as the real clock: a programming with a serial number is listed with
# its file, hash, backup and outcome, as a table and as CSV, with its bench;
# a file whose name holds an escape sequence and a line end is listed with
# neither, and the bench's filter finds the bench's records.
# (journal_killed_test.sh: a programming killed mid-way;
# journal_unwritable_test.sh: a journal that cannot be written.)
# Run as: bash journal_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
export PX3_SERIAL=sim PX3_SIM_SPEED=10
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

# A name from outside: no control character reaches the terminal.
name=$(printf 'A\033]0;titre\007\nB.PX3')
PX3_BENCH=banc-7 px3 read --serie 222222 "$name" 2>"$E2E_DIR/read.err" ||
  e2e_fail "read failed: $(cat "$E2E_DIR/read.err")"
px3 journal >"$E2E_DIR/table" 2>&1 || e2e_fail "journal: $(cat "$E2E_DIR/table")"
LC_ALL=C grep -q "$(printf '[\001-\011\013-\037\177]')" "$E2E_DIR/table" &&
  e2e_fail "a control character was listed: $(od -c "$E2E_DIR/table" | head -20)"
grep -qF "A?]0;titre??B…" "$E2E_DIR/table" || e2e_fail "the name is not shown: $(cat "$E2E_DIR/table")"
px3 journal --csv | LC_ALL=C tr -d '\r\n' | LC_ALL=C grep -q "$(printf '[\001-\037\177]')" &&
  e2e_fail "a control character in the CSV"
px3 journal --banc banc-7 >"$E2E_DIR/bench" 2>&1 || e2e_fail "no record of banc-7: $(cat "$E2E_DIR/bench")"
grep -q "Banc : banc-7" "$E2E_DIR/bench" || e2e_fail "the bench is not shown: $(cat "$E2E_DIR/bench")"
grep -q "123456" "$E2E_DIR/bench" && e2e_fail "another bench's record listed for banc-7"
px3 journal --operation lecture --resultat reussi --serie 222222 >/dev/null 2>&1 ||
  e2e_fail "the read is not found by its operation and outcome"

e2e_pass
