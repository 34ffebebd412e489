# Leaving px3 in a real terminal: Ctrl-C with nothing to lose ends it at
# once; after an edit, Ctrl-C and "Sortie" ask first, "n" goes on and "o"
# leaves; a reading of the set leaves its copy in sauvegardes/.
# Run as: bash quit_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_TIMEOUT=20
question="Personnalisation non sauvegardée. Quitter O/N?"

e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for "Sortie"
e2e_keys C-c
e2e_expect_exit 130
e2e_assert_restored

rm -f "$E2E_DIR/exit_code"
e2e_tmux kill-server >/dev/null 2>&1
e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar
# "Personnalisa." > "Fonctionnalités", the seventh item set to OUI.
e2e_keys Enter Down Down Down Enter
e2e_wait_for "Surpassement porteuse"
e2e_keys Down Down Down Down Down Down Enter
e2e_wait_for "│OUI│"
e2e_keys Enter Escape Escape
e2e_wait_gone "Surpassement porteuse"
e2e_keys C-c
e2e_wait_for "$question"
e2e_type "n"
e2e_wait_gone "$question"
# "EEPROM" > "Lecture": the configuration is then the set's, and kept.
e2e_keys Right Right Enter
e2e_wait_for "│Prog. défaut │"
e2e_keys Down Enter
e2e_wait_for "lecture en cours"
e2e_wait_gone "lecture en cours"
e2e_wait_until "$E2E_TIMEOUT" sh -c "ls '$E2E_WORK/sauvegardes/'*.PX3 >/dev/null 2>&1" ||
  e2e_fail "the read left no copy"
e2e_keys Escape
e2e_wait_gone "│Prog. défaut │"
# Edited again, then "Sortie": asked, "o" leaves.
e2e_keys Left Left Enter Down Down Down Enter
e2e_wait_for "Surpassement porteuse"
e2e_keys Down Down Down Down Down Down Enter
e2e_wait_for "│OUI│"
e2e_keys Enter Escape Escape
e2e_wait_gone "Surpassement porteuse"
e2e_type "s"
e2e_wait_for "$question"
e2e_type "o"
e2e_expect_exit 0
e2e_assert_restored
e2e_pass
