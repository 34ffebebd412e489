# px3 saving and loading configuration files on the real file system:
# "Fichier" > "Sauvegarde" into the working directory writes ESSAI1.PX3
# (510 lines, the factory configuration unchanged), "Chargement" of another
# file and then of it names each in the status field, and "Sortie" ends.
# Run as: bash save_load_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# Row 24 starts with the status field: a blank, then the file name.
e2e_status_is() { e2e_screen | sed -n 24p | grep -q "^ $1\( \|$\)"; }
e2e_wait_status() {
  e2e_wait_until "$E2E_TIMEOUT" e2e_status_is "$1" || e2e_fail "the status field does not show $1"
}

e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar
e2e_wait_status "PROGDEF.PX3"

# "Fichier", then "Sauvegarde" by its first letter: the directory list opens
# on the working directory, and Esc chooses it.
e2e_keys Right Enter
e2e_wait_for "│Sauvegarde│"
e2e_type "s"
e2e_wait_for "Esc: sélection titre"
e2e_keys Escape
e2e_wait_for "sauvegarde dans"
e2e_wait_for "Entrez le nom du fichier"
e2e_type "essai1"
e2e_keys Enter
e2e_wait_gone "sauvegarde dans"
e2e_wait_status "ESSAI1.PX3"
saved="$E2E_WORK/ESSAI1.PX3"
[ -f "$saved" ] || e2e_fail "ESSAI1.PX3 was not written"
[ "$(wc -l <"$saved")" = 510 ] || e2e_fail "ESSAI1.PX3 does not have 510 lines"
[ "$(tr -d '\r' <"$saved" | grep -c '^[0-9]\{1,3\}$')" = 510 ] || e2e_fail "ESSAI1.PX3 has lines that are not numbers"
cmp -s "$saved" "$E2E_WORK/PROGDEF.PX3" || e2e_fail "saving the factory configuration changed it"

# "Chargement": the list shows ESSAI1.PX3 then PROGDEF.PX3; load the second,
# then the first.
e2e_type "c"
e2e_wait_for "Esc: annulation"
e2e_wait_for "PROGDEF.PX3"
e2e_keys Right Enter
e2e_wait_gone "Esc: annulation"
e2e_wait_status "PROGDEF.PX3"
e2e_type "c"
e2e_wait_for "Esc: annulation"
e2e_keys Enter
e2e_wait_gone "Esc: annulation"
e2e_wait_status "ESSAI1.PX3"

# The file menu closes with Esc; "Sortie" ends the program.
e2e_keys Escape
e2e_wait_gone "│Sauvegarde│"
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored
e2e_pass
