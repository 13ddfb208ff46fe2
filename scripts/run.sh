#!/usr/bin/env bash
# Starts the local service, then the desktop window pointed at it; without a display, keeps serving the
# browser version. The service stops when the window closes.
set -euo pipefail
cd "$(dirname "$0")/.."

port=${LOCAL_SERVICE_PORT:-8780}
export LOCAL_SERVICE_PORT=$port
export LOCAL_SERVICE_DATA=${LOCAL_SERVICE_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/qurel-interview-assistant/service}
origin="http://127.0.0.1:$port"

node_modules/.bin/tsx local-service/src/main.ts &
service_pid=$!
stop_service() { kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; }
trap stop_service EXIT INT TERM

for _ in $(seq 150); do
  if curl -fsS -o /dev/null "$origin/" 2>/dev/null; then break; fi
  kill -0 "$service_pid" 2>/dev/null || { echo "run: the local service did not start" >&2; exit 1; }
  sleep 0.2
done
echo "run: local service at $origin/ (data in $LOCAL_SERVICE_DATA)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display, so no desktop window; the browser version is at $origin/ (Ctrl+C stops it)"
  wait "$service_pid"
  exit $?
fi

QUREL_SERVICE_BASE_URL="$origin/api/app/" build/qurel-interview-assistant
