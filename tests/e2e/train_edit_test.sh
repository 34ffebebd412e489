# px3 editing a sequence train and a sequence and saving them:
# "Personnalisa." > "Appel Sélectif" > "OUI" > "Programmation" > "Prog.
# avancée" > "Suites de séquences" > "Transfert d'appel" gets relay with
# inter-sequence 1, then call; "Séquences" > "Générales" > "Relais" > "tons"
# becomes 9876; "Fichier" > "Sauvegarde" writes TRAIN.PX3, whose train 7
# bytes (0x0CF-0x0D8) hold the two entries, whose relay tones (0x034-0x036)
# are the new ones and whose other bytes are the factory configuration's.
# Run as: bash train_edit_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar

e2e_keys Enter
e2e_wait_for "│Appel Sélectif │"
e2e_keys Down Down Enter
e2e_wait_for "│OUI│"
e2e_keys Enter
e2e_wait_for "│Programmation  │"
e2e_keys Down Enter
e2e_wait_for "Prog. avancée"
e2e_keys Enter
e2e_wait_for "│Suites de séquences│"
e2e_keys Down Down Enter
e2e_wait_for "│Transfert d'appel"
e2e_keys Down Down Down Down Down Down Enter
e2e_wait_for "Modification O/N?"
e2e_type "o"
e2e_wait_for "Plus de séquence"
e2e_keys Down Down Enter
e2e_wait_for "Pas d'inter."
e2e_keys Enter
e2e_wait_for "Mod. séq. 2"
e2e_keys Down Down Down Enter
e2e_wait_for "Modif. de l'interseq. 2"
e2e_keys Up Enter
e2e_wait_for "Mod. séq. 3"
e2e_keys Up Enter
e2e_wait_for "relais       +    interséquence de"
e2e_wait_for "appel        +    pas d'interséquence"

# The relay sequence's tones, from the sequences menu.
e2e_keys Escape
e2e_wait_gone "│Transfert d'appel"
e2e_keys Up Up Enter
e2e_wait_for "│Générales│"
e2e_keys Enter
e2e_wait_for "│Identité │"
e2e_keys Down Down Enter
e2e_wait_for "│Variables│"
e2e_keys Down Enter
e2e_wait_for "Nouvelle séquence :"
# Four tones and Enter (a fifth would end the field by itself).
e2e_type "9876"
e2e_keys Enter
e2e_wait_gone "Nouvelle séquence :"
e2e_wait_for "relais     CCIR    9    8    7    6  "

# Back to the menu bar, one menu at a time.
for gone in "│Variables│" "│Identité │" "│Générales│" "│Suites de séquences│" "Prog. avancée" \
  "│Programmation  │" "│OUI│" "│Appel Sélectif │"; do
  e2e_keys Escape
  e2e_wait_gone "$gone"
done

e2e_keys Right Enter
e2e_wait_for "│Sauvegarde│"
e2e_type "s"
e2e_wait_for "Esc: sélection titre"
e2e_keys Escape
e2e_wait_for "Entrez le nom du fichier"
e2e_type "train"
e2e_keys Enter
e2e_wait_gone "sauvegarde dans"
saved="$E2E_WORK/TRAIN.PX3"
[ -f "$saved" ] || e2e_fail "TRAIN.PX3 was not written"

# Line n holds index n - 1. Train 7: relay (nibble 2) with inter-sequence 1,
# call (nibble 3) without, then eight empty entries. The relay sequence:
# standard CCIR (0) and 9, then 8 7, then 6 and no tone (0x09, 0x87, 0x6F);
# its one variable tone (the third) keeps the relay count at 0x01A.
expected=$(tr -d '\r' <"$E2E_WORK/PROGDEF.PX3" |
  awk 'NR == 53 { $0 = 9 } NR == 54 { $0 = 135 } NR == 55 { $0 = 111 }
       NR == 208 { $0 = 33 } NR == 209 { $0 = 48 } NR >= 210 && NR <= 217 { $0 = 255 } { print }')
actual=$(tr -d '\r' <"$saved")
[ "$actual" = "$expected" ] || e2e_fail "TRAIN.PX3 differs: $(diff <(echo "$expected") <(echo "$actual") | head -20)"

e2e_keys Escape
e2e_wait_gone "│Sauvegarde│"
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored
e2e_pass
