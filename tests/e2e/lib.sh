# Helpers for end-to-end tests of a full-screen program in tmux.
#
# A test script is run as `bash SCRIPT PROGRAM DATA_DIR` and goes:
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"                  # skips the test (exit 0) when tmux is missing
#   e2e_start                      # 80 x 25; or e2e_start COLUMNS ROWS
#   e2e_wait_for "Sélection"       # fails with a screen dump after E2E_TIMEOUT s
#   e2e_keys Down Enter            # tmux key names; e2e_type for literal text
#   e2e_expect_exit 0
#   e2e_assert_restored
#   e2e_pass
#
# The program runs in a fresh temporary directory holding a copy of DATA_DIR
# (when given), with PX3_SERIAL=sim, in a tmux server of its own; everything
# is removed at the end however the script ends (E2E_KEEP=1 keeps the
# directory).

set -u

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_SESSION=px3
E2E_DIR=
E2E_EXIT_CODE=
# Each start gets a tmux server on a socket of its own: a server told to end
# may still be going away when the next start comes, and a new session on
# its socket would fail.
E2E_STARTS=0
E2E_SOCKET=

e2e_log() { printf '%s\n' "$*" >&2; }

e2e_tmux() { LANG=C.UTF-8 tmux -S "$E2E_SOCKET" -f /dev/null "$@"; }

# The screen as text.
e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION" 2>/dev/null; }

e2e_fail() {
  e2e_log "FAIL: $*"
  if [ -n "$E2E_SOCKET" ] && [ -S "$E2E_SOCKET" ]; then
    e2e_log "---- screen ----"
    e2e_screen | sed 's/^/|/' >&2
    e2e_log "----------------"
  fi
  exit 1
}

e2e_pass() {
  e2e_log "PASS"
  exit 0
}

e2e_cleanup() {
  [ -n "$E2E_DIR" ] || return 0
  local socket
  for socket in "$E2E_DIR"/tmux-*.sock; do
    if [ -S "$socket" ]; then LANG=C.UTF-8 tmux -S "$socket" kill-server >/dev/null 2>&1; fi
  done
  if [ -z "${E2E_KEEP:-}" ]; then rm -rf -- "$E2E_DIR"; else e2e_log "kept $E2E_DIR"; fi
}

# e2e_init PROGRAM [DATA_DIR]
e2e_init() {
  if ! command -v tmux >/dev/null 2>&1; then
    e2e_log "SKIP: tmux is not installed"
    exit 0
  fi
  [ $# -ge 1 ] || e2e_fail "usage: $0 PROGRAM [DATA_DIR]"
  [ -x "$1" ] || e2e_fail "no program at $1"
  [ $# -lt 2 ] || [ -d "$2" ] || e2e_fail "no data directory at $2"
  E2E_PROGRAM=$(realpath "$1")
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/px3-e2e.XXXXXX") || e2e_fail "cannot make a directory"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM HUP
  mkdir "$E2E_DIR/work"
  if [ $# -ge 2 ]; then cp -R "$2/." "$E2E_DIR/work/" || e2e_fail "cannot copy $2"; fi
  E2E_WORK="$E2E_DIR/work"
  E2E_SOCKET="$E2E_DIR/tmux-0.sock"
}

# e2e_start [COLUMNS ROWS]: starts the program in a detached tmux session.
# The wrapper writes the exit code to a file and then prints E2E-EXITED, so
# the text after the program is the shell's own. E2E_COMMAND, when set, is
# the command line run instead of the program. With job control on, a
# program suspended by Ctrl-Z shows E2E-SUSPENDED until e2e_resume. The
# terminal's settings (stty -g) are kept from before and after the program,
# and core files are off unless E2E_CORE_LIMIT says otherwise.
e2e_start() {
  local columns=${1:-80} rows=${2:-25}
  local command=${E2E_COMMAND:-PX3_SERIAL=sim \"$E2E_PROGRAM\"}
  cat >"$E2E_DIR/run.sh" <<WRAPPER
cd "$E2E_WORK" || exit 1
ulimit -c ${E2E_CORE_LIMIT:-0} 2>/dev/null
stty -g > "$E2E_DIR/stty_before"
set -m
$command
rc=\$?
while [ "\$rc" -eq 148 ]; do
  echo "E2E-SUSPENDED"
  read -r _
  fg >/dev/null
  rc=\$?
done
stty -g > "$E2E_DIR/stty_after"
echo "\$rc" > "$E2E_DIR/exit_code"
echo "E2E-EXITED \$rc"
exec sleep 3600
WRAPPER
  E2E_STARTS=$((E2E_STARTS + 1))
  E2E_SOCKET="$E2E_DIR/tmux-$E2E_STARTS.sock"
  e2e_tmux new-session -d -s "$E2E_SESSION" -x "$columns" -y "$rows" "bash $E2E_DIR/run.sh" ||
    e2e_fail "tmux could not start"
}

# Keys by tmux name (Enter, Escape, Up, F1, C-c, ...) or plain text.
e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# Literal text, UTF-8 (é arrives as one character).
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"; }

e2e_resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

# A tmux format of the pane, such as #{alternate_on}.
e2e_pane() { e2e_tmux display-message -p -t "$E2E_SESSION" "$1"; }

# Runs a shell test until it holds, for at most TIMEOUT seconds.
e2e_wait_until() {
  local timeout=$1
  shift
  local tries=$((timeout * 20))
  while [ "$tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    sleep 0.05
    tries=$((tries - 1))
  done
  return 1
}

e2e_screen_has() { e2e_screen | grep -qF -- "$1"; }
e2e_screen_lacks() { ! e2e_screen_has "$1"; }

# e2e_wait_for TEXT [TIMEOUT]: until TEXT is on the screen.
e2e_wait_for() {
  e2e_wait_until "${2:-$E2E_TIMEOUT}" e2e_screen_has "$1" || e2e_fail "\"$1\" did not appear"
}

# e2e_wait_gone TEXT [TIMEOUT]: until TEXT has left the screen.
e2e_wait_gone() {
  e2e_wait_until "${2:-$E2E_TIMEOUT}" e2e_screen_lacks "$1" || e2e_fail "\"$1\" stayed on the screen"
}

# e2e_wait_for_bar: until the main menu bar shows and its keyboard flush is
# over. The bar is drawn as the flush starts, and keys typed in the 100 ms
# after it are dropped as typed ahead, so the first key waits for the end.
e2e_wait_for_bar() {
  e2e_wait_for "Personnalisa.        Fichier        EEPROM        Couleurs        Sortie"
  sleep 0.3
}

# The program's process id, while it runs.
e2e_pid() { pgrep -P "$(e2e_pane '#{pane_pid}')" | head -n 1; }

# e2e_signal SIGNAL: sends a signal to the program.
e2e_signal() {
  local pid
  pid=$(e2e_pid)
  [ -n "$pid" ] || e2e_fail "the program is not running"
  kill -s "$1" "$pid"
}

# After Ctrl-Z: waits for the shell to take the terminal back, then lets the
# program go on in the foreground.
e2e_resume() {
  e2e_wait_for "E2E-SUSPENDED"
  e2e_keys Enter
}

e2e_exited() { [ -s "$E2E_DIR/exit_code" ]; }

# e2e_wait_exit [TIMEOUT]: until the program has ended; sets E2E_EXIT_CODE.
e2e_wait_exit() {
  e2e_wait_until "${1:-$E2E_TIMEOUT}" e2e_exited || e2e_fail "the program did not end"
  E2E_EXIT_CODE=$(cat "$E2E_DIR/exit_code")
}

# e2e_expect_exit CODE [TIMEOUT]
e2e_expect_exit() {
  e2e_wait_exit "${2:-$E2E_TIMEOUT}"
  [ "$E2E_EXIT_CODE" = "$1" ] || e2e_fail "exit code $E2E_EXIT_CODE, expected $1"
}

# After the program ended: the terminal is as the shell needs it (main
# screen, visible cursor, normal cursor keys) and the shell's text shows.
e2e_assert_restored() {
  e2e_wait_for "E2E-EXITED"
  [ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "the alternate screen is still on"
  [ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "the cursor is still hidden"
  [ "$(e2e_pane '#{keypad_cursor_flag}')" = 0 ] || e2e_fail "cursor keys are still in application mode"
  cmp -s "$E2E_DIR/stty_before" "$E2E_DIR/stty_after" ||
    e2e_fail "the terminal's settings changed: $(cat "$E2E_DIR/stty_before") -> $(cat "$E2E_DIR/stty_after")"
}
# Opens "EEPROM" from the main bar (its item is the third) and waits for its
# menu, after the connection to the simulated set.
e2e_open_eeprom() {
  e2e_keys Home
  e2e_type "e"
  e2e_wait_for "│Prog. défaut │"
}
