#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, reached only through a Unix socket inside its
# own directory (no TCP port), with trust authentication on that socket, a role `tallora` that
# may create databases and a database `tallora_test`, and a role `tallora_password` that logs in
# only with its password "tallora-password" (for the tests of asking for a server's password).
#
#   pg-cluster.sh start [DIR]   make and start the cluster in DIR (default $PWD/build-pg) and
#                               print its libpq URI; a running one is reused, one left over from
#                               a killed run is made anew
#   pg-cluster.sh stop [DIR]    stop it and remove DIR
#   pg-cluster.sh uri [DIR]     print the URI of the running cluster
#
# The script marks each directory it makes and touches no other: a DIR without its mark is left
# alone. initdb refuses to run as root, so as root the cluster runs as the user `postgres` (made
# by Debian's postgresql package) and DIR must be reachable by that user (a DIR under /tmp is).
# PG_BINDIR names the folder of initdb and pg_ctl when they are not where Debian puts them.
set -euo pipefail

readonly mark_name=".tallora-pg-cluster"
readonly role="tallora"
readonly database="tallora_test"

die() { echo "pg-cluster: $*" >&2; exit 1; }

usage() { die "usage: pg-cluster.sh start|stop|uri [DIR]"; }

[ $# -ge 1 ] && [ $# -le 2 ] || usage
command="$1"
# The path as pg_ctl writes it into the server's command line (see running).
dir="$(realpath -m -- "${2:-$PWD/build-pg}")"
# As root the programs run as postgres, who may not be allowed into the working directory.
cd /
data="$dir/data"
mark="$dir/$mark_name"

# The newest installed server's programs (Debian keeps them in /usr/lib/postgresql/<version>/bin).
find_bindir() {
  if [ -n "${PG_BINDIR:-}" ]; then echo "$PG_BINDIR"; return; fi
  local newest
  newest="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
  if [ -n "$newest" ]; then echo "$newest"; return; fi
  command -v initdb >/dev/null 2>&1 && { dirname "$(command -v initdb)"; return; }
  die "no PostgreSQL server found (install Debian's postgresql: bash scripts/install-deps.sh)"
}

# Runs a command as the cluster's owner: the user `postgres` when we are root, else ourselves.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# A libpq URI may not carry every byte of a path as it is: encode all but the plain ones.
uri_encode() {
  local LC_ALL=C s="$1" out="" c i
  for ((i = 0; i < ${#s}; i++)); do
    c="${s:i:1}"
    case "$c" in
      [A-Za-z0-9/._~-]) out+="$c" ;;
      *) out+="$(printf '%%%02X' "'$c")" ;;
    esac
  done
  printf '%s' "$out"
}

print_uri() { echo "postgresql:///$database?host=$(uri_encode "$dir")&user=$role"; }

# Is the postmaster of DIR's data running? Only a live process started on that very data
# directory counts, so a pid reused by another program after a killed run is never signalled.
running() {
  [ -f "$data/postmaster.pid" ] || return 1
  local pid
  pid="$(head -n 1 "$data/postmaster.pid" 2>/dev/null || true)"
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF -- "$data"
}

# Stops DIR's cluster when it runs and removes DIR; only a directory with our mark.
remove_cluster() {
  if running; then
    as_owner "$bindir/pg_ctl" stop -D "$data" -m fast -w -t 30 >/dev/null ||
      as_owner "$bindir/pg_ctl" stop -D "$data" -m immediate -w -t 30 >/dev/null ||
      die "the cluster in $dir does not stop"
  fi
  rm -rf -- "$dir"
}

start() {
  if [ -f "$mark" ]; then
    if running && as_owner "$bindir/psql" -X -Atq -c 'SELECT 1' "$(print_uri)" >/dev/null 2>&1; then
      print_uri
      return
    fi
    # Left over from a killed run (or a start that never finished): make it anew.
    echo "pg-cluster: making the left-over cluster in $dir anew" >&2
    remove_cluster
  elif [ -e "$dir" ] && [ -n "$(ls -A -- "$dir" 2>/dev/null || echo x)" ]; then
    die "$dir exists and was not made by this script; it is left alone"
  fi
  # The server's socket path (DIR/.s.PGSQL.5432) must fit the 107 bytes of a Unix socket name.
  ((${#dir} + 16 <= 107)) || die "$dir is too long for a socket path; choose a shorter DIR"

  mkdir -p -- "$dir"
  : >"$mark"
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || die "as root the cluster runs as the user postgres, which does not exist"
    chown postgres: "$dir"
    chmod 700 "$dir"
    runuser -u postgres -- test -w "$dir" ||
      die "the user postgres cannot reach $dir; choose a DIR it can reach (under /tmp)"
  fi

  as_owner "$bindir/initdb" -D "$data" -U postgres --auth=trust --encoding=UTF8 --locale=C \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; die "initdb failed"; }
  # Only the socket in DIR, only trust on it. Durability is not wanted in a throwaway cluster.
  local quoted="${dir//\'/\'\'}"
  as_owner tee -a "$data/postgresql.conf" >/dev/null <<EOF
listen_addresses = ''
unix_socket_directories = '$quoted'
unix_socket_permissions = 0700
fsync = off
synchronous_commit = off
full_page_writes = off
EOF
  # (the role tallora_password logs in with its password, for the tests of asking for one)
  printf 'local all tallora_password scram-sha-256\nlocal all all trust\n' | as_owner tee "$data/pg_hba.conf" >/dev/null

  as_owner "$bindir/pg_ctl" start -D "$data" -l "$dir/server.log" -w -t 60 >/dev/null ||
    { cat "$dir/server.log" >&2; die "the server did not start"; }
  as_owner "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U postgres -d postgres >/dev/null <<EOF
CREATE ROLE $role LOGIN CREATEDB CREATEROLE;
CREATE DATABASE $database OWNER $role;
-- A test's database is dropped WITH (FORCE) while the server's own background workers (the
-- autovacuum's) may still be in it; ending them takes this right.
GRANT pg_signal_backend TO $role;
CREATE ROLE tallora_password LOGIN PASSWORD 'tallora-password';
EOF
  print_uri
}

bindir=""
case "$command" in
  start)
    bindir="$(find_bindir)"
    start
    ;;
  stop)
    if [ ! -e "$dir" ]; then
      echo "pg-cluster: no cluster in $dir" >&2
      exit 0
    fi
    [ -f "$mark" ] || die "$dir was not made by this script; it is left alone"
    bindir="$(find_bindir)"
    remove_cluster
    ;;
  uri)
    [ -f "$mark" ] && running || die "no running cluster in $dir"
    print_uri
    ;;
  *) usage ;;
esac
