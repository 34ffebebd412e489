# px3 itself in a real terminal: the welcome help, the main menu bar and a
# pull-down, a terminal made too small (keys typed meanwhile dropped),
# "Sortie" with exit code 0 and the terminal given back; a SIGTERM in the
# menus also gives it back.
# Run as: bash main_menu_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start
e2e_wait_for "═ AIDE ═"
e2e_wait_for "Logiciel de personnalisation"
e2e_keys Enter
e2e_wait_for_bar
e2e_wait_for " PROGDEF.PX3"
e2e_wait_gone "═ AIDE ═"

# "Fichier" opens its pull-down below its item.
e2e_keys Right Enter
e2e_wait_for "│Chargement│"
e2e_wait_for "Esc: menu précédent"
e2e_keys Escape
e2e_wait_gone "│Chargement│"

# F1 on the bar shows the item's help and a key closes it.
e2e_keys F1
e2e_wait_for "Chargement d'une personnalisation"
e2e_keys Space
e2e_wait_gone "Chargement d'une personnalisation"

# A terminal made too small shows the notice; enlarged again, the menus come back.
# Keys typed behind the notice are dropped: a blind "s" does not quit.
e2e_resize 60 20
e2e_wait_for "Agrandissez le terminal"
e2e_type "s"
sleep 0.3
e2e_resize 80 25
e2e_wait_for "Personnalisa.        Fichier        EEPROM        Couleurs        Sortie"
e2e_wait_gone "Agrandissez"
sleep 0.3
! e2e_exited || e2e_fail "a key typed behind the notice was acted on"

# "Sortie" by its first letter.
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored

# A stop signal while the menu waits gives the terminal back too.
rm -f "$E2E_DIR/exit_code"
e2e_tmux kill-server >/dev/null 2>&1
e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for "Sortie"
e2e_signal TERM
e2e_expect_exit 143
e2e_assert_restored
e2e_pass
