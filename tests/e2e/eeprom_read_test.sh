# The radio link of the built px3 against the simulated radio set, on the
# real clock: Esc during a read, then the factory programming restored and
# read back.
# Run as: bash eeprom_read_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_TIMEOUT=40

e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar

e2e_open_eeprom
e2e_type "l"                                   # Lecture, abandoned with Esc
e2e_wait_for "lecture en cours" 10
sleep 0.3
e2e_keys Escape
e2e_wait_for "Abandon dans la liaison"
e2e_keys Space
e2e_wait_gone "Abandon dans la liaison"

e2e_type "p"          # from "Lecture" the next item with a P: "Prog. défaut"
e2e_wait_for "programmation en cours" 10
e2e_wait_gone "programmation en cours"
e2e_wait_gone " PROGDEF.PX3"          # read back: the status field is cleared

e2e_keys Escape
e2e_wait_gone "│Prog. défaut │"
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored
e2e_pass
