# A shared fleet whose server stops while a set is being programmed and
# starts again, with the built px3 on two simulated ports three times as
# fast as the real clock (a set still lasts long enough to be stopped in): the run says it lost the server, finishes the set in progress and
# records it on the bench, gives the other port no serial while the server
# is away, and sends what it kept once it is back. Nothing is lost and no
# serial is programmed on two sets; the shared journal is complete without
# journal sync.
# (The server away while ports wait for serials: server_away_test.sh.)
# Run as: bash server_restart_test.sh PATH_TO_px3 DATA_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pg_server.sh"
source "$here/fleet_lib.sh"
program=$(realpath "$1") data=$(realpath "$2")
fleet_init px3pgr
export PX3_SIM_SPEED=3

pg_admin -c "CREATE DATABASE atelier" || fail "no database"
export PX3_BENCH=banc1
server="host=$dir/server user=px3admin dbname=atelier"
sql() { psql -X -At "$server" -c "$1"; }

# One set for two ports: the second waits for a serial all along.
plan plan.csv 260101 1
px3 fleet prepare "$data/PROGDEF.PX3" plan.csv -o lot --journal "$server" --bail 3 >/dev/null 2>&1 ||
  fail "prepare"
"$program" fleet program lot --journal "$server" --port sim:1 --port sim:2 >/dev/null 2>"$dir/run" &
pids+=($!)
# Stopped while the set is being programmed.
for ((i = 0; i < 300; i++)); do
  [ "$(sql "SELECT count(*) FROM px3_fleet_sets WHERE state = 'claimed'")" -gt 0 ] 2>/dev/null && break
  sleep 0.1
done
port=$(sql "SELECT port FROM px3_fleet_sets WHERE state = 'claimed'")
[ -n "$port" ] || fail "nothing claimed: $(cat "$dir/run")"
other=sim:1
[ "$port" = sim:1 ] && other=sim:2
pg_stop "$dir/server"
await_said "$dir/run" "journal partagé perdu : .* ; les postes en cours s'achèvent sur ce banc" 30 ||
  fail "the loss was not said: $(cat "$dir/run")"
await "$dir/run" "^$other : journal partagé injoignable : aucun numéro n'est pris jusqu'à son retour" 30 ||
  fail "$other did not wait for the server: $(cat "$dir/run")"
await "$dir/run" "^$port : poste programmé et vérifié : étiquetez-le 260101$" 30 ||
  fail "the set in progress did not finish: $(cat "$dir/run")"
pg_restart "$dir/server" || fail "the server did not start again"
wait "${pids[0]}" || fail "the run did not finish: $(cat "$dir/run")"
pids=()
joined "$dir/run" | grep -q "journal partagé revenu : .* : les résultats sont envoyés et les numéros repris" ||
  fail "$(cat "$dir/run")"
grep -q "WARNING" "$dir/run" && fail "the server's own warnings were shown: $(cat "$dir/run")"

px3 fleet status lot --journal "$server" >"$dir/status" || fail "not all programmed: $(cat "$dir/status") $(cat "$dir/run")"
grep -qE "^260101  programmé le .* sur banc1 $port$" "$dir/status" || fail "$(cat "$dir/status")"
once_each 260101 1 "$dir/run"
never_held_twice "$server"
# What the bench kept while the server was away reached it, sent by the
# run itself: journal sync finds nothing more to send.
[ "$(sql "SELECT count(*) FROM px3_records WHERE serial = '260101' AND operation = 'verify' AND outcome = 'succeeded'")" = 1 ] ||
  fail "not on the server: $(sql "SELECT serial, operation, outcome FROM px3_records") $(cat "$dir/run")"
joined "$dir/run" | grep -q "opérations\? gardées\? sur ce banc envoyées\? au journal partagé" ||
  fail "nothing kept was sent: $(cat "$dir/run")"
PX3_BACKUP_DIR=lot/sauvegardes px3 journal sync --journal "$server" >"$dir/sync" 2>&1 ||
  fail "sync: $(cat "$dir/sync")"
grep -q "^px3 journal sync : 0 opération envoyée" "$dir/sync" || fail "the run left some: $(cat "$dir/sync")"
echo PASS
