# A private PostgreSQL server for the tests, sourced by them: a cluster made
# by initdb in a scratch folder, owned by an unprivileged user (the system's
# "postgres" when the tests run as root), answering only on a Unix socket in
# that folder (no TCP). Two roles: the superuser, trusted on the socket, and
# "bench", which must give its password (scram), like a workshop's server.
#
#   pg_start DIR   makes and starts the server (200 connections: a bench's run
#                  holds one for its queue, one listening, one a port); sets
#                  PG_SOCKET and PG_ADMIN
#   pg_stop DIR    stops it (also when the test fails, from a trap)
#   pg_restart DIR
# Returns 77 with the reason when no server can be installed here. When
# PX3_PG_STARTED names a file, each server's folder is added to it before
# the server starts, so that a check after the suite finds any left running.

pg_bin() {
  local initdb
  initdb=$(ls /usr/lib/postgresql/*/bin/initdb 2>/dev/null | sort -V | tail -n 1)
  [ -n "$initdb" ] && dirname "$initdb"
}

# Runs a server program as the cluster's owner.
pg_as_owner() {
  if [ "$(id -u)" = 0 ]; then
    (cd / && runuser -u postgres -- "$@")
  else
    "$@"
  fi
}

pg_start() {
  local dir=$1 bin
  bin=$(pg_bin) || true
  if [ -z "$bin" ]; then
    echo "SKIP: PostgreSQL is not installed here (the Debian package postgresql; make deps installs it)"
    return 77
  fi
  PG_BIN=$bin
  if [ "$(id -u)" = 0 ] && ! id postgres >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin postgres || {
      echo "SKIP: no unprivileged user to run the server as"; return 77; }
  fi
  mkdir -p "$dir"
  [ -n "${PX3_PG_STARTED:-}" ] && echo "$dir" >>"$PX3_PG_STARTED"
  [ "$(id -u)" = 0 ] && chown postgres "$dir"
  chmod 755 "$dir"
  pg_as_owner "$bin/initdb" -D "$dir/data" -U px3admin --auth-local=trust --no-sync \
    -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log"; return 1; }
  # "bench" gives its password; the superuser is trusted on the socket.
  printf 'local all bench scram-sha-256\nlocal all all trust\n' |
    pg_as_owner tee "$dir/data/pg_hba.conf" >/dev/null
  PG_SOCKET=$dir
  PG_ADMIN="host=$dir user=px3admin dbname=postgres"
  pg_as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-c listen_addresses= -k $dir -c fsync=off -c max_connections=200" start >/dev/null ||
    { cat "$dir/server.log"; return 1; }
}

pg_stop() {
  local dir=$1
  [ -n "${PG_BIN:-}" ] && [ -d "$dir/data" ] &&
    pg_as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1
  return 0
}

pg_restart() {
  local dir=$1
  pg_as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-c listen_addresses= -k $dir -c fsync=off -c max_connections=200" start >/dev/null
}

pg_admin() { psql -X -q -v ON_ERROR_STOP=1 "$PG_ADMIN" "$@"; }
