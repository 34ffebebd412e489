# A light start: the libraries that only a few commands need are loaded
# when one of them runs, not at every start (the dynamic loader's own
# record of what it loads, LD_DEBUG=libs).
# Run as: bash start_libraries_test.sh PATH_TO_px3 DATA_DIR
set -u
px3=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/px3-start.XXXXXX") || exit 1
trap 'rm -rf -- "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8

loaded() { grep -o 'calling init: [^ ]*' "$scratch/libs.log" | sed 's/.*\///'; }

LD_DEBUG=libs "$px3" --help >/dev/null 2>"$scratch/libs.log" || fail "px3 --help failed"
at_start=$(loaded)
[ -n "$at_start" ] || fail "no library seen loaded: $(head -5 "$scratch/libs.log")"
for library in libpq libcrypto libkrb5 libldap libgnutls libssl; do
  case $at_start in *"$library"*) fail "$library is loaded by px3 --help: $at_start" ;; esac
done

# A shared journal loads libpq (the server is absent: only the loading is
# looked at here).
LD_DEBUG=libs "$px3" journal --journal "host=$scratch/absent dbname=px3 connect_timeout=1" \
  >/dev/null 2>"$scratch/libs.log"
case $(loaded) in *libpq.so*) ;; *) fail "a shared journal did not load libpq: $(loaded)" ;; esac

# Without libpq (hidden in a mount namespace of this test's own, where root
# may make one), a shared journal is refused in French, naming the package.
libpq=$(LD_DEBUG=libs "$px3" journal --journal "host=$scratch/absent dbname=px3" 2>&1 >/dev/null |
  sed -n 's/.*calling init: \([^ ]*libpq\.so[^ ]*\).*/\1/p' | head -n 1)
if [ -n "$libpq" ] && unshare -m true 2>/dev/null; then
  message=$(unshare -m sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' sh "$libpq" \
    "$px3" journal --journal "host=$scratch/absent dbname=px3" 2>&1)
  status=$?
  [ "$status" = 2 ] || fail "without libpq, journal ended with $status: $message"
  case $message in
    *"libpq.so.5 absente ou incomplète : installez le paquet libpq5"*) ;;
    *) fail "without libpq: $message" ;;
  esac
else
  echo "no mount namespace here: px3 without libpq is not tried" >&2
fi
echo PASS >&2
