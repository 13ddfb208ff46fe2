#!/usr/bin/env bash
# Bench of download_remote_file in the desktop window (Xvfb, private D-Bus session, WebKitWebDriver).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x build/qurel-interview-assistant ]; then
  echo "bench-download: build/qurel-interview-assistant is missing (run make build)" >&2
  exit 1
fi

display=""
for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "bench-download: no free X display" >&2; exit 1; }

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export DISPLAY="$display"
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export NO_AT_BRIDGE=1
dbus-run-session -- npx tsx scripts/bench-download.mts 2> >(grep -v -e '^dbus-daemon' -e '^SpiRegistry daemon' >&2)
