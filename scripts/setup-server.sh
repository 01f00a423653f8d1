#!/usr/bin/env bash
# Sets up a shared Tallora database on this machine's PostgreSQL server, for several timekeepers
# at once. Installs what is missing (Debian's postgresql among it), builds Tallora, starts the
# server's cluster if it is down, makes a login role and its database, and creates the Tallora
# database in it (the demo organisation: its users, settings, shifts and schedules).
#
#   bash scripts/setup-server.sh [--database NAME] [--user ROLE] [--employees N] [--allow CIDR]
#
#   --database NAME  the database (default tallora)
#   --user ROLE      the login role the timekeepers connect as (default tallora)
#   --employees N    the size of the demo organisation (default the program's)
#   --allow CIDR     also let clients of that network in over TCP (e.g. 192.168.10.0/24): the
#                    server then listens on every address and asks them for the role's password
#
# The role's password comes from TALLORA_SERVER_PASSWORD, or is generated and printed once; the
# administrator's (of the Tallora login) from TALLORA_ADMIN_PASSWORD, or is generated and printed
# once. Neither is written to any file. Run as root or as a user who may sudo. Running it again
# keeps an existing role, database and Tallora data as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

database="tallora"
role="tallora"
employees=""
allow=""
die() { echo "setup-server: $*" >&2; exit 1; }
while [ $# -gt 0 ]; do
  case "$1" in
    --database) [ $# -ge 2 ] || die "--database needs a name"; database="$2"; shift 2 ;;
    --user) [ $# -ge 2 ] || die "--user needs a name"; role="$2"; shift 2 ;;
    --employees) [ $# -ge 2 ] || die "--employees needs a number"; employees="$2"; shift 2 ;;
    --allow) [ $# -ge 2 ] || die "--allow needs a network"; allow="$2"; shift 2 ;;
    *) die "unknown option $1 (see the top of this script)" ;;
  esac
done
# Names go into a URI and into SQL as quoted identifiers; keep them to the plain ones.
[[ "$database" =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || die "a database name of lower-case letters, digits and _"
[[ "$role" =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || die "a role name of lower-case letters, digits and _"
[ -z "$employees" ] || [[ "$employees" =~ ^[0-9]+$ ]] || die "--employees needs a number"
[ -z "$allow" ] || [[ "$allow" =~ ^[0-9a-fA-F.:]+/[0-9]{1,3}$ ]] || die "--allow needs a network such as 192.168.10.0/24"

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else sudo -u postgres -- "$@"; fi
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -- "$@"; fi
}

# The newest cluster Debian's postgresql made (pg_lsclusters: version, name, port, status, ...).
read -r version cluster port status _ < <(pg_lsclusters --no-header | sort -V | tail -n 1) ||
  die "no PostgreSQL cluster found (pg_lsclusters lists none)"
if [ "$status" != "online" ]; then
  echo "Starting the PostgreSQL cluster $version/$cluster"
  as_root pg_ctlcluster "$version" "$cluster" start
fi
psql_admin() { as_postgres psql -X -q -v ON_ERROR_STOP=1 -p "$port" "$@"; }

password="${TALLORA_SERVER_PASSWORD:-}"
generated=""
if [ -z "$password" ]; then
  password="$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')"
  generated=1
fi

# psql quotes the variables itself (:"name" as an identifier, :'text' as a literal); the
# password reaches psql on its standard input, never on a command line.
role_exists="$(psql_admin -At -v role="$role" <<'SQL'
SELECT count(*) FROM pg_roles WHERE rolname = :'role';
SQL
)"
if [ "$role_exists" = "0" ]; then
  psql_admin -v role="$role" -v pw="$password" <<'SQL'
CREATE ROLE :"role" LOGIN PASSWORD :'pw';
SQL
  echo "Made the login role $role"
else
  generated=""
  [ -n "${TALLORA_SERVER_PASSWORD:-}" ] || echo "The role $role exists; its password is kept (give it in TALLORA_SERVER_PASSWORD)"
fi
db_exists="$(psql_admin -At -v db="$database" <<'SQL'
SELECT count(*) FROM pg_database WHERE datname = :'db';
SQL
)"
if [ "$db_exists" = "0" ]; then
  # letters compared and ordered as the embedded file does (server/pg/Schema.h, kDatabaseLocale)
  psql_admin -v db="$database" -v role="$role" <<'SQL'
CREATE DATABASE :"db" OWNER :"role" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C';
SQL
  echo "Made the database $database, owned by $role"
fi
# The compatibility functions need citext, which only a superuser may add.
psql_admin -d "$database" <<'SQL'
SET client_min_messages = warning;
CREATE EXTENSION IF NOT EXISTS citext;
SQL

if [ -n "$allow" ]; then
  hba="$(psql_admin -At -c 'SHOW hba_file')"
  line="host $database $role $allow scram-sha-256"
  if ! as_root grep -qxF "$line" "$hba"; then
    echo "$line" | as_root tee -a "$hba" >/dev/null
  fi
  psql_admin -c "ALTER SYSTEM SET listen_addresses = '*'"
  as_root pg_ctlcluster "$version" "$cluster" restart
  echo "Clients of $allow may connect over TCP (port $port)"
fi

uri="postgresql://$role@localhost:$port/$database"
args=(--server "$uri" --demo --create-only)
[ -z "$employees" ] || args+=(--demo-employees "$employees")
PGPASSWORD="$password" "${BUILD_DIR:-$root/build}/app/tallora" "${args[@]}"

echo
echo "The shared database is ready. Each timekeeper starts Tallora, chooses \"Server\" at the login"
echo "and gives: host $(hostname -f 2>/dev/null || hostname), port $port, database $database, user $role,"
echo "and the role's password; or starts it with --server postgresql://$role@<this host>:$port/$database"
if [ -n "$generated" ]; then
  echo "Password of the role $role: $password (shown once; keep it)"
fi
