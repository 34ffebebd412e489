# px3 init in an empty folder, then the full-screen program there: init
# creates the two shipped files and overwrites neither on a second run; with
# the help file gone, px3 ends without its menus and says, once the terminal
# is back, which file is missing and that px3 init creates it.
# Run as: bash cli_init_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

cd "$E2E_WORK" || e2e_fail "no work folder"
"$E2E_PROGRAM" init >"$E2E_DIR/init.out" 2>&1 || e2e_fail "px3 init failed: $(cat "$E2E_DIR/init.out")"
cmp -s PROGDEF.PX3 "$2/PROGDEF.PX3" || e2e_fail "PROGDEF.PX3 is not the shipped one"
cmp -s px3aide.hlp "$2/px3aide.hlp" || e2e_fail "px3aide.hlp is not the shipped one"
echo 7 >>PROGDEF.PX3
"$E2E_PROGRAM" init >/dev/null 2>&1 || e2e_fail "a second px3 init failed"
[ "$(tail -n 1 PROGDEF.PX3)" = 7 ] || e2e_fail "px3 init overwrote PROGDEF.PX3"

rm px3aide.hlp
e2e_start
e2e_wait_for "E2E-EXITED"
e2e_wait_for "px3aide.hlp manque dans ce dossier"
e2e_screen_has "px3 init" || e2e_fail "the message does not name px3 init"
e2e_pass
