#!/usr/bin/env bash
# Desktop end-to-end: the real host under Xvfb and a private D-Bus session, driven through WebKitWebDriver.
set -euo pipefail
cd "$(dirname "$0")/.."

# The tests start QUREL_HOST_BINARY when set (another build of the host), else the one make build makes.
host=${QUREL_HOST_BINARY:-build/qurel-interview-assistant}
if [ ! -x "$host" ]; then
  echo "desktop-e2e: $host is missing (run make build)" >&2
  exit 1
fi

. scripts/xvfb.sh
start_xvfb 90 140
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
# Own process group, so whatever a test leaves running (hosts, services) ends with the run.
setsid dbus-run-session -- npx vitest run --config e2e/desktop/vitest.config.ts "$@" &
run_pid=$!
trap 'kill -- -"$run_pid" 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
status=0
wait "$run_pid" || status=$?
exit "$status"
