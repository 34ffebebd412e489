# "Impression" with a print spooler that does not answer (fake lpstat and lp
# that sleep, first on PATH): the screen goes on answering, Esc gives up
# with "impression abandonnée", the sleeping program is ended, and px3 goes
# on; SIGTERM meanwhile ends px3 and lp with it; then PX3_PRINTER naming a
# regular file is refused at once, the file left as it was.
# Run as: bash hung_spooler_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

fake="$E2E_DIR/bin"
mkdir "$fake"
# lpstat sleeps when HUNG_LPSTAT is set, and otherwise says a printer takes
# jobs; lp always sleeps. Each leaves its process id, to see it ended.
cat >"$fake/lpstat" <<'FAKE'
#!/bin/sh
if [ -n "$HUNG_LPSTAT" ]; then echo $$ >"$E2E_PIDS/lpstat"; exec sleep 60; fi
case "$1" in
  -d) echo "system default destination: Bureau" ;;
  -a) echo "Bureau accepting requests since Mon 01 Jan 2024" ;;
esac
FAKE
cat >"$fake/lp" <<'FAKE'
#!/bin/sh
echo $$ >"$E2E_PIDS/lp"
exec sleep 60
FAKE
chmod +x "$fake/lpstat" "$fake/lp"
pids="$E2E_DIR/pids"
mkdir "$pids"

# Opens "Fichier" > "Impression" and gives no serial number.
print() {
  e2e_keys Home
  e2e_type "f"
  e2e_wait_for "│Sauvegarde│"
  e2e_type "i"
  e2e_wait_for "Numéro de série :"
  e2e_keys Escape
  e2e_wait_gone "Numéro de série :"
}

ended() { ! kill -0 "$(cat "$pids/$1")" 2>/dev/null; }

# start_px3 SETTINGS: px3 afresh with those environment settings, up to the
# main menu bar.
start_px3() {
  E2E_COMMAND="$1 PX3_SERIAL=sim \"$E2E_PROGRAM\""
  e2e_tmux kill-server >/dev/null 2>&1
  rm -f "$E2E_DIR/exit_code" "$pids"/*
  e2e_start
  e2e_wait_for "═ AIDE ═"
  e2e_keys Enter
  e2e_wait_for_bar
}
spooler="PATH=\"$fake:\$PATH\" E2E_PIDS=\"$pids\" PX3_PRINTER=lp"

for hung in lp lpstat; do
  hung_lpstat=
  [ "$hung" = lpstat ] && hung_lpstat=1
  start_px3 "$spooler HUNG_LPSTAT=$hung_lpstat"
  print
  e2e_wait_until 10 test -s "$pids/$hung" || e2e_fail "$hung was not run"
  e2e_wait_for "Esc : abandon de l'impression"
  e2e_keys Escape
  e2e_wait_for "impression abandonnée"
  ended "$hung" || e2e_fail "$hung still runs after Esc"
  e2e_keys Enter
  e2e_wait_gone "impression abandonnée"
  e2e_keys Escape
  e2e_wait_gone "│Sauvegarde│"
  e2e_type "s"
  e2e_expect_exit 0
  e2e_assert_restored
done

# SIGTERM while lp hangs ends px3 at once, the terminal given back and lp
# ended with it.
start_px3 "$spooler"
print
e2e_wait_until 10 test -s "$pids/lp" || e2e_fail "lp was not run"
e2e_signal TERM
e2e_expect_exit 143
e2e_assert_restored
ended lp || e2e_fail "lp still runs after px3 ended"

printf 'notes\n' >"$E2E_WORK/notes.txt"
start_px3 "PX3_PRINTER=\"$E2E_WORK/notes.txt\""
e2e_keys Home
e2e_type "f"
e2e_wait_for "│Sauvegarde│"
e2e_type "i"
e2e_wait_for "PX3_PRINTER désigne un fichier : écrivez file:CHEMIN"
e2e_screen_lacks "Numéro de série" || e2e_fail "the serial number was asked first"
e2e_keys Enter
e2e_wait_gone "PX3_PRINTER désigne un fichier"
e2e_keys Escape
e2e_wait_gone "│Sauvegarde│"
e2e_type "s"
e2e_expect_exit 0
[ "$(cat "$E2E_WORK/notes.txt")" = notes ] || e2e_fail "the file PX3_PRINTER names was written"
PX3_PRINTER="$E2E_WORK/notes.txt" "$E2E_PROGRAM" print "$E2E_WORK/PROGDEF.PX3" 2>"$E2E_DIR/print.err"
status=$?
[ "$status" = 2 ] || e2e_fail "px3 print ended with $status"
grep -qF "PX3_PRINTER désigne un fichier : écrivez file:CHEMIN" "$E2E_DIR/print.err" ||
  e2e_fail "px3 print did not say why: $(cat "$E2E_DIR/print.err")"
[ "$(cat "$E2E_WORK/notes.txt")" = notes ] || e2e_fail "px3 print wrote the file"
e2e_pass
