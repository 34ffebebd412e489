# A fleet with the built px3 on simulated ports, on a terminal: one line a
# port, redrawn in place, and the summary (the ports ten times as fast as the
# real clock); Esc stops every port, a function key does not (on the real
# clock, so that the set is still at work when the keys come).
# Run as: bash fleet_terminal_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
px3() { "$E2E_PROGRAM" "$@"; }

# On a terminal: one line a port, redrawn in place, and the summary.
printf 'serie;sequence.identite.tons\n300001;11111\n300002;22222\n' >plan3.csv
px3 fleet prepare PROGDEF.PX3 plan3.csv -o lot3 >/dev/null 2>&1 || e2e_fail "prepare 3"
E2E_COMMAND="PX3_SIM_SPEED=10 \"$E2E_PROGRAM\" fleet program lot3 --port sim:1 --port sim:2" e2e_start
e2e_wait_for "programmés 2 · à reprendre 0 · restants 0" 60
e2e_wait_for "E2E-EXITED 0"
screen=$(e2e_screen)
[ "$(grep -c "^sim:[12] 30000[12] terminé  *lot terminé$" <<<"$screen")" = 2 ] &&
  [ "$(grep -c "programmés" <<<"$screen")" = 1 ] || e2e_fail "lines not redrawn in place: $screen"
grep -q "?\[" <<<"$screen" && e2e_fail "control sequences shown as text: $screen"

# Esc stops every port, with the terminal given back as it was; a function
# key (which starts as Esc does) does not.
printf 'serie;sequence.identite.tons\n300003;33333\n' >plan4.csv
px3 fleet prepare PROGDEF.PX3 plan4.csv -o lot4 >/dev/null 2>&1 || e2e_fail "prepare 4"
E2E_COMMAND="\"$E2E_PROGRAM\" fleet program lot4 --port sim:1" e2e_start
e2e_wait_for "lecture"
e2e_keys Up F1
sleep 0.5
e2e_screen_has "E2E-EXITED" && e2e_fail "a function key stopped the fleet: $(e2e_screen)"
e2e_keys Escape
e2e_wait_for "E2E-EXITED 1"
e2e_screen_has "arrêté" || e2e_fail "not stopped by Esc: $(e2e_screen)"
e2e_assert_restored

e2e_pass
