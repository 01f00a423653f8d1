#!/usr/bin/env bash
# scripts/setup-server.sh against stand-ins for PostgreSQL's tools and for Tallora: the passwords
# reach psql and Tallora through the environment and never on a command line (every stand-in
# logs its arguments), --allow writes hostssl lines and gives the cluster a certificate of its
# own when it has none, --allow-plain writes a host line, and the program runs as the owner and
# gives the login role its rights.
#
#   setup_server_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/repo/scripts" "$work/bin" "$work/build/app" "$work/data"
cp "$source_dir/scripts/setup-server.sh" "$work/repo/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/repo/scripts/install-deps.sh"
cp "$work/repo/scripts/install-deps.sh" "$work/repo/scripts/build.sh"
# Debian's own line for the loopback addresses, which admits plain connections
echo "host all all 127.0.0.1/32 scram-sha-256" >"$work/pg_hba.conf"
log="$work/argv.log"
export STUB_LOG="$log" STUB_WORK="$work"

stub() { printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"; chmod +x "$work/bin/$1"; }
# every stand-in: its name and arguments, one line
logline='printf "%s %s\n" "$(basename "$0")" "$*" >>"$STUB_LOG"'
stub pg_lsclusters "$logline; echo \"15 main 5432 online postgres \$STUB_WORK/data \$STUB_WORK/log\""
stub pg_ctlcluster "$logline"
# runuser -u postgres [-w VARS] -- cmd...  /  sudo [--preserve-env=VARS] -u postgres -- cmd...
for s in runuser sudo; do
  stub "$s" "$logline; while [ \"\$1\" != -- ]; do shift; done; shift; exec \"\$@\""
done
stub openssl "$logline; while [ \$# -gt 0 ]; do case \"\$1\" in -keyout|-out) : >\"\$2\"; shift;; esac; shift; done"
# psql: its input is kept; a role's password must come as TALLORA_ROLE_PASSWORD
stub psql "$logline
input=\"\$(cat)\"
printf '%s\n' \"\$input\" >>\"\$STUB_WORK/psql.in\"
case \"\$input\" in *'\\getenv pw TALLORA_ROLE_PASSWORD'*) echo \"ROLE PASSWORD \${TALLORA_ROLE_PASSWORD:-none}\" >>\"\$STUB_WORK/env.log\";; esac
case \"\$*\" in
  *'SHOW ssl_cert_file'*) echo \"\${STUB_CERT:-/nonexistent/server.crt}\" ;;
  *'SHOW ssl_key_file'*) echo \"\${STUB_KEY:-/nonexistent/server.key}\" ;;
  *'SHOW ssl'*) echo \"\${STUB_SSL:-off}\" ;;
  *'SHOW listen_addresses'*) echo \"\${STUB_LISTEN:-localhost}\" ;;
  *'SHOW hba_file'*) echo \"\$STUB_WORK/pg_hba.conf\" ;;
  *) case \"\$input\" in *pg_roles*|*pg_database*) echo \"\${STUB_EXISTS:-0}\" ;; esac ;;
esac"
printf '#!/usr/bin/env bash\n%s\necho "TALLORA PGPASSWORD ${PGPASSWORD:-none}" >>"$STUB_WORK/env.log"\n[ -z "${STUB_TALLORA_FAILS:-}" ] || exit 1\n' "$logline" \
  >"$work/build/app/tallora"
chmod +x "$work/build/app/tallora"

login_pw="login-s3cret-$RANDOM"
owner_pw="owner-s3cret-$RANDOM"
PATH="$work/bin:$PATH" BUILD_DIR="$work/build" TALLORA_SERVER_PASSWORD="$login_pw" TALLORA_OWNER_PASSWORD="$owner_pw" \
  bash "$work/repo/scripts/setup-server.sh" --allow 192.168.10.0/24 --allow-plain 10.9.0.0/16 >"$work/out.log" 2>&1 ||
  { cat "$work/out.log" >&2; fail "setup-server.sh failed"; }

! grep -qF -- "$login_pw" "$log" || fail "the login role's password is on a command line: $(grep -F -- "$login_pw" "$log")"
! grep -qF -- "$owner_pw" "$log" || fail "the owner's password is on a command line"
! grep -qF -- "$login_pw" "$work/out.log" || fail "a password given to the script is printed"
grep -qxF "ROLE PASSWORD $owner_pw" "$work/env.log" || fail "the owner's password did not reach psql"
grep -qxF "ROLE PASSWORD $login_pw" "$work/env.log" || fail "the login role's password did not reach psql"
grep -qxF "TALLORA PGPASSWORD $owner_pw" "$work/env.log" || fail "Tallora did not run as the owner"
grep -q -- "tallora --server postgresql://tallora_owner@localhost:5432/tallora .*--grant-login tallora" "$log" ||
  fail "Tallora was not run as the owner giving the login role its rights: $(grep '^tallora' "$log")"
grep -qxF "hostssl tallora tallora 192.168.10.0/24 scram-sha-256" "$work/pg_hba.conf" || fail "no hostssl line: $(cat "$work/pg_hba.conf")"
grep -qxF "host tallora tallora 10.9.0.0/16 scram-sha-256" "$work/pg_hba.conf" || fail "no host line for --allow-plain"
# --allow's network encrypted only: its lines come before every other, a plain connection refused
[ "$(tail -n 1 "$work/pg_hba.conf")" = "host all all 127.0.0.1/32 scram-sha-256" ] && [ "$(wc -l <"$work/pg_hba.conf")" -eq 4 ] &&
  grep -qxF "hostnossl tallora tallora 192.168.10.0/24 reject" "$work/pg_hba.conf" ||
  fail "the lines of pg_hba.conf are not the script's first: $(cat "$work/pg_hba.conf")"
[ -e "$work/data/tallora-server.crt" ] && [ -e "$work/data/tallora-server.key" ] || fail "no certificate made"
grep -qF "ALTER SYSTEM SET ssl = on;" "$work/psql.in" || fail "ssl not turned on"
grep -qF "CREATE DATABASE :\"db\" OWNER :\"owner\"" "$work/psql.in" || fail "the database is not the owner's"
grep -q "sslmode=require" "$work/out.log" || fail "the address given to the timekeepers does not require encryption"
# listening on the network takes the one restart
[ "$(grep -c '^pg_ctlcluster ' "$log")" -eq 1 ] && grep -qx "pg_ctlcluster 15 main restart" "$log" ||
  fail "the first run did not restart the cluster once: $(grep '^pg_ctlcluster' "$log")"

# Run again on what the first run made: the roles and their passwords are kept, the database is
# brought up to date by the owner, and the psql scripts sent then (the hand-over of a database an
# older set-up made among them) are ones psql can read: a quote in a backslash command's
# argument that is not closed makes psql refuse the command.
# The second run finds the cluster listening, encrypted, with its lines: it restarts or reloads
# nothing, so that no timekeeper is disconnected.
: >"$work/env.log"; : >"$work/psql.in"; : >"$log"
export STUB_LISTEN='*' STUB_SSL=on STUB_CERT="$work/data/tallora-server.crt" STUB_KEY="$work/data/tallora-server.key"
PATH="$work/bin:$PATH" BUILD_DIR="$work/build" STUB_EXISTS=1 TALLORA_OWNER_PASSWORD="$owner_pw" \
  bash "$work/repo/scripts/setup-server.sh" --allow 192.168.10.0/24 >"$work/out2.log" 2>&1 ||
  { cat "$work/out2.log" >&2; fail "setup-server.sh failed on its second run"; }
! grep -q "ROLE PASSWORD" "$work/env.log" || fail "a role was made again on the second run"
grep -qxF "TALLORA PGPASSWORD $owner_pw" "$work/env.log" || fail "the second run did not run Tallora as the owner"
grep -qF "REASSIGN OWNED BY" "$work/psql.in" || fail "no hand-over of an older set-up's database"
while IFS= read -r line; do
  quotes="${line//[^\']/}"
  [ $(( ${#quotes} % 2 )) -eq 0 ] || fail "psql cannot read this line (a quote not closed): $line"
done < <(grep '^\\' "$work/psql.in")
[ "$(wc -l <"$work/pg_hba.conf")" -eq 4 ] || fail "the second run added lines to pg_hba.conf: $(cat "$work/pg_hba.conf")"
! grep -q '^pg_ctlcluster' "$log" || fail "the second run touched the running cluster: $(grep '^pg_ctlcluster' "$log")"
! grep -qF "ALTER SYSTEM" "$work/psql.in" || fail "the second run changed the configuration: $(grep -F 'ALTER SYSTEM' "$work/psql.in")"
! grep -qi "warning" "$work/out2.log" || fail "the second run warned: $(grep -i warning "$work/out2.log")"

# A network added later: its line, and the configuration read again without a restart.
: >"$log"
PATH="$work/bin:$PATH" BUILD_DIR="$work/build" STUB_EXISTS=1 TALLORA_OWNER_PASSWORD="$owner_pw" \
  bash "$work/repo/scripts/setup-server.sh" --allow 192.168.10.0/24 --allow 172.16.0.0/12 >"$work/out3.log" 2>&1 ||
  { cat "$work/out3.log" >&2; fail "setup-server.sh failed on its third run"; }
grep -qxF "hostssl tallora tallora 172.16.0.0/12 scram-sha-256" "$work/pg_hba.conf" &&
  [ "$(tail -n 1 "$work/pg_hba.conf")" = "host all all 127.0.0.1/32 scram-sha-256" ] ||
  fail "no line for the network added before the others: $(cat "$work/pg_hba.conf")"
[ "$(grep '^pg_ctlcluster' "$log")" = "pg_ctlcluster 15 main reload" ] ||
  fail "a network added was not a reload alone: $(grep '^pg_ctlcluster' "$log")"

# A demo size the program refuses is refused before anything is installed, started or made.
for n in 0 100001 12x; do
  : >"$log"
  if PATH="$work/bin:$PATH" BUILD_DIR="$work/build" bash "$work/repo/scripts/setup-server.sh" --employees "$n" \
       >"$work/out4.log" 2>&1; then
    fail "--employees $n was taken"
  fi
  grep -qF -- "--employees takes a whole number from 1 to 100000, not \"$n\"" "$work/out4.log" ||
    fail "--employees $n: $(cat "$work/out4.log")"
  [ ! -s "$log" ] || fail "--employees $n ran $(head -1 "$log") before it was refused"
done

# Roles made with passwords generated now, and Tallora failing after: each password was shown as
# its role was made, so that the next run can be given the owner's.
: >"$work/env.log"
PATH="$work/bin:$PATH" BUILD_DIR="$work/build" STUB_TALLORA_FAILS=1 \
  bash "$work/repo/scripts/setup-server.sh" >"$work/out5.log" 2>&1 && fail "setup-server.sh went on after Tallora failed"
made_pw="$(sed -n 's/^ROLE PASSWORD //p' "$work/env.log" | head -n 1)"
[ -n "$made_pw" ] && grep -qF "Password of the role tallora_owner: $made_pw (shown once" "$work/out5.log" ||
  fail "the owner's generated password was not shown before Tallora ran: $(cat "$work/out5.log")"
grep -qF "Password of the role tallora: " "$work/out5.log" || fail "the login role's generated password was not shown"
echo "5 passed, 0 failed"
