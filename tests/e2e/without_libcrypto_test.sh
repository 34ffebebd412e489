# The built px3 where libcrypto cannot be loaded (a file that is no library
# found first in its place): the journal's hashes are lost, not the work.
# A read from the command line and one from the screens complete, and say
# once that the record has no hash; a fleet, whose plan is made of hashes,
# is refused before anything is written.
# Run as: bash without_libcrypto_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_TIMEOUT=30
cd "$E2E_WORK" || e2e_fail "no work folder"
mkdir "$E2E_DIR/lib" && echo "pas une bibliothèque" >"$E2E_DIR/lib/libcrypto.so.3"
export PX3_SERIAL=sim
# The command line's read ten times as fast as the real clock.
px3() { LD_LIBRARY_PATH="$E2E_DIR/lib" PX3_SIM_SPEED=10 "$E2E_PROGRAM" "$@"; }
missing="libcrypto.so.3 absente ou incomplète : installez le paquet libssl3"
joined() { tr '\n' ' ' <"$1" | tr -s ' '; }

px3 read LU.PX3 >/dev/null 2>"$E2E_DIR/read.err" || e2e_fail "the read failed: $(cat "$E2E_DIR/read.err")"
[ -s LU.PX3 ] || e2e_fail "the read kept nothing"
[ "$(grep -c "journal sans empreinte SHA-256" "$E2E_DIR/read.err")" = 1 ] ||
  e2e_fail "the missing hash not said once: $(cat "$E2E_DIR/read.err")"
joined "$E2E_DIR/read.err" | grep -qF "$missing" || e2e_fail "no reason: $(cat "$E2E_DIR/read.err")"
[ "$(LC_ALL=C.UTF-8 wc -L <"$E2E_DIR/read.err")" -le 80 ] || e2e_fail "a line is wider than 80 columns"
px3 journal --csv >"$E2E_DIR/csv" || e2e_fail "no journal"
grep -q ";lecture;.*;$PWD/LU.PX3;;ZA160;;réussi;" "$E2E_DIR/csv" ||
  e2e_fail "the read not recorded, without its hash: $(cat "$E2E_DIR/csv")"

printf 'serie;sequence.identite.tons\n240101;31001\n' >plan.csv
px3 fleet prepare PROGDEF.PX3 plan.csv -o lot 2>"$E2E_DIR/fleet.err"
status=$?
[ "$status" = 2 ] || e2e_fail "fleet prepare ended with $status: $(cat "$E2E_DIR/fleet.err")"
joined "$E2E_DIR/fleet.err" | grep -qF "px3 fleet : empreintes SHA-256 impossibles : bibliothèque $missing" ||
  e2e_fail "fleet prepare: $(cat "$E2E_DIR/fleet.err")"
[ ! -e lot ] || e2e_fail "fleet prepare wrote $(ls lot)"

E2E_COMMAND="LD_LIBRARY_PATH=\"$E2E_DIR/lib\" PX3_SERIAL=sim \"$E2E_PROGRAM\""
e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar
e2e_open_eeprom
e2e_type "l"
e2e_wait_for "lecture en cours" 10
e2e_wait_for "journal sans empreinte SHA-256"
e2e_keys Space
e2e_wait_gone "journal sans empreinte SHA-256"
e2e_keys Escape
e2e_wait_gone "│Prog. défaut │"
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored
e2e_pass
