# Ctrl-C and SIGTERM end the command line's set commands at once, while
# px3 waits for the set and in the middle of a transfer: the line is given
# back as it was, the message says what the set holds and names the backup
# just made, and px3 ends by the signal, so that a shell loop over several
# sets stops at the first Ctrl-C.
# Run as: bash cli_stop_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_TIMEOUT=30

# A line where no set ever answers: a pseudo-terminal of a session of its own.
e2e_tmux new-session -d -s line -x 80 -y 5 "sleep 3600" || e2e_fail "tmux could not start"
line_tty=$(e2e_tmux display-message -p -t line '#{pane_tty}')
[ -c "$line_tty" ] || e2e_fail "no terminal for the line: $line_tty"
line_before=$(stty -F "$line_tty" -g)

# The loops run as a script does, in the terminal's foreground group; the
# wrapper around them outlives the Ctrl-C to report the loop's status.
loop_command() { echo "set +m; trap : INT; bash \"$1\""; }

restart() {
  rm -f "$E2E_DIR/exit_code"
  e2e_tmux kill-session -t "$E2E_SESSION" >/dev/null 2>&1
  e2e_start 100 40
}

# A loop of three reads from a silent set, stopped by Ctrl-C during the first
# connection wait.
cat >"$E2E_DIR/loop_wait.sh" <<EOF
for i in 1 2 3; do
  PX3_SERIAL="$line_tty" "$E2E_PROGRAM" read lu\$i.px3 --attente 60
  echo "LOOP-STATUS \$i \$?"
done
echo "LOOP-DONE"
EOF
E2E_COMMAND=$(loop_command "$E2E_DIR/loop_wait.sh") restart
e2e_wait_for "Ctrl-C pour abandonner"
sleep 0.5
e2e_keys C-c
e2e_expect_exit 130 5
e2e_wait_for "px3 : abandon dans la liaison"
e2e_wait_for "px3 : le poste n'a pas été modifié"
e2e_screen_lacks "LOOP-STATUS" || e2e_fail "the loop went on after Ctrl-C"
e2e_screen_lacks "LOOP-DONE" || e2e_fail "the loop went on after Ctrl-C"
[ ! -e "$E2E_WORK/lu1.px3" ] || e2e_fail "a stopped read left a file"
[ "$(stty -F "$line_tty" -g)" = "$line_before" ] || e2e_fail "the line's settings were not given back"

# The same loop, programming the simulated set, stopped in the middle of the
# first programming: the set may hold part of it, and the backup says what
# it held before.
cat >"$E2E_DIR/loop_program.sh" <<EOF
for i in 1 2 3; do
  PX3_SERIAL=sim "$E2E_PROGRAM" program PROGDEF.PX3 --attente 10
  echo "LOOP-STATUS \$i \$?"
done
echo "LOOP-DONE"
EOF
E2E_COMMAND=$(loop_command "$E2E_DIR/loop_program.sh") restart
programming_under_way() { e2e_screen | grep -q '^programmation \[#####'; }
e2e_wait_until 30 programming_under_way || e2e_fail "the programming did not get under way"
e2e_keys C-c
e2e_expect_exit 130 5
e2e_wait_for "px3 : abandon dans la liaison"
e2e_wait_for "px3 : le poste est peut-être programmé en partie"
backup=$(ls "$E2E_WORK"/sauvegardes/*.PX3 2>/dev/null | head -n 1)
[ -n "$backup" ] || e2e_fail "no backup was made"
e2e_wait_for "ce qu'il tenait avant est dans"
# The backup's path may go on the next line, within 80 columns.
e2e_screen | tr '\n' ' ' | tr -s ' ' | grep -qF "ce qu'il tenait avant est dans $backup" ||
  e2e_fail "the message does not name the backup $backup"
e2e_screen_lacks "LOOP-STATUS" || e2e_fail "the loop went on after Ctrl-C"
e2e_screen_lacks "LOOP-DONE" || e2e_fail "the loop went on after Ctrl-C"

# SIGTERM (a service stopping) ends it the same way, with its own status.
E2E_COMMAND="PX3_SERIAL=\"$line_tty\" \"$E2E_PROGRAM\" read lu.px3 --attente 60" restart
e2e_wait_for "Ctrl-C pour abandonner"
sleep 0.5
e2e_signal TERM
e2e_expect_exit 143 5
e2e_wait_for "px3 : abandon dans la liaison"
[ "$(stty -F "$line_tty" -g)" = "$line_before" ] || e2e_fail "the line's settings were not given back"
e2e_pass
