# The command line as a script uses it, with the built px3 and the
# simulated set: fault rehearsal through PX3_SIM_FAULTS, --port before or
# after the command, the image read to a pipe, a FIFO and /dev/null, a full
# standard output reported, px3 ports, and every line said within 80
# columns. The simulated set ten times as fast as the real clock.
# Run as: bash cli_conventions_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
px3=$E2E_PROGRAM
unset PX3_SERIAL PX3_SIM_FAULTS
export PX3_SIM_SPEED=10

# Lines wider than 80 columns (characters, not bytes) in a file.
export LC_ALL=C.UTF-8
wide() {
  local line
  while IFS= read -r line; do [ "${#line}" -le 80 ] || printf '%s\n' "$line"; done <"$1"
}
said() { grep -qF -- "$2" "$1" || e2e_fail "$1 does not say « $2 »: $(cat "$1")"; }

# A set that never answers: the command ends when the wait is over, status 3,
# naming the port and what to check; no file is made.
PX3_SERIAL=sim PX3_SIM_FAULTS=silent@identification "$px3" read x.px3 --attente 1 \
  >out.txt 2>err.txt
rc=$?
[ "$rc" = 3 ] || e2e_fail "a silent set: status $rc, not 3: $(cat err.txt)"
[ ! -e x.px3 ] || e2e_fail "a silent set left x.px3"
said err.txt "n'a pas répondu en 1 s sur sim"
said err.txt "px3 ports"
[ -z "$(wide err.txt)" ] || e2e_fail "wider than 80 columns: $(wide err.txt)"

# A fault setting px3 does not understand: refused before anything, status 2.
PX3_SIM_FAULTS=bavard "$px3" --port sim read x.px3 >out.txt 2>err.txt
rc=$?
[ "$rc" = 2 ] || e2e_fail "a bad PX3_SIM_FAULTS: status $rc, not 2"
said err.txt "« bavard »"

# --port before the command, the image to a pipe.
"$px3" --port sim read - 2>err.txt | sed -n '$=' >lines.txt
[ "${PIPESTATUS[0]}" = 0 ] || e2e_fail "px3 --port sim read -: $(cat err.txt)"
[ "$(cat lines.txt)" = 510 ] || e2e_fail "the pipe got $(cat lines.txt) lines, not 510"
said err.txt "poste lu sur la sortie standard"
[ -z "$(wide err.txt)" ] || e2e_fail "wider than 80 columns: $(wide err.txt)"

# A FIFO is written straight to its reader; /dev/null takes the read and stays.
mkfifo tube
cat tube >from_fifo.px3 &
reader=$!
"$px3" read tube -p sim >/dev/null 2>err.txt || e2e_fail "px3 read tube: $(cat err.txt)"
wait "$reader"
[ -p tube ] || e2e_fail "the FIFO was replaced"
"$px3" verify from_fifo.px3 -p sim >/dev/null 2>&1 || e2e_fail "what the FIFO got is not the set"
"$px3" read /dev/null -p sim >/dev/null 2>err.txt || e2e_fail "px3 read /dev/null: $(cat err.txt)"
[ -c /dev/null ] || e2e_fail "/dev/null was replaced"

# Standard input for a file; a full standard output is an error, with why.
"$px3" check - <PROGDEF.PX3 >out.txt 2>&1 || e2e_fail "px3 check -: $(cat out.txt)"
"$px3" --help >/dev/full 2>err.txt
rc=$?
[ "$rc" = 2 ] || e2e_fail "px3 --help > /dev/full: status $rc, not 2"
said err.txt "écriture impossible sur la sortie standard : plus de place sur le support"
"$px3" print PROGDEF.PX3 -o - >/dev/full 2>err.txt
[ $? = 2 ] || e2e_fail "px3 print -o - > /dev/full did not fail"

# px3 ports: the devices found (status 0), or a line on what to check (1).
"$px3" ports >out.txt 2>err.txt
rc=$?
case $rc in
  0) grep -Eq '^/dev/[^ ]+ : (libre|occupé)' out.txt || e2e_fail "px3 ports listed: $(cat out.txt)" ;;
  1) said err.txt "dialout" ;;
  *) e2e_fail "px3 ports: status $rc" ;;
esac

# Every help fits 80 columns.
for command in "" check print diff read program verify factory init ports; do
  "$px3" $command --help >help.txt 2>&1 || e2e_fail "px3 $command --help failed"
  [ -z "$(wide help.txt)" ] || e2e_fail "px3 $command --help is wider than 80: $(wide help.txt)"
done
e2e_pass
