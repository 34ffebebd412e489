# fleet prepare of a large table stopped by real signals at several moments
# of its writing:
# the fleet's folder is whole or absent; TERM, INT and HUP leave nothing
# and end px3 by the signal; what KILL leaves (only DIR.tmp) the next
# preparation removes before it writes the fleet whole.
# Run as: bash fleet_prepare_signals_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_WORK" || e2e_fail "no work folder"
px3() { "$E2E_PROGRAM" "$@"; }

sets=4000
python3 - "$sets" >plan.csv <<'PY'
import sys
digits = "0123456789ABCDE"
print("serie;sequence.identite.tons")
n = i = 0
while n < int(sys.argv[1]):
    v, tones = i, ""
    for _ in range(5):
        tones, v = digits[v % 15] + tones, v // 15
    i += 1
    if tones != "21437":  # the factory programming's identity
        print(f"{300000 + n};{tones}")
        n += 1
PY

# Whole: plan.toml and every file, as the status reads them.
whole() {
  local status
  px3 fleet status "$1" >"$E2E_DIR/status" 2>"$E2E_DIR/status-err"
  status=$?
  [ "$status" = 1 ] && [ ! -s "$E2E_DIR/status-err" ] &&
    [ "$(tail -n 1 "$E2E_DIR/status")" = "programmés 0 · à reprendre 0 · restants $sets" ] &&
    [ "$(ls "$1" | grep -c '\.PX3$')" = "$sets" ]
}

# Until DIR.tmp holds at least N files (or px3 has ended).
written_at_least() {
  local i
  for ((i = 0; i < 3000; i++)); do
    [ "$(ls "$1.tmp" 2>/dev/null | wc -l)" -ge "$2" ] && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}

# The moments are what px3 has written, not times, so that they hold on a
# loaded machine: at once, at its first files, half-way.
n=0 stopped=0 cleared=0
for signal in TERM INT HUP KILL; do
  for files in 0 1 $((sets / 2)); do
    n=$((n + 1))
    lot=lot$n
    moment="$files files"
    # A background job of a script ignores SIGINT: give it back its default.
    python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execv(sys.argv[1], sys.argv[1:])' \
      "$E2E_PROGRAM" fleet prepare PROGDEF.PX3 plan.csv -o "$lot" >"$E2E_DIR/out" 2>"$E2E_DIR/err" &
    pid=$!
    [ "$files" = 0 ] || written_at_least "$lot" "$files" "$pid"
    kill -s "$signal" "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    case "$status" in
      0) whole "$lot" || e2e_fail "$signal at $moment: ended well, not whole: $(cat "$E2E_DIR/err" "$E2E_DIR/status-err")" ;;
      *)
        signo=$(kill -l "$signal")
        [ "$status" = $((128 + signo)) ] || e2e_fail "$signal at $moment: ended with $status: $(cat "$E2E_DIR/err")"
        [ -e "$lot" ] && e2e_fail "$signal at $moment: $lot left, $(ls "$lot" | wc -l) files"
        if [ "$signal" = KILL ]; then
          # What it left, the next preparation removes.
          px3 fleet prepare PROGDEF.PX3 plan.csv -o "$lot" >"$E2E_DIR/out" 2>"$E2E_DIR/err" ||
            e2e_fail "after KILL at $moment: $(cat "$E2E_DIR/err")"
          whole "$lot" || e2e_fail "after KILL at $moment: not whole: $(cat "$E2E_DIR/status-err")"
          tr '\n' ' ' <"$E2E_DIR/err" | tr -s ' ' | grep -q "préparation interrompue retiré : $lot.tmp" &&
            cleared=$((cleared + 1))
        elif grep -q "arrêté ; rien n'est écrit" "$E2E_DIR/err"; then
          stopped=$((stopped + 1))  # in the middle of the writing, not before it began
        fi
        ;;
    esac
    [ -e "$lot.tmp" ] && e2e_fail "$signal at $moment: $lot.tmp left"
  done
done
[ "$stopped" -gt 0 ] || e2e_fail "no stop came while the files were written"
[ "$cleared" -gt 0 ] || e2e_fail "no KILL came while the files were written"
e2e_pass
