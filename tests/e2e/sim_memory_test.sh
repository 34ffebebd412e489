# The simulated set with a memory file it cannot write (RADIO.SIM a folder):
# a programming is not confirmed and its verification fails, a factory
# restore fails, and px3 says why once done; it is never told that what it
# sent held.
# Run as: bash sim_memory_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The two runs are independent, each in a folder of its own, and run at once:
# each waits out the set's silence, on a simulated line ten times as fast.
why="le poste simulé n'a pas pu garder sa mémoire, il a refusé la modification : ./RADIO.SIM : ce n'est pas un fichier ordinaire"
check_run() {  # check_run FOLDER EXPECTED_STATUS COMMAND...
  local folder=$1 expected=$2 status
  shift 2
  mkdir -p "$folder/RADIO.SIM"
  cp "$E2E_WORK/PROGDEF.PX3" "$folder/"
  sed '200s/^[0-9]*/7/' "$folder/PROGDEF.PX3" >"$folder/CHANGED.PX3"   # not what the set holds
  (cd "$folder" && PX3_SERIAL=sim PX3_SIM_SPEED=10 "$E2E_PROGRAM" "$@" --attente 10 >/dev/null 2>err)
  status=$?
  [ "$status" = "$expected" ] || { echo "px3 $* ended with $status: $(cat "$folder/err")"; return 1; }
  # The message may be cut into lines of 80 columns: its lines joined back.
  tr '\n' ' ' <"$folder/err" | tr -s ' ' | grep -qF "$why" ||
    { echo "px3 $* did not say why: $(cat "$folder/err")"; return 1; }
  if grep -qF "réussi" "$folder/err"; then echo "px3 $* said it held: $(cat "$folder/err")"; return 1; fi
  [ -d "$folder/RADIO.SIM" ] || { echo "px3 $*: the folder was replaced"; return 1; }
}
check_run "$E2E_WORK/program" 4 program CHANGED.PX3 --sans-sauvegarde >"$E2E_DIR/program.out" 2>&1 &
program=$!
check_run "$E2E_WORK/factory" 3 factory >"$E2E_DIR/factory.out" 2>&1 &
factory=$!
wait "$program" || e2e_fail "$(cat "$E2E_DIR/program.out")"
wait "$factory" || e2e_fail "$(cat "$E2E_DIR/factory.out")"
e2e_pass
