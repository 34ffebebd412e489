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

if command -v man >/dev/null 2>&1; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/px3.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page formats with warnings: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/share/man/man1/px3.1" 2>/dev/null | grep -q "px3 init" ||
    fail "the manual page does not show px3 init"
else
  echo "man is not installed: the page's formatting is not checked" >&2
fi
echo PASS >&2
