# The simulated set with a memory file it cannot write (RADIO.SIM a folder):
# a programming is not confirmed and its verification fails, a factory
# restore fails, and px3 says why once done; it is never told that what it
# sent held.
# Run as: bash sim_memory_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

cd "$E2E_WORK" || e2e_fail "no work folder"
mkdir RADIO.SIM
sed '200s/^[0-9]*/7/' PROGDEF.PX3 >CHANGED.PX3   # not what the set holds
why="le poste simulé n'a pas pu garder sa mémoire, il a refusé la modification : ./RADIO.SIM : ce n'est pas un fichier ordinaire"
for run in "program CHANGED.PX3 --sans-sauvegarde:4" "factory:3"; do
  command=${run%:*}
  expected=${run##*:}
  # shellcheck disable=SC2086
  PX3_SERIAL=sim "$E2E_PROGRAM" $command --attente 10 >/dev/null 2>"$E2E_DIR/err"
  status=$?
  [ "$status" = "$expected" ] || e2e_fail "px3 $command ended with $status: $(cat "$E2E_DIR/err")"
  # The message may be cut into lines of 80 columns: its lines joined back.
  tr '\n' ' ' <"$E2E_DIR/err" | tr -s ' ' | grep -qF "$why" ||
    e2e_fail "px3 $command did not say why: $(cat "$E2E_DIR/err")"
  if grep -qF "réussi" "$E2E_DIR/err"; then e2e_fail "px3 $command said it held: $(cat "$E2E_DIR/err")"; fi
done
[ -d RADIO.SIM ] || e2e_fail "the folder was replaced"
e2e_pass
