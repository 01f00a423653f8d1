#!/usr/bin/env bash
# Sets up a shared Tallora database on this machine's PostgreSQL server, for several timekeepers
# at once, and brings it up to date after an update of Tallora. Installs what is missing
# (Debian's postgresql among it), builds Tallora, starts the server's cluster if it is down, makes
# two roles and the database, creates the Tallora database in it (the demo organisation: its
# users, settings, shifts and schedules) or brings an existing one up to date, and gives the
# timekeepers' role its rights.
#
#   bash scripts/setup-server.sh [--database NAME] [--user ROLE] [--owner ROLE] [--employees N]
#                                [--allow CIDR]... [--allow-plain CIDR]... [--cluster VERSION/NAME]
#
#   --database NAME      the database (default tallora)
#   --user ROLE          the login role the timekeepers connect as (default tallora): a member of
#                        the group role DATABASE_timekeepers, which reads and writes the tables'
#                        rows, no more (no tables made or changed, no owner's rights)
#   --owner ROLE         the role that owns the database, for set-up and upgrades only (default
#                        ROLE_owner; ROLE as --user gives it)
#   --employees N        the size of the demo organisation (default the program's)
#   --allow CIDR         let the timekeepers' machines of that network (e.g. 192.168.10.0/24) in
#                        over TCP, encrypted only (hostssl, scram-sha-256, and a hostnossl reject
#                        line, both first in pg_hba.conf); the server then listens on every
#                        address, and gets a certificate of its own when it has none
#   --allow-plain CIDR   the same without encryption (host lines): only for a network where
#                        nobody can listen in
#   --cluster VER/NAME   the cluster to use (default: the cluster of the highest version
#                        pg_lsclusters lists, and of several of that version the last by name)
#
# Passwords: the login role's comes from TALLORA_SERVER_PASSWORD, the owner's from
# TALLORA_OWNER_PASSWORD, the administrator's (of the Tallora login) from TALLORA_ADMIN_PASSWORD;
# each one not given for a role or database made now is generated and printed once. They reach
# psql and Tallora through the environment, never on a command line, and are written to no
# file. Running the script again keeps the roles, their passwords and the Tallora data; it needs
# the owner's password (TALLORA_OWNER_PASSWORD, or asked for on the terminal) to bring the
# database up to date. Run as root or as a user who may sudo.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

database="tallora"
role="tallora"
owner=""
employees=""
allow=()
allow_plain=()
cluster=""
die() { echo "setup-server: $*" >&2; exit 1; }
while [ $# -gt 0 ]; do
  case "$1" in
    --database) [ $# -ge 2 ] || die "--database needs a name"; database="$2"; shift 2 ;;
    --user) [ $# -ge 2 ] || die "--user needs a name"; role="$2"; shift 2 ;;
    --owner) [ $# -ge 2 ] || die "--owner needs a name"; owner="$2"; shift 2 ;;
    --employees) [ $# -ge 2 ] || die "--employees needs a number"; employees="$2"; shift 2 ;;
    --allow) [ $# -ge 2 ] || die "--allow needs a network"; allow+=("$2"); shift 2 ;;
    --allow-plain) [ $# -ge 2 ] || die "--allow-plain needs a network"; allow_plain+=("$2"); shift 2 ;;
    --cluster) [ $# -ge 2 ] || die "--cluster needs VERSION/NAME"; cluster="$2"; shift 2 ;;
    *) die "unknown option $1 (see the top of this script)" ;;
  esac
done
[ -n "$owner" ] || owner="${role}_owner"
# Names go into a URI and into SQL as quoted identifiers; keep them to the plain ones.
[[ "$database" =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || die "a database name of lower-case letters, digits and _"
[[ "$role" =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || die "a role name of lower-case letters, digits and _"
[[ "$owner" =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || die "an owner role name of lower-case letters, digits and _"
[ "$owner" != "$role" ] || die "the owner and the timekeepers' role must be two roles"
[ "$role" != "${database:0:51}_timekeepers" ] && [ "$owner" != "${database:0:51}_timekeepers" ] ||
  die "${database:0:51}_timekeepers is the name of the login roles' group: choose another role name"
# (the program's bounds: checked here too, before anything is installed or made)
[ -z "$employees" ] || { [[ "$employees" =~ ^[0-9]{1,6}$ ]] && ((10#$employees >= 1 && 10#$employees <= 100000)); } ||
  die "--employees takes a whole number from 1 to 100000, not \"$employees\""
for net in "${allow[@]}" "${allow_plain[@]}"; do
  [[ "$net" =~ ^[0-9a-fA-F.:]+/[0-9]{1,3}$ ]] || die "--allow needs a network such as 192.168.10.0/24"
done
[ -z "$cluster" ] || [[ "$cluster" =~ ^[0-9]+/[A-Za-z0-9_.-]+$ ]] || die "--cluster needs VERSION/NAME, e.g. 15/main"

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

# Runs a command as postgres; the variables named in TALLORA_PASS_ENV (a comma list) go along.
as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres ${TALLORA_PASS_ENV:+-w "$TALLORA_PASS_ENV"} -- "$@"
  else
    sudo ${TALLORA_PASS_ENV:+--preserve-env="$TALLORA_PASS_ENV"} -u postgres -- "$@"
  fi
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -- "$@"; fi
}

# The cluster (pg_lsclusters: version, name, port, status, owner, data directory, ...).
if [ -n "$cluster" ]; then
  read -r version name port status _ datadir _ < <(pg_lsclusters --no-header | awk -v v="${cluster%%/*}" -v n="${cluster#*/}" '$1 == v && $2 == n') ||
    die "no PostgreSQL cluster $cluster (pg_lsclusters lists the ones there are)"
else
  read -r version name port status _ datadir _ < <(pg_lsclusters --no-header | sort -V | tail -n 1) ||
    die "no PostgreSQL cluster found (pg_lsclusters lists none)"
fi
if [ "$status" != "online" ]; then
  echo "Starting the PostgreSQL cluster $version/$name"
  as_root pg_ctlcluster "$version" "$name" start
fi
psql_admin() { as_postgres psql -X -q -v ON_ERROR_STOP=1 -p "$port" "$@"; }

# A role made now gets its password from the environment (psql's \getenv), never from a
# command line. A password generated now is shown at once (on the terminal: a later step that
# fails must not lose it) and printed for the caller.
make_role() {
  local name="$1" variable="$2" what="$3" keep="$4" pw exists
  exists="$(psql_admin -At -v name="$name" <<'SQL'
SELECT count(*) FROM pg_roles WHERE rolname = :'name';
SQL
)"
  if [ "$exists" != "0" ]; then
    echo "The role $name exists; its password is kept" >&2
    return
  fi
  pw="${!variable:-}"
  local generated=""
  if [ -z "$pw" ]; then
    pw="$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')"
    generated=1
  fi
  TALLORA_ROLE_PASSWORD="$pw" TALLORA_PASS_ENV=TALLORA_ROLE_PASSWORD psql_admin -v name="$name" <<'SQL'
\getenv pw TALLORA_ROLE_PASSWORD
CREATE ROLE :"name" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD :'pw';
SQL
  echo "Made the role $name ($what)" >&2
  if [ -n "$generated" ]; then
    echo "Password of the role $name: $pw (shown once; $keep)" >&2
    printf '%s' "$pw"
  fi
}
owner_made="$(make_role "$owner" TALLORA_OWNER_PASSWORD "owner of the database, for set-up and upgrades" "keep it for upgrades")"
login_made="$(make_role "$role" TALLORA_SERVER_PASSWORD "the timekeepers' login" "put it in the timekeepers' ~/.pgpass")"

db_exists="$(psql_admin -At -v db="$database" <<'SQL'
SELECT count(*) FROM pg_database WHERE datname = :'db';
SQL
)"
if [ "$db_exists" = "0" ]; then
  # letters compared and ordered as the embedded file does (server/pg/Schema.h, kDatabaseLocale)
  psql_admin -v db="$database" -v owner="$owner" <<'SQL'
CREATE DATABASE :"db" OWNER :"owner" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C';
SQL
  echo "Made the database $database, owned by $owner"
else
  # A database an older set-up made belongs to the timekeepers' role: the owner takes it over.
  psql_admin -d "$database" -v db="$database" -v owner="$owner" -v role="$role" <<'SQL'
SELECT (SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = :'db') = :'role' AS handover \gset
\if :handover
ALTER DATABASE :"db" OWNER TO :"owner";
REASSIGN OWNED BY :"role" TO :"owner";
\echo 'The objects of the database now belong to the owner role'
\endif
SQL
fi
# citext, which only a superuser may add; nobody but the owner makes objects in the database:
# CREATE on it and on its schema public is taken back from every other role (with what each passed
# on), which are named. (As postgres: also a right the owner could not take back itself.)
psql_admin -d "$database" -v db="$database" <<'SQL'
SET client_min_messages = warning;
CREATE EXTENSION IF NOT EXISTS citext;
CREATE TEMP VIEW create_holders AS
SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE pg_get_userbyid(a.grantee) END AS name, o.what
FROM (SELECT 'database' AS what, d.datacl AS acl, d.datdba AS owner, d.datdba AS own FROM pg_database d
      WHERE d.datname = current_database()
      UNION ALL SELECT 'schema', n.nspacl, d.datdba, n.nspowner FROM pg_namespace n, pg_database d
      WHERE n.nspname = 'public' AND d.datname = current_database()) o
CROSS JOIN LATERAL aclexplode(o.acl) a
WHERE a.privilege_type = 'CREATE' AND a.grantee <> o.own
  AND NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.oid = a.grantee AND (r.rolsuper OR pg_has_role(r.oid, o.owner, 'MEMBER')));
SELECT count(*) > 0 AS creators, string_agg(DISTINCT name, ', ') AS creator_names FROM create_holders \gset
\if :creators
DO $$
DECLARE h record;
BEGIN
    FOR h IN SELECT * FROM create_holders LOOP
        IF h.what = 'schema' THEN
            EXECUTE format('REVOKE CREATE ON SCHEMA public FROM %s CASCADE',
                           CASE WHEN h.name = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(h.name) END);
        ELSE
            EXECUTE format('REVOKE CREATE ON DATABASE %I FROM %s CASCADE', current_database(),
                           CASE WHEN h.name = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(h.name) END);
        END IF;
    END LOOP;
END $$;
\echo CREATE on the database and the schema public taken back from :creator_names
\endif
REVOKE ALL ON DATABASE :"db" FROM PUBLIC;
SQL

# Encryption for the timekeepers' machines: the cluster's own certificate when it has none.
reload=""   # set when the server must read its configuration again
if [ ${#allow[@]} -gt 0 ]; then
  ssl="$(psql_admin -At -c 'SHOW ssl')"
  cert="$(psql_admin -At -c 'SHOW ssl_cert_file')"
  key="$(psql_admin -At -c 'SHOW ssl_key_file')"
  if [ "$ssl" != "on" ] || ! as_postgres test -r "$cert" || ! as_postgres test -r "$key"; then
    if ! as_postgres test -r "$cert" || ! as_postgres test -r "$key"; then
      cert="$datadir/tallora-server.crt"
      key="$datadir/tallora-server.key"
      as_postgres openssl req -new -x509 -days 3650 -nodes -subj "/CN=$(hostname -f 2>/dev/null || hostname)" \
        -keyout "$key" -out "$cert" 2>/dev/null
      as_postgres chmod 600 "$key"
      echo "Made the cluster's certificate $cert"
    fi
    psql_admin -v cert="$cert" -v key="$key" <<'SQL'
ALTER SYSTEM SET ssl_cert_file = :'cert';
ALTER SYSTEM SET ssl_key_file = :'key';
ALTER SYSTEM SET ssl = on;
SQL
    reload=1
  fi
fi
if [ ${#allow[@]} -gt 0 ] || [ ${#allow_plain[@]} -gt 0 ]; then
  hba="$(psql_admin -At -c 'SHOW hba_file')"
  # The first line of pg_hba.conf that matches a connection decides: ours come before every other,
  # so that an earlier `host` line (Debian's for the loopback addresses, or a site's own) does not
  # let an --allow network's clients in without encryption; there a plain connection of the login
  # role is refused (hostnossl ... reject) whatever lines follow.
  lines=()
  for net in "${allow_plain[@]}"; do lines+=("host $database $role $net scram-sha-256"); done
  for net in "${allow[@]}"; do
    lines+=("hostssl $database $role $net scram-sha-256" "hostnossl $database $role $net reject")
  done
  # (the login role's lines an earlier run wrote stay first as they are, the new ones follow them)
  current="$(as_root cat "$hba")"
  ours="^(host|hostssl|hostnossl) $database $role "
  wanted="$(
    printf '%s\n' "$current" | grep -E "$ours" || true
    printf '%s\n' "${lines[@]}" | grep -vxF -f <(printf '%s\n' "$current") || true
    printf '%s\n' "$current" | grep -vE "$ours" || true
  )"
  if [ "$wanted" != "$current" ]; then
    printf '%s\n' "$wanted" | as_root tee "$hba" >/dev/null
    reload=1
  fi
  # Listening on the network takes a restart, once; what else changed is read again on a
  # reload, which disconnects nobody. A run that changes nothing touches the running server not.
  if [ "$(psql_admin -At -c 'SHOW listen_addresses')" != "*" ]; then
    psql_admin -c "ALTER SYSTEM SET listen_addresses = '*'"
    echo "Restarting the PostgreSQL cluster $version/$name to listen on the network"
    as_root pg_ctlcluster "$version" "$name" restart
  elif [ -n "$reload" ]; then
    echo "Reloading the configuration of the PostgreSQL cluster $version/$name"
    as_root pg_ctlcluster "$version" "$name" reload
  fi
  for net in "${allow[@]}"; do echo "Clients of $net may connect over TCP (port $port), encrypted only"; done
  for net in "${allow_plain[@]}"; do echo "Clients of $net may connect over TCP (port $port), WITHOUT encryption"; done
fi

# The group role that alone holds the login roles' rights on the database; the owner may make a
# login role its member (--grant-login) and renews the group's rights at an upgrade, and touches
# no other role.
group="${database:0:51}_timekeepers"
psql_admin -v group="$group" -v owner="$owner" <<'SQL'
SET client_min_messages = warning;
SELECT count(*) = 0 AS missing FROM pg_roles WHERE rolname = :'group' \gset
\if :missing
CREATE ROLE :"group" NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE;
\echo 'Made the group role of the login roles'
\endif
GRANT :"group" TO :"owner" WITH ADMIN OPTION;
SQL

# Tallora itself, as the owner: makes the demo in a new database or brings the database up to
# date (schema and server-side functions, once per version, and the group's rights; a login role
# an older set-up gave its rights one by one is moved into the group), then makes the login role
# a member of the group.
owner_password="$owner_made"
[ -n "$owner_password" ] || owner_password="${TALLORA_OWNER_PASSWORD:-}"
if [ -z "$owner_password" ]; then
  [ -t 0 ] || die "the role $owner exists: give its password in TALLORA_OWNER_PASSWORD"
  read -r -s -p "Password of the role $owner: " owner_password
  echo
fi
args=(--server "postgresql://$owner@localhost:$port/$database" --create-only --grant-login "$role" --demo)
[ -z "$employees" ] || args+=(--demo-employees "$employees")
PGPASSWORD="$owner_password" "${BUILD_DIR:-$root/build}/app/tallora" "${args[@]}"

host="$(hostname -f 2>/dev/null || hostname)"
sslmode=""
[ ${#allow[@]} -eq 0 ] || sslmode="?sslmode=require"
echo
echo "The shared database is ready. Each timekeeper starts Tallora, chooses \"Server\" at the login"
echo "and gives: host $host, port $port, database $database, user $role, the encryption"
echo "\"require\", and leaves the server's password empty; or starts it with"
echo "  --server postgresql://$role@$host:$port/$database$sslmode"
echo "The password of $role goes in ~/.pgpass of the account Tallora runs under on each timekeeper's"
echo "computer. Whoever can read that file (the account's own user, and root) has it, and with it psql"
echo "reads and changes every row of the database (every employee, the users' password hashes and"
echo "rights), and tallora --setting changes the site's settings, past Tallora's user rights: run"
echo "Tallora under the timekeeper's own account only where he may hold all that; where he must not,"
echo "run it under an account he cannot read (README.md, \"A shared database server\"). A login role of"
echo "each timekeeper's own (--grant-login) keeps passwords apart, not rows: each has the same rights."
echo "The password of $owner is for this script and for upgrades only: not for the timekeepers."
[ -z "$login_made$owner_made" ] || echo "The passwords of the roles made now were shown above, once."

