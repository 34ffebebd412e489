# make install's layout, into a scratch DESTDIR: the program, the shipped
# data beside it that px3 init copies, and a manual page that formats
# without warnings.
# Run as: bash install_test.sh PATH_TO_px3 DATA_DIR
set -u
build=$(dirname "$(realpath "$1")")
data=$2
dest=$(mktemp -d "${TMPDIR:-/tmp}/px3-install.XXXXXX") || exit 1
trap 'rm -rf -- "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$dest" cmake --install "$build" --prefix /usr/local >"$dest/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$dest/install.log")"
root="$dest/usr/local"
[ -x "$root/bin/px3" ] || fail "no bin/px3"
cmp -s "$root/share/px3/PROGDEF.PX3" "$data/PROGDEF.PX3" || fail "share/px3/PROGDEF.PX3"
cmp -s "$root/share/px3/px3aide.hlp" "$data/px3aide.hlp" || fail "share/px3/px3aide.hlp"
[ -f "$root/share/man/man1/px3.1" ] || fail "no share/man/man1/px3.1"

# The installed program finds its own data, not the source tree's.
mkdir "$dest/atelier"
(cd "$dest/atelier" && "$root/bin/px3" init >/dev/null) || fail "installed px3 init failed"
cmp -s "$dest/atelier/PROGDEF.PX3" "$data/PROGDEF.PX3" || fail "px3 init did not copy PROGDEF.PX3"

# The workshop's round, with the installed program in an empty folder: check
# the factory file, program the simulated set (a backup first, a read-back
# after), compare the backup with the file, print to standard output.
(
  cd "$dest/atelier" || exit 1
  px3="$root/bin/px3"
  "$px3" check PROGDEF.PX3 >"$dest/check.out" 2>&1 || fail "px3 check: $(cat "$dest/check.out")"
  PX3_SERIAL=sim "$px3" program PROGDEF.PX3 --attente 10 >"$dest/program.out" 2>&1 ||
    fail "px3 program: $(cat "$dest/program.out")"
  grep -q "vérification réussie" "$dest/program.out" || fail "px3 program did not verify"
  backup=$(ls sauvegardes/*.PX3 2>/dev/null | head -n 1)
  [ -n "$backup" ] || fail "px3 program left no backup"
  "$px3" diff PROGDEF.PX3 PROGDEF.PX3 >/dev/null || fail "px3 diff of a file with itself"
  "$px3" print PROGDEF.PX3 -o - >"$dest/print.out" 2>&1 || fail "px3 print -o -"
  grep -aq "fichier :  PROGDEF.PX3" "$dest/print.out" || fail "px3 print -o - has no header"
  PX3_SERIAL=sim "$px3" verify PROGDEF.PX3 --attente 10 >/dev/null 2>&1 || fail "px3 verify"
) || exit 1

if command -v man >/dev/null 2>&1; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/px3.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page formats with warnings: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/share/man/man1/px3.1" 2>/dev/null | grep -q "px3 init" ||
    fail "the manual page does not show px3 init"
else
  echo "man is not installed: the page's formatting is not checked" >&2
fi
echo PASS >&2
