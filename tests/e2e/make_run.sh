# `make run` twice in a row: the first run saves a configuration file in the
# demo directory, the second starts with that file still there and the
# shipped files not copied over it.
# Run as: bash make_run.sh SOURCE_DIR BUILD_DIR WERROR
source "$(dirname "$0")/lib.sh"
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WERROR" >&2; exit 1; }
source_dir=$1 build_dir=$2 werror=$3
e2e_init "$build_dir/px3"
E2E_TIMEOUT=60
demo="$E2E_WORK/demo"
E2E_COMMAND="make -s -C \"$source_dir\" run BUILD_DIR=\"$build_dir\" DEMO_DIR=\"$demo\" WERROR=$werror"

e2e_start
e2e_wait_for "═ AIDE ═"
[ -f "$demo/PROGDEF.PX3" ] && [ -f "$demo/px3aide.hlp" ] || e2e_fail "the data files were not copied"
e2e_keys Enter
e2e_wait_for_bar
# "Fichier" > "Sauvegarde" into the demo directory as GARDE.PX3.
e2e_keys Right Enter
e2e_wait_for "│Sauvegarde│"
e2e_type "s"
e2e_wait_for "Esc: sélection titre"
e2e_keys Escape
e2e_wait_for "Entrez le nom du fichier"
e2e_type "garde"
e2e_keys Enter
e2e_wait_gone "sauvegarde dans"
[ -f "$demo/GARDE.PX3" ] || e2e_fail "GARDE.PX3 was not written"
# Esc and a letter typed together are one Alt key: wait for the menu to go.
e2e_keys Escape
e2e_wait_gone "│Sauvegarde│"
e2e_type "s"
e2e_expect_exit 0

# A shipped file the user changed is not copied over again either.
echo "kept" >>"$demo/px3aide.hlp"
rm -f "$E2E_DIR/exit_code"
e2e_tmux kill-server >/dev/null 2>&1
e2e_start
e2e_wait_for "═ AIDE ═"
[ -f "$demo/GARDE.PX3" ] || e2e_fail "the second run lost GARDE.PX3"
[ "$(tail -n 1 "$demo/px3aide.hlp")" = kept ] || e2e_fail "the help file was copied over"
e2e_keys Enter
e2e_wait_for_bar
e2e_type "s"
e2e_expect_exit 0
e2e_assert_restored
e2e_pass
