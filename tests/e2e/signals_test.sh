# Ctrl-\ (SIGQUIT), the faults and every other signal whose default action
# ends a program end px3 at once with that action, and the terminal is given
# back as it was found (main screen, cursor, cursor keys, the same stty
# settings); a quit leaves no core file in the working directory even where
# core files are on.
# Run as: bash signals_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

start() {
  rm -f "$E2E_DIR/exit_code"
  e2e_tmux kill-server >/dev/null 2>&1
  e2e_start
  e2e_wait_for "═ AIDE ═"
  e2e_keys Enter
  e2e_wait_for "Sortie"
}

E2E_CORE_LIMIT=unlimited
start
e2e_keys 'C-\'
e2e_expect_exit 131
e2e_assert_restored
cores=$(find "$E2E_WORK" -maxdepth 1 -name 'core*')
[ -z "$cores" ] || e2e_fail "a quit left a core file: $cores"

E2E_CORE_LIMIT=0
for signal in SEGV BUS FPE ABRT ILL TRAP SYS USR1 USR2 ALRM XCPU VTALRM PROF PWR STKFLT IO \
  PIPE RTMIN RTMAX; do
  start
  e2e_signal "$signal"
  e2e_expect_exit $((128 + $(kill -l "$signal")))
  e2e_assert_restored
done
e2e_pass
