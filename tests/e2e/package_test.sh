# The Debian package make deb builds (CPack over the same install rules),
# made here from the tests' own build: its contents, its dependencies from
# the shared libraries, lintian without an error, and the program run from
# a scratch root it is unpacked into.
# Run as: bash package_test.sh PATH_TO_px3 DATA_DIR
set -u
build=$(dirname "$(realpath "$1")")
data=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/px3-package.XXXXXX") || exit 1
trap 'rm -rf -- "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed" >&2; exit 0; }
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" \
  -D CPACK_OUTPUT_FILE_PREFIX="$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb=$(ls "$scratch"/out/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package made: $(cat "$scratch/cpack.log")"

listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c"
for path in ./usr/bin/px3 ./usr/share/px3/PROGDEF.PX3 ./usr/share/px3/px3aide.hlp \
  ./usr/share/man/man1/px3.1.gz ./usr/share/doc/px3/copyright ./usr/share/doc/px3/changelog.gz \
  ./usr/share/bash-completion/completions/px3; do
  grep -q " $path\$" <<<"$listing" || fail "the package lacks $path: $listing"
done
case $listing in *tests*|*bench*|*_tests*) fail "the package holds test files: $listing" ;; esac
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in *libncursesw6*) ;; *) fail "the dependencies do not name ncurses: $depends" ;; esac
# Loaded at run time, so named by hand: libcrypto always, libpq recommended.
case $depends in *libssl3*) ;; *) fail "the dependencies do not name libcrypto's package: $depends" ;; esac
recommends=$(dpkg-deb -f "$deb" Recommends)
case $recommends in *libpq5*) ;; *) fail "libpq5 is not recommended: $recommends" ;; esac

root="$scratch/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
version=$("$root/usr/bin/px3" --version) || fail "the unpacked px3 --version failed"
[ "$version" = "px3 $(dpkg-deb -f "$deb" Version)" ] || fail "px3 --version says $version"
command -v file >/dev/null 2>&1 && { file "$root/usr/bin/px3" | grep -q ", stripped" || fail "px3 is not stripped"; }
mkdir "$scratch/atelier"
(cd "$scratch/atelier" && "$root/usr/bin/px3" init >/dev/null) || fail "the unpacked px3 init failed"
cmp -s "$scratch/atelier/PROGDEF.PX3" "$data/PROGDEF.PX3" || fail "the unpacked px3 init copied no PROGDEF.PX3"
zcat "$root/usr/share/man/man1/px3.1.gz" | grep -qx '\.I /usr/share/px3/' ||
  fail "the packaged manual does not name /usr/share/px3"

if command -v lintian >/dev/null 2>&1; then
  lintian --allow-root "$deb" >"$scratch/lintian.log" 2>&1
  if grep -q '^E: ' "$scratch/lintian.log"; then fail "lintian: $(grep '^E: ' "$scratch/lintian.log")"; fi
else
  echo "lintian is not installed: the package is not checked" >&2
fi
echo PASS >&2
