# The checks and the printout in the built px3: "Programmation" of a
# configuration whose preferred channel does not exist shows the check's
# alert and sends nothing to the simulated set; after loading a consistent
# file it programs. "Impression" then writes the printout to the file that
# PX3_PRINTER names.
# Run as: bash checks_print_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_TIMEOUT=40

# The start-up file with preferred channel 9 (image index 0xD9, line 218),
# which the factory plan does not hold; GOOD.PX3 is the factory file.
cp "$E2E_WORK/PROGDEF.PX3" "$E2E_WORK/GOOD.PX3"
sed -i '218s/^[0-9]*/9/' "$E2E_WORK/PROGDEF.PX3"
export PX3_PRINTER="file:$E2E_WORK/printout.txt"

e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar

e2e_open_eeprom
e2e_keys Enter                                 # Programmation, the first item: refused
e2e_wait_for " numéro de canal préférentiel"
e2e_wait_for " associé à un canal non défini"
e2e_screen_lacks "programmation en cours" || e2e_fail "programming started"
[ ! -e "$E2E_WORK/RADIO.SIM" ] || e2e_fail "the simulated set was programmed"
e2e_keys Space
e2e_wait_gone " numéro de canal préférentiel"
e2e_keys Escape
e2e_wait_gone "│Prog. défaut │"

# "Fichier" > "Chargement" of GOOD.PX3, the first file of the list.
e2e_type "f"
e2e_wait_for "│Sauvegarde│"
e2e_type "c"
e2e_wait_for "Esc: annulation"
e2e_wait_for "GOOD.PX3"
e2e_keys Enter
e2e_wait_gone "Esc: annulation"
e2e_screen | sed -n 24p | grep -q "^ GOOD.PX3" || e2e_fail "GOOD.PX3 was not loaded"

# "Impression" without a serial number, into the file.
e2e_type "i"
e2e_wait_for "Numéro de série :"
e2e_keys Escape
e2e_wait_gone "Numéro de série :"
e2e_wait_until 10 test -s "$E2E_WORK/printout.txt" || e2e_fail "nothing was printed"
grep -aq "fichier :  GOOD.PX3" "$E2E_WORK/printout.txt" || e2e_fail "the printout has no header"
grep -aq "Canal  1    156,52500    156,52500" "$E2E_WORK/printout.txt" ||
  e2e_fail "the printout has no frequency table"
e2e_keys Escape
e2e_wait_gone "│Sauvegarde│"

e2e_open_eeprom
e2e_keys Enter                                 # Programmation: accepted
e2e_wait_for "programmation en cours" 10
e2e_wait_for "programmation terminée" 20
e2e_wait_gone "programmation terminée"
[ -s "$E2E_WORK/RADIO.SIM" ] || e2e_fail "the simulated set kept nothing"
cmp -s <(sed -n 218p "$E2E_WORK/RADIO.SIM") <(sed -n 218p "$E2E_WORK/GOOD.PX3") ||
  e2e_fail "the set does not hold the loaded configuration"

e2e_keys Escape
e2e_wait_gone "│Prog. défaut │"
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored
e2e_pass
