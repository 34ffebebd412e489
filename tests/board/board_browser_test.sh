# The workshop board end to end, with the built px3: a private PostgreSQL
# server, one lot of 8 sets prepared on it, two benches of two simulated
# ports each (one of them named like an HTML element; the sets ten times as
# fast as the real clock, each stage still long enough to be seen), px3
# board on the default loopback address and another one that asks a token
# on another loopback address, and a headless Chromium that watches the
# page (board_browser.py says what it checks). The screenshots are kept in
# the build folder: board.png, board-etroit.png.
# Run as: bash board_browser_test.sh PATH_TO_px3 DATA_DIR BUILD_DIR (px3-board beside px3)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../pg/pg_server.sh"
program=$(realpath "$1") data=$(realpath "$2") build=$(realpath "$3")
board() { "$program" board "$@"; }

for need in /usr/bin/chromium /usr/bin/chromedriver; do
  [ -x "$need" ] || { echo "SKIP: $need is missing (Debian chromium, chromium-driver)"; exit 77; }
done
/usr/bin/python3 -c 'import selenium' 2>/dev/null ||
  { echo "SKIP: python3-selenium is missing"; exit 77; }

dir=$(mktemp -d /tmp/px3board.XXXXXX)
chmod 755 "$dir"
pids=()
trap 'kill "${pids[@]}" $(cat "$dir"/bench? 2>/dev/null) 2>/dev/null; wait 2>/dev/null
  pg_stop "$dir/server"; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

pg_start "$dir/server"
status=$?
[ "$status" = 0 ] || exit "$status"
password='Board-Pw-7731'
pg_admin -c "CREATE ROLE bench LOGIN PASSWORD '$password'" -c "CREATE DATABASE atelier OWNER bench" ||
  fail "no role or database"
printf '*:*:*:bench:%s\n' "$password" >"$dir/pgpass"
chmod 600 "$dir/pgpass"
export PGPASSFILE=$dir/pgpass
unset PX3_JOURNAL PX3_BACKUP_DIR PX3_SIM_PORTS PX3_SIM_FAULTS PX3_SIM_SPEED PX3_BENCH
server="host=$dir/server user=bench dbname=atelier"
mkdir "$dir/work" && cd "$dir/work" || fail "no work folder"

echo 'serie;sequence.identite.tons' >lot.csv
for ((i = 0; i < 8; i++)); do printf '%d;%05d\n' $((240101 + i)) $((11111 + i * 1001)); done >>lot.csv
"$program" fleet prepare "$data/PROGDEF.PX3" lot.csv -o banc1/lot --journal "$server" --bail 3 \
  >"$dir/prepare" 2>&1 || fail "prepare: $(cat "$dir/prepare")"
mkdir banc2 && cp -r banc1/lot banc2/lot

free_port() {  # free_port ADDRESS
  /usr/bin/python3 -c 'import socket, sys
s = socket.socket(); s.bind((sys.argv[1], 0)); print(s.getsockname()[1])' "$1"
}
port=$(free_port 127.0.0.1) guarded=$(free_port 127.0.0.2) || fail "no free port"
token=$(od -An -tx1 -N24 /dev/urandom | tr -d ' \n')
printf '%s\n' "$token" >"$dir/jeton"

# Off the default address, never without a token.
board --journal "$server" --ecoute "127.0.0.2:$guarded" >"$dir/refused" 2>&1 &&
  fail "a board off the default address started without a token"
grep -q "hors de 127.0.0.1, un jeton est exigé : --jeton-fichier FICHIER" "$dir/refused" || fail "$(cat "$dir/refused")"

"$program" board --journal "$server" --ecoute "127.0.0.1:$port" >"$dir/board" 2>&1 &
pids+=($!)
"$program" board --journal "$server" --ecoute "127.0.0.2:$guarded" --jeton-fichier "$dir/jeton" \
  >"$dir/guarded" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do
  grep -q "tableau sur" "$dir/board" && grep -q "tableau sur" "$dir/guarded" && break
  sleep 0.1
done
grep -q "tableau sur http://127.0.0.1:$port/" "$dir/board" || fail "board: $(cat "$dir/board")"

xss='<img src=x onerror=alert(1)>'
bench() {  # bench NAME FOLDER
  (cd "$2" && PX3_BENCH=$1 PX3_SIM_SPEED=10 exec "$program" fleet program lot --journal "$server" \
    --port sim:1 --port sim:2 >"$dir/out-$2" 2>&1)
}
export -f bench
export program server dir xss
export BOARD_URL="http://127.0.0.1:$port" GUARDED_URL="http://127.0.0.2:$guarded" TOKEN=$token
export XSS_BENCH=$xss SHOT="$build/board" SERVER_DIR="$dir/server"
export BENCHES='cd "'"$dir/work"'" && { bench banc1 banc1 </dev/null >/dev/null 2>&1 & echo $! >"$dir/bench1"; bench "$xss" banc2 </dev/null >/dev/null 2>&1 & echo $! >"$dir/bench2"; }'
export BENCHES_WAIT='for f in "$dir/bench1" "$dir/bench2"; do p=$(cat "$f"); while kill -0 "$p" 2>/dev/null; do sleep 0.2; done; done'
export SERVER_STOP="source '$here/../pg/pg_server.sh'; PG_BIN='$PG_BIN'; pg_stop '$dir/server'"
export SERVER_START="source '$here/../pg/pg_server.sh'; PG_BIN='$PG_BIN'; pg_restart '$dir/server'"
export SQL="psql -X -At 'host=$dir/server user=px3admin dbname=atelier' -c \"\$1\""
/usr/bin/python3 "$here/board_browser.py" || {
  echo "--- board:"; cat "$dir/board"; echo "--- benches:"; tail -n 5 "$dir"/out-*; exit 1; }

# Without a server: the lots of the folders given, from their journals.
"$program" fleet prepare "$data/PROGDEF.PX3" lot.csv -o seul >/dev/null 2>&1 || fail "prepare seul"
alone=$(free_port 127.0.0.1)
"$program" board --dossier seul --ecoute "127.0.0.1:$alone" >"$dir/alone" 2>&1 &
pids+=($!)
get() {  # get URL: its body
  /usr/bin/python3 -c 'import sys, time, urllib.request
for attempt in range(100):
    try:
        print(urllib.request.urlopen(sys.argv[1], timeout=10).read().decode()); break
    except OSError:
        time.sleep(0.1)' "$1"
}
lots=$(get "http://127.0.0.1:$alone/api/lots")
grep -q '"nom":"seul","postes":8,"programmes":0,"a_reprendre":0,"restants":8' <<<"$lots" ||
  fail "the board of a folder: $lots $(cat "$dir/alone")"
get "http://127.0.0.1:$alone/" | grep -q "l'état des ports n'est pas publié" ||
  fail "the board of a folder: $(get "http://127.0.0.1:$alone/")"
id=$(/usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["lots"][0]["id"])' <<<"$lots")
get "http://127.0.0.1:$alone/lots/$id" | grep -q "<h1>Rapport de lot</h1>" ||
  fail "the report of a folder's lot: $(get "http://127.0.0.1:$alone/lots/$id" | head -c 300)"

# Nothing of the server's address in what the boards said.
grep -q -e "$dir/server" -e "dbname" -e "$password" "$dir/board" "$dir/guarded" &&
  fail "a board showed its connection: $(cat "$dir/board" "$dir/guarded")"
exit 0
