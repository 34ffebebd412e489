# A bench killed (kill -9) in the middle of a set of a shared fleet, with
# the built px3 on simulated ports five times as fast as the real clock
# (a programming still lasts long enough to be killed in): its serial is given
# again after the lease, with its backup, and completed by the other bench.
# Run as: bash fleet_takeover_test.sh PATH_TO_px3 DATA_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pg_server.sh"
source "$here/fleet_lib.sh"
program=$(realpath "$1") data=$(realpath "$2")
fleet_init px3pgk
export PX3_SIM_SPEED=5

pg_admin -c "CREATE DATABASE reprise" || fail "no database"
server="host=$dir/server user=px3admin dbname=reprise"
sql() { psql -X -At "$server" -c "$1"; }

# One set: whichever bench claims it is killed, the other waits for it
# with its own set on the line.
plan reprise.csv 250101 1
px3 fleet prepare "$data/PROGDEF.PX3" reprise.csv -o banc1/reprise --journal "$server" \
  --bail 1 >"$dir/prepare" 2>&1 || fail "prepare: $(cat "$dir/prepare")"
mkdir banc2 && cp -r banc1/reprise banc2/reprise
declare -A pid_of
for name in banc1 banc2; do
  (cd "$name" && PX3_BENCH=$name exec "$program" fleet program reprise --journal "$server" \
    --port sim:3 >/dev/null 2>"$dir/$name") &
  pids+=($!)
  pid_of[$name]=$!
done

# The victim dies once its backup is on the server, in its programming.
for ((i = 0; i < 300; i++)); do
  victim=$(sql "SELECT bench FROM px3_fleet_sets WHERE state = 'claimed' AND backup IS NOT NULL")
  [ -n "$victim" ] && break
  sleep 0.1
done
[ -n "$victim" ] || fail "no serial claimed: $(cat "$dir/banc1" "$dir/banc2")"
survivor=banc1
[ "$victim" = banc1 ] && survivor=banc2
kill -9 "${pid_of[$victim]}"
wait "${pid_of[$victim]}" 2>/dev/null
wait "${pid_of[$survivor]}" || fail "the surviving bench: $(cat "$dir/$survivor")"
pids=()
grep -q "numéro 250101 repris de $victim sim:3 ; sa sauvegarde : .*sauvegardes/.*\.PX3" "$dir/$survivor" ||
  fail "the serial given up was not taken over with its backup: $(cat "$dir/$survivor")"
(cd "$survivor" && px3 fleet status reprise --journal "$server") >"$dir/status" ||
  fail "not all programmed: $(cat "$dir/status") $(cat "$dir/$survivor")"
grep -q "^250101  programmé le .* sur $survivor sim:3$" "$dir/status" || fail "$(cat "$dir/status")"
once_each 250101 1 "$dir/$survivor"
never_held_twice "$server"
echo PASS
