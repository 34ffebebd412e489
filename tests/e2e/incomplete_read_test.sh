# A read of a simulated set that leaves a record out, on the real clock:
# "Lecture" fails with " Echec dans la liaison", keeps no copy and leaves the
# configuration loaded; the next read, whole, is taken and kept.
# Run as: bash incomplete_read_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_TIMEOUT=40

E2E_COMMAND="PX3_SERIAL=sim PX3_SIM_FAULTS=skip@read-record#2 \"$E2E_PROGRAM\""
e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar

e2e_open_eeprom
e2e_type "l"                                   # Lecture: the second record never comes
e2e_wait_for "lecture en cours" 10
e2e_wait_for "Echec dans la liaison"
e2e_screen_has " PROGDEF.PX3" || e2e_fail "the failed read cleared the file name"
! ls "$E2E_WORK/sauvegardes/"*.PX3 >/dev/null 2>&1 ||
  e2e_fail "the failed read left a copy: $(ls "$E2E_WORK/sauvegardes")"
e2e_keys Space
e2e_wait_gone "Echec dans la liaison"

e2e_type "l"                                   # the next read is whole
e2e_wait_for "lecture en cours" 10
e2e_wait_gone " PROGDEF.PX3"
e2e_wait_until "$E2E_TIMEOUT" sh -c "ls '$E2E_WORK/sauvegardes/'*.PX3 >/dev/null 2>&1" ||
  e2e_fail "the whole read left no copy"

e2e_keys Escape
e2e_wait_gone "│Prog. défaut │"
e2e_type "s"
e2e_expect_exit 0
e2e_pass
