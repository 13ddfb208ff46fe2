#!/usr/bin/env bash
# Desktop end-to-end: the real host under Xvfb and a private D-Bus session, driven through WebKitWebDriver.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x build/qurel-interview-assistant ]; then
  echo "desktop-e2e: build/qurel-interview-assistant is missing (run make build)" >&2
  exit 1
fi

display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "desktop-e2e: no free X display" >&2; exit 1; }

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export DISPLAY="$display"
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export NO_AT_BRIDGE=1
# Own process group, so whatever a test leaves running (hosts, services) ends with the run.
setsid dbus-run-session -- npx vitest run --config interface/e2e/desktop/vitest.config.ts "$@" &
run_pid=$!
trap 'kill -- -"$run_pid" 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
status=0
wait "$run_pid" || status=$?
exit "$status"
