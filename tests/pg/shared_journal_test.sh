# The journal shared on a PostgreSQL server, with a private server of its
# own: the store's tests (px3_pg_tests), then the built px3 on the command
# line against the simulated set (ten times as fast as the real clock):
# records written and listed through --journal and PX3_JOURNAL, nothing on
# the bench; the server stopped: the read completes, one line says so, the
# bench keeps the record, and journal sync sends exactly the missing ones
# (twice adds nothing); a wrong password, a password in the connection
# string and an unreachable server: clear messages with nothing of the
# password.
# Run as: bash shared_journal_test.sh PATH_TO_px3_pg_tests PATH_TO_px3 DATA_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pg_server.sh"
tests=$(realpath "$1") program=$(realpath "$2") data=$(realpath "$3")

# Short, for the socket's path.
dir=$(mktemp -d /tmp/px3pg.XXXXXX)
work=$(mktemp -d /tmp/px3pg-work.XXXXXX)
chmod 755 "$dir"
trap 'pg_stop "$dir/server"; rm -rf "$dir" "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

pg_start "$dir/server"
status=$?
[ "$status" = 0 ] || exit "$status"
socket=$dir/server

PX3_TEST_PG_ADMIN="host=$socket user=px3admin" "$tests" || fail "the store's tests"

# A workshop's server: a database owned by the role of the benches, whose
# password is in the pass file of the technician.
password='Bench-Pw-7319'
pg_admin -c "CREATE ROLE bench LOGIN PASSWORD '$password'" -c "CREATE DATABASE atelier OWNER bench" ||
  fail "no role or database"
printf '*:*:atelier:bench:%s\n' "$password" >"$dir/pgpass"
chmod 600 "$dir/pgpass"
export PGPASSFILE=$dir/pgpass
export PX3_SERIAL=sim PX3_SIM_SPEED=10
unset PX3_JOURNAL PX3_BACKUP_DIR
shared="host=$socket dbname=atelier user=bench"
cd "$work" || fail "no work folder"
cp "$data/PROGDEF.PX3" .
px3() { "$program" "$@"; }

# Written on the server, listed from it, nothing on the bench.
px3 read LU1.PX3 --serie 123456 --journal "$shared" 2>"$dir/err" || fail "read: $(cat "$dir/err")"
grep -q journal "$dir/err" && fail "a journal message with the server up: $(cat "$dir/err")"
[ -e sauvegardes/journal.sqlite ] && fail "the bench journal was written"
px3 journal --serie 123456 --journal "$shared" >"$dir/table" 2>&1 || fail "listing: $(cat "$dir/table")"
grep -q "lecture  *123456  .*réussi" "$dir/table" || fail "no read listed: $(cat "$dir/table")"
PX3_JOURNAL=$shared px3 journal --csv >"$dir/csv" || fail "listing through PX3_JOURNAL"
grep -q ";lecture;" "$dir/csv" || fail "no read in the CSV: $(cat "$dir/csv")"
[ "$(psql -X -At "$PG_ADMIN dbname=atelier" -c "SELECT version FROM px3_schema")" = 5 ] ||
  fail "the schema was not made"
px3 journal >/dev/null 2>&1 && fail "the bench journal lists something"

# The server away: the read completes, said once, recorded on the bench.
pg_stop "$dir/server"
PX3_JOURNAL=$shared px3 read LU2.PX3 --serie 222222 >"$dir/out" 2>"$dir/err" ||
  fail "the read stopped with the server away: $(cat "$dir/err")"
[ "$(grep -c "journal partagé injoignable" "$dir/err")" = 1 ] || fail "not said once: $(cat "$dir/err")"
# The message may be cut into lines of 80 columns: its lines joined back.
tr '\n' ' ' <"$dir/err" | tr -s ' ' | grep -q "serveur injoignable" || fail "no reason: $(cat "$dir/err")"
px3 journal --serie 222222 >"$dir/table" 2>&1 || fail "not on the bench: $(cat "$dir/table")"
grep -q "lecture  *222222  .*réussi" "$dir/table" || fail "$(cat "$dir/table")"
px3 journal sync --journal "$shared" >"$dir/out" 2>&1 && fail "sync with the server away succeeded"
grep -q "serveur injoignable" "$dir/out" || fail "sync away: $(cat "$dir/out")"

# Back: sync sends the one the server lacks, then nothing.
pg_restart "$dir/server" || fail "the server did not start again"
px3 journal sync --journal "$shared" >"$dir/out" 2>&1 || fail "sync: $(cat "$dir/out")"
# Cut at 80 columns: its lines joined back.
tr '\n' ' ' <"$dir/out" | tr -s ' ' | grep -q "^px3 journal sync : 1 opération envoyée à $shared" ||
  fail "first sync: $(cat "$dir/out")"
PX3_JOURNAL=$shared px3 journal sync >"$dir/out" 2>&1 || fail "second sync: $(cat "$dir/out")"
grep -q "^px3 journal sync : 0 opération envoyée" "$dir/out" || fail "second sync: $(cat "$dir/out")"
px3 journal --journal "$shared" --csv >"$dir/csv" || fail "listing after sync"
[ "$(grep -c ";lecture;" "$dir/csv")" = 2 ] || fail "not both reads: $(cat "$dir/csv")"

# Nothing of a password is ever printed.
no_password() {  # WHAT FILE
  grep -qF "$password" "$2" && fail "$1: the password was printed: $(cat "$2")"
  grep -qF "Wrong-Pw-4482" "$2" && fail "$1: the password was printed: $(cat "$2")"
  return 0
}
printf '*:*:atelier:bench:Wrong-Pw-4482\n' >"$dir/wrong"
chmod 600 "$dir/wrong"
PGPASSFILE=$dir/wrong px3 journal --journal "$shared" >"$dir/out" 2>&1 && fail "a wrong password listed"
grep -q "mot de passe refusé par le serveur (voir ~/.pgpass)" "$dir/out" || fail "wrong password: $(cat "$dir/out")"
no_password "wrong password" "$dir/out"
PGPASSFILE=$dir/wrong px3 read LU3.PX3 --journal "$shared" >"$dir/out" 2>&1 ||
  fail "the read stopped on a wrong password: $(cat "$dir/out")"
[ "$(tr '\n' ' ' <"$dir/out" | tr -s ' ' | grep -o "mot de passe refusé" | wc -l)" = 1 ] ||
  fail "wrong password, read: $(cat "$dir/out")"
no_password "wrong password, read" "$dir/out"
PGPASSFILE=/dev/null px3 journal --journal "$shared" >"$dir/out" 2>&1 && fail "no password listed"
grep -q "mot de passe demandé par le serveur" "$dir/out" || fail "no password: $(cat "$dir/out")"

url="postgresql://bench:$password@/atelier?host=$socket"
px3 journal --journal "$url" >"$dir/out" 2>&1 && fail "a password in the URI was taken"
grep -qF "postgresql://bench:***@/atelier" "$dir/out" || fail "URI: $(cat "$dir/out")"
no_password "URI" "$dir/out"

px3 journal --journal "host=127.0.0.1 port=1 dbname=atelier user=bench" >"$dir/out" 2>&1 &&
  fail "an unreachable server listed"
grep -q "journal partagé illisible : host=127.0.0.1 port=1 dbname=atelier user=bench : serveur injoignable" \
  "$dir/out" || fail "unreachable: $(cat "$dir/out")"
# Not a connection string: refused before the set is touched.
PX3_JOURNAL=atelier px3 read LU4.PX3 >"$dir/out" 2>&1 && fail "a bare word was taken"
grep -q "attend une chaîne de connexion" "$dir/out" || fail "bare word: $(cat "$dir/out")"
[ -e LU4.PX3 ] && fail "the set was read with a wrong journal setting"
echo "PASS"
