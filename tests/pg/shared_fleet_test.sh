# A fleet shared by two benches on a private PostgreSQL server, with the
# built px3 on simulated ports ten times as fast as the real clock:
#  - two px3 processes with two ports each program a 4-set fleet: each
#    serial ends programmed once and is never on two sets at once, the
#    status naming each one's bench and port;
#  - what a bench is told when it cannot use the server: a shared fleet
#    without its server, a wrong password, a server that does not answer.
# (A bench killed in the middle of a set: fleet_takeover_test.sh.)
# Run as: bash shared_fleet_test.sh PATH_TO_px3 DATA_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pg_server.sh"
source "$here/fleet_lib.sh"
program=$(realpath "$1") data=$(realpath "$2")
fleet_init px3pgf

password='Fleet-Pw-4402'
pg_admin -c "CREATE ROLE bench LOGIN PASSWORD '$password'" -c "CREATE DATABASE atelier OWNER bench" ||
  fail "no role or database"
printf '*:*:*:bench:%s\n' "$password" >"$dir/pgpass"
chmod 600 "$dir/pgpass"
export PGPASSFILE=$dir/pgpass
server="host=$dir/server user=bench dbname=atelier"
export PX3_SIM_SPEED=10
sql() { psql -X -At "host=$dir/server user=px3admin dbname=atelier" -c "$1"; }

# One set a port: the benches work side by side, each port once.
plan atelier.csv 240101 4
# Prepared once on the server, the folder copied to each bench.
px3 fleet prepare "$data/PROGDEF.PX3" atelier.csv -o banc1/lot --journal "$server" \
  --bail 3 >"$dir/prepare" 2>&1 || fail "prepare: $(cat "$dir/prepare")"
grep -q "lot inscrit sur .*(bail de 3 s)" "$dir/prepare" || fail "$(cat "$dir/prepare")"
grep -q "partage = true" banc1/lot/plan.toml && grep -q "bail = 3" banc1/lot/plan.toml ||
  fail "the plan does not say it is shared, with its lease"
mkdir banc2 && cp -r banc1/lot banc2/lot

# A shared fleet never runs on one bench alone.
px3 fleet program banc1/lot --port sim:1 2>"$dir/alone" && fail "a shared fleet ran without its server"
grep -q "ce lot est partagé entre bancs : donnez son serveur" "$dir/alone" || fail "$(cat "$dir/alone")"

for name in banc1 banc2; do
  (cd "$name" && PX3_BENCH=$name exec "$program" fleet program lot --journal "$server" \
    --port sim:1 --port sim:2 >/dev/null 2>"$dir/$name") &
  pids+=($!)
done

# Servers that cannot be used, while the benches work: clear messages,
# nothing of the password.
printf '*:*:*:bench:wrong-%s\n' "$password" >"$dir/badpass"
chmod 600 "$dir/badpass"
PGPASSFILE=$dir/badpass px3 fleet program banc1/lot --journal "$server" --port sim:3 \
  >"$dir/wrong" 2>&1
[ $? = 2 ] || fail "a refused password did not end with 2: $(cat "$dir/wrong")"
joined "$dir/wrong" | grep -q "mot de passe refusé par le serveur.* ; un lot partagé ne part pas sans son serveur" ||
  fail "$(cat "$dir/wrong")"
PGPASSFILE=$dir/badpass px3 fleet status banc1/lot --journal "$server" >"$dir/wrong-status" 2>&1
[ $? = 2 ] || fail "status with a refused password: $(cat "$dir/wrong-status")"
px3 fleet prepare "$data/PROGDEF.PX3" atelier.csv -o ailleurs \
  --journal "host=$dir/nowhere user=bench dbname=atelier" >"$dir/away" 2>&1
[ $? = 2 ] || fail "prepare without a server did not end with 2: $(cat "$dir/away")"
joined "$dir/away" | grep -q "journal partagé inutilisable : .*serveur injoignable ; rien n'est écrit" ||
  fail "$(cat "$dir/away")"
[ -e ailleurs ] && fail "prepare wrote a shared fleet its server could not take"

wait "${pids[0]}" || fail "banc1: $(cat "$dir/banc1")"
wait "${pids[1]}" || fail "banc2: $(cat "$dir/banc2")"
pids=()
(cd banc1 && px3 fleet status lot --journal "$server") >"$dir/status" ||
  fail "not all programmed: $(cat "$dir/status")"
[ "$(grep -cE "^2401[0-9]{2}  programmé le .* sur banc[12] sim:[12]$" "$dir/status")" = 4 ] ||
  fail "$(cat "$dir/status")"
grep -q "^programmés 4 · à reprendre 0 · restants 0$" "$dir/status" || fail "$(cat "$dir/status")"
grep -q " sur banc1 " "$dir/status" && grep -q " sur banc2 " "$dir/status" ||
  fail "one bench did everything: $(cat "$dir/status")"
# What a serial means: it ends programmed once, never on two sets at once
# (a set done again after a missed reply is no fault).
once_each 240101 4 "$dir/banc1" "$dir/banc2"
never_held_twice "host=$dir/server user=px3admin dbname=atelier"
[ "$(sql "SELECT count(DISTINCT serial) FROM px3_records WHERE operation = 'verify' AND outcome = 'succeeded'")" = 4 ] ||
  fail "not every serial verified on the server: $(sql "SELECT serial, operation, outcome FROM px3_records ORDER BY serial")"
grep -rq -- "$password" "$dir"/wrong* "$dir"/away "$dir"/banc* "$dir"/status* && fail "the password was shown"
echo PASS
