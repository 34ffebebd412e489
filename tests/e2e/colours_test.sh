# px3's colours on a real terminal: "Couleurs" > "Item non actif" changes the
# menu bar's colours at once, "Sauvegarde" writes COULEUR.3PX, and the next
# start shows the bar in the saved colours.
# Run as: bash colours_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The colour escape in front of "ichier" on the top row: the normal colours
# of the bar's items (the first letter and the highlighted item have their own).
e2e_bar() {
  e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | sed -n '1s/.*\(\x1b\[[0-9;]*m\)ichier.*/\1/p'
}
e2e_bar_is() { [ "$(e2e_bar)" = "$1" ]; }

rm -f "$E2E_WORK/COULEUR.3PX"
e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar
before=$(e2e_bar)
[ -n "$before" ] || e2e_fail "no colours found on the bar"

# "Couleurs", "Item non actif": one to the right (white instead of yellow),
# Enter; the bar is redrawn at once.
e2e_keys Right Right Right Enter
e2e_wait_for "│Item non actif│"
e2e_keys Enter
e2e_wait_for "Couleurs disponibles"
e2e_wait_for "Couleurs des items non actifs"
e2e_keys Right Enter
e2e_wait_gone "Couleurs disponibles"
e2e_wait_until "$E2E_TIMEOUT" eval '[ "$(e2e_bar)" != "$before" ]' ||
  e2e_fail "the bar kept its colours"
after=$(e2e_bar)

# "Sauvegarde" by its first letter, then Esc and "Sortie".
e2e_type "S"
e2e_wait_until "$E2E_TIMEOUT" test -s "$E2E_WORK/COULEUR.3PX" || e2e_fail "COULEUR.3PX was not written"
e2e_keys Escape
e2e_wait_gone "│Item non actif│"
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored

saved="$E2E_WORK/COULEUR.3PX"
[ "$(wc -l <"$saved")" = 22 ] || e2e_fail "COULEUR.3PX does not have 22 lines"
[ "$(sed -n 2p "$saved")" = $'15\r' ] || e2e_fail "the inactive foreground was not saved as 15"

# The next start: the bar comes back in the saved colours.
e2e_tmux kill-server
rm -f "$E2E_DIR/exit_code"
e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar
e2e_wait_until "$E2E_TIMEOUT" e2e_bar_is "$after" || e2e_fail "the saved colours did not come back"
e2e_type "s"
e2e_expect_exit 0
e2e_pass
