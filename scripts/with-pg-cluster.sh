#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster of its own: made in a temporary directory,
# listening only on a unix socket there, trusting local users, and stopped and removed when the
# command ends (however it ends). The command finds it through TPS_TEST_PG, a connection string.
# Fails, without running the command, when the cluster cannot start.
#   scripts/with-pg-cluster.sh ctest --test-dir build
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command [args...]" >&2; exit 2; }

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "with-pg-cluster: no PostgreSQL server installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

dir=$(mktemp -d /tmp/tps-pg.XXXXXX)
# initdb refuses to run as root: as root the cluster belongs to the postgres system user.
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$dir"
  as_owner=(runuser -u postgres --)
fi
cleanup() {
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT

if ! "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --no-sync \
    >"$dir/initdb.log" 2>&1; then
  echo "with-pg-cluster: initdb failed:" >&2
  cat "$dir/initdb.log" >&2
  exit 1
fi
# A throwaway cluster: nothing in it needs to survive a crash of the machine.
if ! "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null; then
  echo "with-pg-cluster: the server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
export TPS_TEST_PG="host=$dir dbname=postgres user=postgres"
echo "with-pg-cluster: PostgreSQL running for the tests (TPS_TEST_PG=\"$TPS_TEST_PG\")"
"$@"
