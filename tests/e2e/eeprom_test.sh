# The radio link of the built px3 against the simulated radio set, on the
# real clock: connect, program (with its progress and its confirmed end),
# verify. (eeprom_read_test.sh: a read given up with Esc, and the factory
# programming restored.)
# Run as: bash eeprom_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_TIMEOUT=40

e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar

e2e_open_eeprom
e2e_keys Enter      # Programmation, the first item ("p" would go on to "Prog. défaut")
e2e_wait_for "programmation en cours" 10
e2e_wait_for " % ═"                            # the progress in the frame
e2e_wait_for "programmation terminée"
e2e_wait_gone "programmation terminée"
[ -s "$E2E_WORK/RADIO.SIM" ] || e2e_fail "the simulated set kept nothing"

e2e_type "v"                                   # Vérification
e2e_wait_for "Vérification en cours" 10
e2e_wait_for "vérification réussie"
e2e_keys Space
e2e_wait_gone "vérification réussie"

e2e_keys Escape
e2e_wait_gone "│Prog. défaut │"
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored
e2e_pass
