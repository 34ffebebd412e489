# The journal of the built px3 on the command line, against the simulated
# set on the real clock: a programming killed mid-way is listed as
# interrupted, with the backup made before the kill.
# Run as: bash journal_killed_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
export PX3_SERIAL=sim
px3() { "$E2E_PROGRAM" "$@"; }

# Killed once the programming is a quarter through: the record stays, and
# reads "interrompu".
mkfifo "$E2E_DIR/progress"
# px3 itself in the background, not a shell running it: that is what is killed.
"$E2E_PROGRAM" program --serie 222222 PROGDEF.PX3 2>"$E2E_DIR/progress" &
pid=$!
while IFS= read -r line; do
  case $line in "programmation : 25 %"*) kill -9 "$pid"; break ;; esac
done <"$E2E_DIR/progress"
wait "$pid" 2>/dev/null
px3 journal --serie 222222 >"$E2E_DIR/killed" 2>&1 || e2e_fail "nothing recorded for the killed run"
grep -q "programmation  222222  .*interrompu" "$E2E_DIR/killed" || e2e_fail "$(cat "$E2E_DIR/killed")"
# Its backup was made before the kill, and is named.
grep -qE "[0-9]{8}-[0-9]{6}(-[0-9]+)?\.PX3" "$E2E_DIR/killed" || e2e_fail "the backup is not named"

e2e_pass
