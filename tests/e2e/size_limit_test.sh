# px3 under a file size limit (ulimit -f 1: 1024 bytes) smaller than a
# configuration file: a save from the screens shows "écriture impossible" and
# px3 goes on, a read or a printout to a file on the command line says
# "fichier trop grand" with the limit; each time the old file stays as it
# was, no temporary is left, and the terminal is given back as it was found.
# Run as: bash size_limit_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

cd "$E2E_WORK" || e2e_fail "no work folder"
printf 'old\r\n' >ESSAI1.PX3
no_temporary() {
  local left
  left=$(find "$E2E_WORK" -name '.*.tmp')
  [ -z "$left" ] || e2e_fail "a temporary was left: $left"
}

E2E_COMMAND="(ulimit -f 1; PX3_SERIAL=sim exec \"$E2E_PROGRAM\")"
e2e_start
e2e_wait_for "═ AIDE ═"
e2e_keys Enter
e2e_wait_for_bar
e2e_keys Right Enter
e2e_wait_for "│Sauvegarde│"
e2e_type "s"
e2e_wait_for "Esc: sélection titre"
e2e_keys Escape
e2e_wait_for "Entrez le nom du fichier"
e2e_type "essai1"
e2e_keys Enter
e2e_wait_for "O/N"
e2e_type "o"
e2e_wait_for "écriture impossible"
e2e_keys Enter
e2e_wait_gone "écriture impossible"
[ "$(cat ESSAI1.PX3)" = "$(printf 'old\r\n')" ] || e2e_fail "the old file changed"
no_temporary
e2e_keys Escape
e2e_wait_gone "│Sauvegarde│"
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored

(ulimit -f 1; PX3_SERIAL=sim "$E2E_PROGRAM" read ESSAI1.PX3 --remplacer) >/dev/null 2>"$E2E_DIR/read.err"
status=$?
[ "$status" = 2 ] || e2e_fail "px3 read ended with $status: $(cat "$E2E_DIR/read.err")"
# The message may be cut into lines of 80 columns: its lines joined back.
tr '\n' ' ' <"$E2E_DIR/read.err" | tr -s ' ' |
  grep -qF "ESSAI1.PX3 : fichier trop grand (limite de taille des fichiers : 1024 octets)" || e2e_fail "px3 read did not say why: $(cat "$E2E_DIR/read.err")"
[ "$(cat ESSAI1.PX3)" = "$(printf 'old\r\n')" ] || e2e_fail "px3 read changed the old file"
no_temporary

(ulimit -f 1; "$E2E_PROGRAM" print PROGDEF.PX3 -o ESSAI1.PX3) 2>"$E2E_DIR/print.err"
status=$?
[ "$status" = 2 ] || e2e_fail "px3 print ended with $status"
grep -qF "fichier trop grand" "$E2E_DIR/print.err" || e2e_fail "px3 print did not say why"
[ "$(cat ESSAI1.PX3)" = "$(printf 'old\r\n')" ] || e2e_fail "px3 print changed the old file"
no_temporary
e2e_pass
