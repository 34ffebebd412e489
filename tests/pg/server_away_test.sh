# A shared fleet whose server stops while its ports read their first sets
# and starts again, with the built px3 on two simulated ports three times
# as fast as the real clock (a read still lasts long enough to be stopped
# in): no serial is taken while it is away; once it is back the ports
# take their serials and the fleet ends, each serial programmed once, the
# reads made meanwhile on the server without journal sync.
# Run as: bash server_away_test.sh PATH_TO_px3 DATA_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pg_server.sh"
source "$here/fleet_lib.sh"
program=$(realpath "$1") data=$(realpath "$2")
fleet_init px3pga
export PX3_SIM_SPEED=3

pg_admin -c "CREATE DATABASE atelier" || fail "no database"
export PX3_BENCH=banc1
server="host=$dir/server user=px3admin dbname=atelier"
sql() { psql -X -At "$server" -c "$1"; }

plan plan.csv 270101 2
px3 fleet prepare "$data/PROGDEF.PX3" plan.csv -o lot --journal "$server" --bail 3 >/dev/null 2>&1 ||
  fail "prepare"
# Stopped once the run holds its connection: the sets are being read.
"$program" fleet program lot --journal "$server" --port sim:1 --port sim:2 \
  >/dev/null 2>"$dir/run" &
pids+=($!)
for ((i = 0; i < 100; i++)); do
  [ "$(sql "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'px3' AND datname = 'atelier'")" -gt 0 ] 2>/dev/null && break
  sleep 0.1
done
pg_stop "$dir/server"
for port in sim:1 sim:2; do
  await "$dir/run" "^$port : journal partagé injoignable : aucun numéro n'est pris jusqu'à son retour" 30 ||
    fail "$port did not wait for the server: $(cat "$dir/run")"
done
grep -q "étiquetez-le" "$dir/run" && fail "a set was programmed with the server away: $(cat "$dir/run")"
pg_restart "$dir/server" || fail "the server did not start again"
wait "${pids[0]}" || fail "the run did not finish: $(cat "$dir/run")"
pids=()
joined "$dir/run" | grep -q "journal partagé revenu : .* : les résultats sont envoyés et les numéros repris" ||
  fail "$(cat "$dir/run")"
px3 fleet status lot --journal "$server" >"$dir/status" || fail "not all programmed: $(cat "$dir/status") $(cat "$dir/run")"
[ "$(grep -cE "^27010[12]  programmé le .* sur banc1 sim:[12]$" "$dir/status")" = 2 ] || fail "$(cat "$dir/status")"
once_each 270101 2 "$dir/run"
never_held_twice "$server"
# The reads made while the server was away reached it with the rest.
PX3_BACKUP_DIR=lot/sauvegardes px3 journal sync --journal "$server" >"$dir/sync" 2>&1 ||
  fail "sync: $(cat "$dir/sync")"
grep -q "^px3 journal sync : 0 opération envoyée" "$dir/sync" || fail "the run left some: $(cat "$dir/sync")"
[ "$(sql "SELECT count(*) FROM px3_records WHERE operation = 'read'")" -ge 2 ] ||
  fail "the reads are not on the server: $(sql "SELECT operation, serial FROM px3_records")"
echo PASS
