# A shared fleet whose server stops in the middle and starts again, with
# the built px3 on two simulated ports and the real clock: the run says it
# lost the server, finishes the sets in progress and records them on the
# bench, takes no new serial while the server is away, then sends what it
# kept and goes on once it is back. Nothing is lost and no serial is
# programmed twice; journal sync sends the bench's records afterwards.
# Run as: bash server_restart_test.sh PATH_TO_px3 DATA_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pg_server.sh"
program=$(realpath "$1") data=$(realpath "$2")

dir=$(mktemp -d /tmp/px3pgr.XXXXXX)
work=$(mktemp -d /tmp/px3pgr-work.XXXXXX)
chmod 755 "$dir"
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; pg_stop "$dir"; rm -rf "$dir" "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

pg_start "$dir/server"
status=$?
[ "$status" = 0 ] || exit "$status"
pg_admin -c "CREATE DATABASE atelier" || fail "no database"
unset PX3_JOURNAL PX3_BACKUP_DIR PX3_SIM_PORTS
export PX3_BENCH=banc1
server="host=$dir/server user=px3admin dbname=atelier"
cd "$work" || fail "no work folder"
px3() { "$program" "$@"; }
sql() { psql -X -At "$server" -c "$1"; }
# Waits (at most $2 s) until `grep -q $1` finds it in the run's output.
await_said() {
  local i
  for ((i = 0; i < $2 * 5; i++)); do
    grep -q -- "$1" "$dir/run" && return 0
    sleep 0.2
  done
  return 1
}

{
  echo 'serie;sequence.identite.tons'
  for i in 1 2 3 4 5 6; do printf '26010%d;%d%d%d%d%d\n' "$i" "$i" "$i" "$i" "$i" "$i"; done
} >plan.csv
px3 fleet prepare "$data/PROGDEF.PX3" plan.csv -o lot --journal "$server" --bail 3 >/dev/null 2>&1 ||
  fail "prepare"

"$program" fleet program lot --journal "$server" --port sim:1 --port sim:2 >/dev/null 2>"$dir/run" &
pid=$!
await_said "étiquetez-le" 60 || fail "nothing programmed: $(cat "$dir/run")"
# Stopped while a set is being programmed.
for ((i = 0; i < 150; i++)); do
  [ "$(sql "SELECT count(*) FROM px3_fleet_sets WHERE state = 'claimed'")" -gt 0 ] && break
  sleep 0.2
done
sleep 1
pg_stop "$dir/server"
# The sets on the lines finish, then nothing new is given.
await_said "journal partagé perdu : .* ; les postes en cours s'achèvent sur ce banc" 60 ||
  fail "the loss was not said: $(cat "$dir/run")"
for port in sim:1 sim:2; do
  await_said "^$port : journal partagé injoignable : aucun numéro n'est pris jusqu'à son retour" 60 ||
    fail "$port did not wait for the server: $(cat "$dir/run")"
done
labelled=$(grep -c "étiquetez-le" "$dir/run")
sleep 2
[ "$(grep -c "étiquetez-le" "$dir/run")" = "$labelled" ] || fail "a set was programmed with the server away"
pg_restart "$dir/server" || fail "the server did not start again"
wait "$pid" || fail "the run did not finish: $(cat "$dir/run")"
pid=
grep -q "journal partagé revenu : .* : les résultats sont envoyés et les numéros repris" "$dir/run" ||
  fail "$(cat "$dir/run")"
grep -q "WARNING" "$dir/run" && fail "the server's own warnings were shown: $(cat "$dir/run")"

px3 fleet status lot --journal "$server" >"$dir/status" || fail "not all programmed: $(cat "$dir/status") $(cat "$dir/run")"
[ "$(grep -cE "^26010[1-6]  programmé le .* sur banc1 sim:[12]$" "$dir/status")" = 6 ] || fail "$(cat "$dir/status")"
# What the bench kept while the server was away reaches it; then each
# serial has exactly one programming there.
PX3_BACKUP_DIR=lot/sauvegardes px3 journal sync --journal "$server" >"$dir/sync" 2>&1 ||
  fail "sync: $(cat "$dir/sync")"
[ "$(sql "SELECT count(DISTINCT serial) FROM px3_records WHERE operation = 'program' AND outcome = 'succeeded'")" = 6 ] &&
  [ "$(sql "SELECT count(*) FROM px3_records WHERE operation = 'program'")" = 6 ] ||
  fail "not once each: $(sql "SELECT serial, outcome FROM px3_records WHERE operation = 'program' ORDER BY serial") $(cat "$dir/run")"
echo PASS
