# A fleet shared by two benches on a private PostgreSQL server, with the
# built px3 on simulated ports and the real clock:
#  - two px3 processes with two ports each program a 12-set fleet: every
#    serial exactly once, the status naming each one's bench and port;
#  - at the same time, on another fleet, one bench killed (kill -9) in the
#    middle of a set: its serial is given again after the lease, with its
#    backup, and completed by the other bench;
#  - what a bench is told when it cannot use the server: a shared fleet
#    without its server, a wrong password, a server that does not answer.
# Run as: bash shared_fleet_test.sh PATH_TO_px3 DATA_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pg_server.sh"
program=$(realpath "$1") data=$(realpath "$2")

dir=$(mktemp -d /tmp/px3pgf.XXXXXX)
work=$(mktemp -d /tmp/px3pgf-work.XXXXXX)
chmod 755 "$dir"
pids=()
trap 'kill -9 "${pids[@]}" 2>/dev/null; pg_stop "$dir"; rm -rf "$dir" "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

pg_start "$dir/server"
status=$?
[ "$status" = 0 ] || exit "$status"

password='Fleet-Pw-4402'
pg_admin -c "CREATE ROLE bench LOGIN PASSWORD '$password'" \
  -c "CREATE DATABASE atelier OWNER bench" -c "CREATE DATABASE reprise OWNER bench" ||
  fail "no role or databases"
printf '*:*:*:bench:%s\n' "$password" >"$dir/pgpass"
chmod 600 "$dir/pgpass"
export PGPASSFILE=$dir/pgpass
unset PX3_JOURNAL PX3_BACKUP_DIR PX3_SIM_PORTS PX3_BENCH
server="host=$dir/server user=bench dbname"
cd "$work" || fail "no work folder"
px3() { "$program" "$@"; }
sql() { psql -X -At "host=$dir/server user=px3admin dbname=$1" -c "$2"; }
# Waits (at most $3 s) until the query $2 on database $1 gives a number > 0.
await_sql() {
  local i
  for ((i = 0; i < $3 * 5; i++)); do
    [ "$(sql "$1" "$2")" -gt 0 ] 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

plan() {  # plan FILE FIRST COUNT
  local i
  echo 'serie;sequence.identite.tons' >"$1"
  for ((i = 0; i < $3; i++)); do printf '%d;%05d\n' $(($2 + i)) $((11111 + i * 1001)); done >>"$1"
}
plan atelier.csv 240101 12
plan reprise.csv 250101 3

# Prepared once on the server, the folder copied to each bench.
px3 fleet prepare "$data/PROGDEF.PX3" atelier.csv -o banc1/lot --journal "$server=atelier" \
  --bail 3 >"$dir/prepare" 2>&1 || fail "prepare: $(cat "$dir/prepare")"
grep -q "lot inscrit sur .*(bail de 3 s)" "$dir/prepare" || fail "$(cat "$dir/prepare")"
grep -q "partage = true" banc1/lot/plan.toml && grep -q "bail = 3" banc1/lot/plan.toml ||
  fail "the plan does not say it is shared, with its lease"
mkdir banc2 && cp -r banc1/lot banc2/lot
px3 fleet prepare "$data/PROGDEF.PX3" reprise.csv -o banc1/reprise --journal "$server=reprise" \
  --bail 3 >/dev/null 2>&1 || fail "prepare the second fleet"
cp -r banc1/reprise banc2/reprise

# A shared fleet never runs on one bench alone.
px3 fleet program banc1/lot --port sim:1 2>"$dir/alone" && fail "a shared fleet ran without its server"
grep -q "ce lot est partagé entre bancs : donnez son serveur" "$dir/alone" || fail "$(cat "$dir/alone")"

bench() {  # bench NAME FOLDER DATABASE PORTS... ; output in $dir/NAME-FOLDER
  local name=$1 folder=$2 database=$3
  shift 3
  local ports=()
  for port in "$@"; do ports+=(--port "$port"); done
  (cd "$name" && PX3_BENCH=$name exec "$program" fleet program "$folder" --journal "$server=$database" \
    "${ports[@]}" >/dev/null 2>"$dir/$name-$folder") &
  pids+=($!)
}

bench banc1 lot atelier sim:1 sim:2
bench banc2 lot atelier sim:1 sim:2
pid1=${pids[0]} pid2=${pids[1]}
bench banc1 reprise reprise sim:3
victim=${pids[2]}
bench banc2 reprise reprise sim:3
survivor=${pids[3]}

# The victim dies in the middle of its first programming.
await_sql reprise "SELECT count(*) FROM px3_fleet_sets WHERE state = 'claimed' AND bench = 'banc1'" 60 ||
  fail "banc1 took no serial: $(cat "$dir/banc1-reprise")"
lost=$(sql reprise "SELECT serial FROM px3_fleet_sets WHERE state = 'claimed' AND bench = 'banc1'")
sleep 3
kill -9 "$victim"
wait "$victim" 2>/dev/null
wait "$survivor" || fail "the surviving bench: $(cat "$dir/banc2-reprise")"
grep -q "numéro $lost repris de banc1 sim:3 ; sa sauvegarde : .*sauvegardes/.*\.PX3" "$dir/banc2-reprise" ||
  fail "the serial given up was not taken over with its backup: $(cat "$dir/banc2-reprise")"
(cd banc2 && px3 fleet status reprise --journal "$server=reprise") >"$dir/status-reprise" ||
  fail "reprise not all programmed: $(cat "$dir/status-reprise") $(cat "$dir/banc2-reprise")"
grep -q "^$lost  programmé le .* sur banc2 sim:3$" "$dir/status-reprise" || fail "$(cat "$dir/status-reprise")"

wait "$pid1" || fail "banc1: $(cat "$dir/banc1-lot")"
wait "$pid2" || fail "banc2: $(cat "$dir/banc2-lot")"
(cd banc1 && px3 fleet status lot --journal "$server=atelier") >"$dir/status" ||
  fail "not all programmed: $(cat "$dir/status")"
[ "$(grep -cE "^2401[0-9]{2}  programmé le .* sur banc[12] sim:[12]$" "$dir/status")" = 12 ] ||
  fail "$(cat "$dir/status")"
grep -q "^programmés 12 · à reprendre 0 · restants 0$" "$dir/status" || fail "$(cat "$dir/status")"
grep -q " sur banc1 " "$dir/status" && grep -q " sur banc2 " "$dir/status" ||
  fail "one bench did everything: $(cat "$dir/status")"
# Exactly once: one programming of each serial, all succeeded.
[ "$(sql atelier "SELECT count(DISTINCT serial) FROM px3_records WHERE operation = 'program'")" = 12 ] &&
  [ "$(sql atelier "SELECT count(*) FROM px3_records WHERE operation = 'program'")" = 12 ] ||
  fail "serials programmed twice: $(sql atelier "SELECT serial, device, host FROM px3_records WHERE operation = 'program' ORDER BY serial")"

# Servers that cannot be used: clear messages, nothing of the password.
printf '*:*:*:bench:wrong-%s\n' "$password" >"$dir/badpass"
chmod 600 "$dir/badpass"
PGPASSFILE=$dir/badpass px3 fleet program banc1/lot --journal "$server=atelier" --port sim:1 \
  >"$dir/wrong" 2>&1
[ $? = 2 ] || fail "a refused password did not end with 2: $(cat "$dir/wrong")"
grep -q "mot de passe refusé par le serveur.* ; un lot partagé ne part pas sans son serveur" "$dir/wrong" ||
  fail "$(cat "$dir/wrong")"
PGPASSFILE=$dir/badpass px3 fleet status banc1/lot --journal "$server=atelier" >"$dir/wrong-status" 2>&1
[ $? = 2 ] || fail "status with a refused password: $(cat "$dir/wrong-status")"
px3 fleet prepare "$data/PROGDEF.PX3" atelier.csv -o ailleurs \
  --journal "host=$dir/nowhere user=bench dbname=atelier" >"$dir/away" 2>&1
[ $? = 2 ] || fail "prepare without a server did not end with 2: $(cat "$dir/away")"
grep -q "journal partagé inutilisable : .*serveur injoignable ; rien n'est écrit" "$dir/away" ||
  fail "$(cat "$dir/away")"
[ -e ailleurs ] && fail "prepare wrote a shared fleet its server could not take"
grep -rq -- "$password" "$dir"/wrong* "$dir"/away "$dir"/banc* "$dir"/status* && fail "the password was shown"
echo PASS
