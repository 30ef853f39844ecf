# Shell functions for a private PostgreSQL cluster; sourced by the other scripts.
# PostgreSQL refuses to run as root, so as root the server runs as user postgres.

pg_bin() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$dir" ] || { echo "PostgreSQL server binaries not found" >&2; return 1; }
  echo "$dir"
}

# Runs a command as the cluster's owner.
pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_free_port() {
  python3 - <<'PY' 2>/dev/null || echo $((20000 + RANDOM % 20000))
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

# pg_init DATA_DIR SOCKET_DIR FAST(0/1): a new cluster listening on 127.0.0.1 and the socket folder.
pg_init() {
  local data=$1 sockets=$2 fast=$3 bin
  bin=$(pg_bin)
  mkdir -p "$data" "$sockets"
  chmod 700 "$data"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$data" "$sockets"
  pg_as_owner "$bin/initdb" -D "$data" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth-local=trust --auth-host=scram-sha-256 --no-sync >/dev/null
  {
    echo "listen_addresses = '127.0.0.1'"
    echo "unix_socket_directories = '$sockets'"
    if [ "$fast" = 1 ]; then
      echo "fsync = off"; echo "synchronous_commit = off"; echo "full_page_writes = off"
    fi
  } >> "$data/postgresql.conf"
}

# pg_start DATA_DIR PORT LOGFILE: starts the server; returns non-zero when the port is taken.
pg_start() {
  local data=$1 port=$2 log=$3 bin
  bin=$(pg_bin)
  [ "$(id -u)" -eq 0 ] && { touch "$log"; chown postgres "$log"; }
  pg_as_owner "$bin/pg_ctl" -D "$data" -l "$log" -o "-p $port" -w -t 30 start >/dev/null
}

pg_stop() {
  local data=$1 bin
  bin=$(pg_bin)
  pg_as_owner "$bin/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
}

# pg_psql SOCKET_DIR PORT [psql args]: psql as the superuser over the socket.
pg_psql() {
  local sockets=$1 port=$2; shift 2
  pg_as_owner psql -X -q -v ON_ERROR_STOP=1 -h "$sockets" -p "$port" -U postgres "$@"
}

# pg_ensure_role SOCKET_DIR PORT ROLE PASSWORD [EXTRA ATTRIBUTES]: creates or updates a login role;
# the password goes through a psql variable, never pasted into SQL.
pg_ensure_role() {
  local sockets=$1 port=$2 role=$3 password=$4 extra=${5:-}
  pg_psql "$sockets" "$port" -d postgres -v role="$role" -v pw="$password" <<SQL
SELECT format('CREATE ROLE %I LOGIN', :'role') WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'role') \gexec
SELECT format('ALTER ROLE %I LOGIN PASSWORD %L $extra', :'role', :'pw') \gexec
SQL
}

# pg_ensure_database SOCKET_DIR PORT DB OWNER
pg_ensure_database() {
  local sockets=$1 port=$2 db=$3 owner=$4
  pg_psql "$sockets" "$port" -d postgres -v db="$db" -v owner="$owner" <<'SQL'
SELECT format('CREATE DATABASE %I OWNER %I', :'db', :'owner') WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = :'db') \gexec
SQL
}

# pg_throwaway_start: a fast cluster in a temporary folder for tests and benchmarks.
# Sets PG_TMP, PG_SOCKETS, PG_PORT; stop it with pg_throwaway_stop (from an EXIT trap).
pg_throwaway_start() {
  PG_TMP=$(mktemp -d /tmp/mvpg.XXXXXX)
  chmod 755 "$PG_TMP"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PG_TMP"
  PG_SOCKETS=$PG_TMP/s
  pg_init "$PG_TMP/data" "$PG_SOCKETS" 1
  local tries
  for tries in 1 2 3 4 5; do
    PG_PORT=$(pg_free_port)
    if pg_start "$PG_TMP/data" "$PG_PORT" "$PG_TMP/server.log"; then return 0; fi
    grep -q "already in use" "$PG_TMP/server.log" || break
  done
  echo "could not start PostgreSQL; its log:" >&2
  cat "$PG_TMP/server.log" >&2
  return 1
}

pg_throwaway_stop() {
  [ -n "${PG_TMP:-}" ] || return 0
  pg_stop "$PG_TMP/data"
  rm -rf "$PG_TMP"
}
