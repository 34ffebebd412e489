# What the tests of a shared fleet with the built px3 have in common,
# sourced by them after pg_server.sh: a private server, a work folder, and
# helpers. The caller sets `program` and `data` first.
#
#   fleet_init PREFIX  makes the folders ($dir for the server, $work), and
#                      the trap that ends the px3 started (pids) and stops
#                      the server whatever way the test ends; starts it
#   plan FILE FIRST COUNT   a table of COUNT sets from serial FIRST
#   await FILE PATTERN SECONDS   until grep -q finds PATTERN in FILE
#   joined FILE        its messages each on one line again
#   await_said FILE PATTERN SECONDS   the same for a message
#   once_each FILE...  each serial a px3 labelled, labelled once in all
#   never_held_twice DB   no serial with two programmings at once
pids=()
fail() { echo "FAIL: $*"; exit 1; }

fleet_init() {
  dir=$(mktemp -d "/tmp/$1.XXXXXX")
  work=$(mktemp -d "/tmp/$1-work.XXXXXX")
  chmod 755 "$dir"
  trap 'kill -9 "${pids[@]}" 2>/dev/null; pg_stop "$dir/server"; rm -rf "$dir" "$work"' EXIT
  pg_start "$dir/server"
  local status=$?
  [ "$status" = 0 ] || exit "$status"
  unset PX3_JOURNAL PX3_BACKUP_DIR PX3_SIM_PORTS PX3_SIM_SPEED PX3_BENCH
  cd "$work" || fail "no work folder"
}

px3() { "$program" "$@"; }

plan() {
  local i
  echo 'serie;sequence.identite.tons' >"$1"
  for ((i = 0; i < $3; i++)); do printf '%d;%05d\n' $(($2 + i)) $((11111 + i * 1001)); done >>"$1"
}

# FILE's messages, each on one line again (px3 cuts them at 80 columns).
joined() { tr '\n' ' ' <"$1" | tr -s ' '; }

await() {
  local i
  for ((i = 0; i < $3 * 5; i++)); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

# The same for a message, which may be cut into lines.
await_said() {
  local i
  for ((i = 0; i < $3 * 5; i++)); do
    joined "$1" 2>/dev/null | grep -q -- "$2" && return 0
    sleep 0.2
  done
  return 1
}

# The serials labelled ("étiquetez-le N") in the outputs given, one a line,
# sorted; a serial labelled twice appears twice.
labelled() { grep -ho "étiquetez-le [0-9]*" "$@" | sed 's/.* //' | sort; }

# Every serial of FIRST..FIRST+COUNT-1 labelled exactly once over FILE...
once_each() {
  local first=$1 count=$2 i
  shift 2
  local expected
  expected=$(for ((i = 0; i < count; i++)); do echo $((first + i)); done)
  [ "$(labelled "$@")" = "$expected" ] ||
    fail "not each serial labelled once: $(labelled "$@" | tr '\n' ' ') in $(cat "$@")"
}

# On the server's journal (SQL connection string $1): no two programmings
# of one serial ran at the same time, on one bench or two. A programming
# done again after a failed verification is no fault; one serial on two
# sets at once is.
never_held_twice() {
  local overlaps
  overlaps=$(psql -X -At "$1" -c "SELECT a.serial FROM px3_records a JOIN px3_records b
    ON a.serial = b.serial AND a.uid < b.uid AND a.operation = 'program' AND b.operation = 'program'
    AND a.started < b.ended AND b.started < a.ended")
  [ -z "$overlaps" ] || fail "serials programmed on two sets at once: $overlaps"
}
