# The terminal backend in a real terminal: drawing, keys, a terminal too
# small, suspend and resume, the exit codes of a stop and of the signals,
# and the terminal given back each time.
# Run as: bash terminal_demo.sh PATH_TO_px3_terminal_demo (it needs no data)
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

start() {
  rm -f "$E2E_DIR/exit_code"
  e2e_tmux kill-server >/dev/null 2>&1
  e2e_start "$@"
  e2e_wait_for "Démo du terminal"
}

# Drawing and keys.
start
e2e_wait_for "╔═ Démo du terminal ═══"
e2e_wait_for "░░░░░░░░░░░░░░░░"
e2e_wait_for "↑↓→← àéèçù"
check_key() {
  e2e_keys "$1"
  e2e_wait_for "Touche : $2 "
}
check_key Up "0 72"
check_key F1 "0 59"
check_key F10 "0 68"
check_key NPage "0 81"
check_key Enter "13"
check_key Escape "27"
e2e_type "é"
e2e_wait_for "Touche : 130 "

# Too small, then large enough again.
e2e_resize 60 20
e2e_wait_for "Agrandissez le terminal"
e2e_wait_for "x 20)."
e2e_resize 80 25
e2e_wait_for "╚═ q : sortie ═"
e2e_wait_gone "Agrandissez"

# Suspended, the shell has its screen; continued, the program is redrawn.
e2e_keys C-z
e2e_resume
e2e_wait_for "╔═ Démo du terminal ═══"
[ "$(e2e_pane '#{alternate_on}')" = 1 ] || e2e_fail "not back on the alternate screen"
check_key Down "0 80"

e2e_keys q
e2e_expect_exit 0
e2e_assert_restored

# A stop of the program, and the stop signals.
start
e2e_keys s
e2e_expect_exit 42
e2e_assert_restored
e2e_wait_for "terminal_demo: stop asked"

start
e2e_keys C-c
e2e_expect_exit 130
e2e_assert_restored

start
e2e_signal TERM
e2e_expect_exit 143
e2e_assert_restored

start
e2e_signal HUP
e2e_expect_exit 129
e2e_assert_restored

e2e_pass
