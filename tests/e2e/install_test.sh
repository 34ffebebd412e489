# make install's layout, into a scratch DESTDIR: the program, the shipped
# data beside it that px3 init copies, a manual page that names the data
# folder of its own prefix and passes mandoc's lint, the bash completion,
# and make uninstall taking away what the install wrote. make install and make run themselves
# install no package meant for the tests.
# Run as: bash install_test.sh PATH_TO_px3 DATA_DIR
set -u
build=$(dirname "$(realpath "$1")")
data=$2
source_dir=$(realpath "$(dirname "$0")/../..")
dest=$(mktemp -d "${TMPDIR:-/tmp}/px3-install.XXXXXX") || exit 1
trap 'rm -rf -- "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8

# What make would do: the program alone, stripped, and no apt-get.
plan=$(make -s -n -C "$source_dir" install BUILD_DIR="$dest/plan")
case $plan in *apt-get*) fail "make install runs apt-get" ;; esac
grep -q -- "--target px3" <<<"$plan" || fail "make install builds more than the program: $plan"
grep -q -- "--strip" <<<"$plan" || fail "make install does not strip the program"
plan=$(make -s -n -C "$source_dir" run BUILD_DIR="$dest/plan")
for test_only in cups poppler-utils man-db libgtest-dev; do
  case $plan in *" $test_only"*) fail "make run installs $test_only, which only the tests need" ;; esac
done

# The manual names the data folder of the prefix it is installed under.
DESTDIR="$dest/opt" cmake --install "$build" --prefix /opt/px3 >/dev/null 2>&1 || fail "install in /opt/px3"
zcat "$dest/opt/opt/px3/share/man/man1/px3.1.gz" | grep -qx '\.I /opt/px3/share/px3/' ||
  fail "the manual under /opt/px3 does not name /opt/px3/share/px3"

# The last install, whose manifest make uninstall reads at the end.
DESTDIR="$dest" cmake --install "$build" --prefix /usr/local >"$dest/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$dest/install.log")"
root="$dest/usr/local"
manual="$root/share/man/man1/px3.1.gz"
[ -x "$root/bin/px3" ] || fail "no bin/px3"
[ -x "$root/lib/px3/px3-board" ] || fail "no lib/px3/px3-board"
"$root/bin/px3" board --ecoute 127.0.0.2:8080 --dossier "$dest" 2>&1 | grep -q "un jeton est exigé" ||
  fail "the installed px3 board does not find px3-board"
cmp -s "$root/share/px3/PROGDEF.PX3" "$data/PROGDEF.PX3" || fail "share/px3/PROGDEF.PX3"
cmp -s "$root/share/px3/px3aide.hlp" "$data/px3aide.hlp" || fail "share/px3/px3aide.hlp"
[ -f "$manual" ] || fail "no share/man/man1/px3.1.gz"
[ -f "$root/share/doc/px3/copyright" ] || fail "no share/doc/px3/copyright"
zcat "$manual" | grep -qx '\.I /usr/local/share/px3/' || fail "the manual does not name /usr/local/share/px3"
completion="$root/share/bash-completion/completions/px3"
[ -f "$completion" ] || fail "no share/bash-completion/completions/px3"
got=$(bash -c 'source "$1"; COMP_WORDS=(px3 ver); COMP_CWORD=1; _px3; echo "${COMPREPLY[*]}"' _ "$completion")
[ "$got" = verify ] || fail "the installed completion completes px3 ver to '$got'"

# The installed program finds its own data, not the source tree's.
mkdir "$dest/atelier"
(cd "$dest/atelier" && "$root/bin/px3" init >/dev/null) || fail "installed px3 init failed"
cmp -s "$dest/atelier/PROGDEF.PX3" "$data/PROGDEF.PX3" || fail "px3 init did not copy PROGDEF.PX3"

# The workshop's round, with the installed program in an empty folder: check
# the factory file, program the simulated set (a backup first, a read-back
# after), compare the backup with the file, print to standard output. The
# set's line ten times as fast as the real clock: its timing is not the point.
(
  cd "$dest/atelier" || exit 1
  px3="$root/bin/px3"
  "$px3" check PROGDEF.PX3 >"$dest/check.out" 2>&1 || fail "px3 check: $(cat "$dest/check.out")"
  PX3_SERIAL=sim PX3_SIM_SPEED=10 "$px3" program PROGDEF.PX3 --attente 10 >"$dest/program.out" 2>&1 ||
    fail "px3 program: $(cat "$dest/program.out")"
  grep -q "vérification réussie" "$dest/program.out" || fail "px3 program did not verify"
  backup=$(ls sauvegardes/*.PX3 2>/dev/null | head -n 1)
  [ -n "$backup" ] || fail "px3 program left no backup"
  "$px3" diff PROGDEF.PX3 PROGDEF.PX3 >/dev/null || fail "px3 diff of a file with itself"
  "$px3" print PROGDEF.PX3 -o - >"$dest/print.out" 2>&1 || fail "px3 print -o -"
  grep -aq "fichier :  PROGDEF.PX3" "$dest/print.out" || fail "px3 print -o - has no header"
  PX3_SERIAL=sim PX3_SIM_SPEED=10 "$px3" verify PROGDEF.PX3 --attente 10 >/dev/null 2>&1 ||
    fail "px3 verify"
) || exit 1

if command -v mandoc >/dev/null 2>&1; then
  lint=$(mandoc -Tlint -W warning "$manual" 2>&1) || fail "mandoc -Tlint: $lint"
else
  echo "mandoc is not installed: the page's lint is not checked" >&2
fi
if command -v man >/dev/null 2>&1; then
  warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page formats with warnings: $warnings"
  page=$(MANWIDTH=80 man -l "$manual" 2>/dev/null)
  wide=$(LC_ALL=C.UTF-8 grep -E '^.{81}' <<<"$page")
  [ -z "$wide" ] || fail "lines of the manual page wider than 80 columns: $wide"
  for said in "px3 init" "px3 ports" "--port" "sauvegardes/" "VOIR AUSSI" "AAAAMMJJ-HHMMSS.PX3"; do
    grep -qF -- "$said" <<<"$page" || fail "the manual page does not show $said"
  done
else
  echo "man is not installed: the page's formatting is not checked" >&2
fi

# make uninstall, from the manifest of the install above.
make -s -C "$source_dir" uninstall RELEASE_DIR="$build" DESTDIR="$dest" >/dev/null ||
  fail "make uninstall failed"
left=$(find "$root" -type f)
[ -z "$left" ] || fail "make uninstall left: $left"
[ ! -e "$root/share/px3" ] || fail "make uninstall left share/px3"
echo PASS >&2
