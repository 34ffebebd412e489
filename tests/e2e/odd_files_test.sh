# The built px3 with a FIFO, then /dev/zero, in place of its factory file: it
# neither hangs in open() nor reads without end, but ends after the welcome
# help, as without the file, and says once the terminal is back which file it
# refused and why.
# Run as: bash odd_files_test.sh PATH_TO_px3 DATA_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The message may wrap at the screen's edge, or be cut into lines of 80
# columns by px3: looked for in the rows joined back, blanks run together.
said() {
  e2e_tmux capture-pane -p -J -t "$E2E_SESSION" | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$1"
}

cd "$E2E_WORK" || e2e_fail "no work folder"
rm PROGDEF.PX3
mkfifo PROGDEF.PX3 || e2e_fail "cannot make a FIFO"
e2e_start
e2e_wait_for "═ AIDE ═" 10   # the welcome help is still shown, then px3 ends
e2e_keys Enter
e2e_wait_for "E2E-EXITED 1" 10
said "PROGDEF.PX3 (ce n'est pas un fichier ordinaire)" ||
  e2e_fail "the FIFO is not named as refused"
e2e_tmux kill-session -t "$E2E_SESSION"

rm PROGDEF.PX3
ln -s /dev/zero progdef.px3   # found whatever its letter case, refused all the same
e2e_start
e2e_wait_for "═ AIDE ═" 10   # the welcome help is still shown, then px3 ends
e2e_keys Enter
e2e_wait_for "E2E-EXITED 1" 10
said "progdef.px3 (ce n'est pas un fichier ordinaire)" ||
  e2e_fail "/dev/zero is not named as refused"
e2e_pass
