#!/usr/bin/env bash
# Runs one bench script that drives the desktop window (Xvfb, private D-Bus session, WebKitWebDriver).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x build/qurel-interview-assistant ]; then
  echo "bench-window: build/qurel-interview-assistant is missing (run make build)" >&2
  exit 1
fi

. scripts/xvfb.sh
start_xvfb 141 190
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
dbus-run-session -- npx tsx "$1" 2> >(grep -v -e '^dbus-daemon' -e '^SpiRegistry daemon' >&2)
