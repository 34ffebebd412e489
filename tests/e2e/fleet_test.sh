# A fleet with the built px3 on simulated ports ten times as fast as the
# real clock: prepared from the shipped template and a table, programmed on
# two ports at once (one line per event in a pipe), each set labelled and in
# the journal with its serial, `fleet status` agreeing; and, at the same
# time, a second fleet on the real clock stopped by Ctrl-C part way, px3
# ending by the signal and the status saying what is left. (On a terminal:
# fleet_terminal_test.sh.)
# Run as: bash fleet_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
px3() { "$E2E_PROGRAM" "$@"; }

# Ctrl-C halfway through a programming, while the first fleet runs: the
# read takes about 2 s, the programming about 7 s.
printf 'serie;sequence.identite.tons\n200001;11111\n200002;22222\n' >plan2.csv
px3 fleet prepare PROGDEF.PX3 plan2.csv -o lot2 >/dev/null 2>&1 || e2e_fail "prepare 2"
# A background job of a script ignores SIGINT: give it back its default.
python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execv(sys.argv[1], sys.argv[1:])' \
  "$E2E_PROGRAM" fleet program lot2 --port sim:3 2>"$E2E_DIR/stop" &
pid=$!
(sleep 5 && kill -INT "$pid") &

printf 'serie;sequence.identite.tons\n100001;11111\n100002;22222\n' >plan.csv
px3 fleet prepare PROGDEF.PX3 plan.csv -o lot >"$E2E_DIR/prepare" 2>&1 ||
  e2e_fail "prepare: $(cat "$E2E_DIR/prepare")"
PX3_SIM_SPEED=10 px3 fleet program lot --port sim:1 --port sim:2 >"$E2E_DIR/out" 2>"$E2E_DIR/program" ||
  e2e_fail "program: $(cat "$E2E_DIR/program")"
for serial in 100001 100002; do
  grep -q "^sim:[12] : poste programmé et vérifié : étiquetez-le $serial$" "$E2E_DIR/program" ||
    e2e_fail "$serial not labelled: $(cat "$E2E_DIR/program")"
done
grep -q "^programmés 2 · à reprendre 0 · restants 0$" "$E2E_DIR/program" ||
  e2e_fail "no summary: $(cat "$E2E_DIR/program")"
px3 fleet status lot >"$E2E_DIR/status" || e2e_fail "status: $(cat "$E2E_DIR/status")"
grep -q "^100002  programmé le .* sur sim:[12]$" "$E2E_DIR/status" || e2e_fail "$(cat "$E2E_DIR/status")"
PX3_BACKUP_DIR=lot/sauvegardes px3 journal --serie 100001 >"$E2E_DIR/journal" ||
  e2e_fail "journal: $(cat "$E2E_DIR/journal")"
grep -qE "vérification +100001 .*réussi" "$E2E_DIR/journal" || e2e_fail "$(cat "$E2E_DIR/journal")"
px3 fleet program lot --port sim:1 2>"$E2E_DIR/again" || e2e_fail "a done fleet: $(cat "$E2E_DIR/again")"
grep -q "déjà programmés" "$E2E_DIR/again" || e2e_fail "$(cat "$E2E_DIR/again")"

wait "$pid"
status=$?
[ "$status" = 130 ] || e2e_fail "ended with $status, not by the signal: $(cat "$E2E_DIR/stop")"
grep -q "^sim:3 : fin : arrêté$" "$E2E_DIR/stop" || e2e_fail "$(cat "$E2E_DIR/stop")"
grep -q "sim:3 a laissé le poste 200001 programmé en partie" "$E2E_DIR/stop" || e2e_fail "$(cat "$E2E_DIR/stop")"
px3 fleet status lot2 >"$E2E_DIR/status2" && e2e_fail "an unfinished fleet said done"
grep -q "^200001  à reprendre" "$E2E_DIR/status2" || e2e_fail "$(cat "$E2E_DIR/status2")"
grep -q "^200002  restant$" "$E2E_DIR/status2" || e2e_fail "$(cat "$E2E_DIR/status2")"
e2e_pass
