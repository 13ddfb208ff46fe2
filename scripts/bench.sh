#!/usr/bin/env bash
# Performance figures against the budgets in design.md. Each section prints its own lines.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${BENCH_ROUNDS:-5}
host=build/qurel-interview-assistant
blank=build/cmake/tools/qurel-bench-blank-window
probe=build/cmake/tools/qurel-bench-paint-probe

# --- desktop host: first paint, idle memory, executable size ---------------------------------------------
desktop_figures() {
  local work; work=$(mktemp -d)
  export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"

  descendants() {
    local pid=$1 child
    echo "$pid"
    for child in $(ps -o pid= --ppid "$pid"); do descendants "$child"; done
  }
  pss_kib() {
    local total=0 pid value
    for pid in $(descendants "$1"); do
      value=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
      total=$((total + ${value:-0}))
    done
    echo "$total"
  }
  median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

  local -A paint memory
  local round exe name out pid
  for round in $(seq "$rounds"); do
    for exe in "$blank" "$host"; do
      name=$(basename "$exe")
      out=$("$probe" 30000 "$exe") || { echo "bench: $name did not paint" >&2; exit 1; }
      pid=${out##* }
      paint[$name]+="$(echo "$out" | awk '{print $2}') "
      sleep 4
      memory[$name]+="$(pss_kib "$pid") "
      kill "$pid"
      while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    done
  done

  local base_paint host_paint base_mem host_mem
  base_paint=$(tr ' ' '\n' <<<"${paint[$(basename "$blank")]}" | grep . | median)
  host_paint=$(tr ' ' '\n' <<<"${paint[$(basename "$host")]}" | grep . | median)
  base_mem=$(tr ' ' '\n' <<<"${memory[$(basename "$blank")]}" | grep . | median)
  host_mem=$(tr ' ' '\n' <<<"${memory[$(basename "$host")]}" | grep . | median)
  printf 'first paint (median of %d): host %s ms, bare WebKitGTK window %s ms, ratio %.2f (budget 1.15)\n' \
    "$rounds" "$host_paint" "$base_paint" "$(echo "$host_paint / $base_paint" | bc -l)"
  printf 'idle memory, PSS of all processes (median of %d): host %.1f MiB, bare window %.1f MiB, ratio %.2f (budget 1.15)\n' \
    "$rounds" "$(echo "$host_mem / 1024" | bc -l)" "$(echo "$base_mem / 1024" | bc -l)" \
    "$(echo "$host_mem / $base_mem" | bc -l)"
  rm -rf "$work"
}

stripped_size() {
  local copy; copy=$(mktemp)
  strip -o "$copy" "$host"
  local bytes; bytes=$(stat -c %s "$copy")
  rm -f "$copy"
  printf 'stripped executable: %d bytes (%.2f MB; budget 3 MB)\n' "$bytes" "$(echo "$bytes / 1000000" | bc -l)"
}

echo "==> desktop host"
stripped_size
if [ -n "${DISPLAY:-}" ]; then
  desktop_figures
else
  . scripts/xvfb.sh
  start_xvfb 150 190
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  export -f desktop_figures
  export rounds host blank probe
  dbus-run-session -- bash -c desktop_figures 2> >(grep -v '^dbus-daemon' >&2)
fi

echo "==> remote file download"
scripts/bench-window.sh scripts/bench-download.mts

echo "==> bridge under a burst"
scripts/bench-window.sh scripts/bench-bridge.mts

echo "==> voice take"
npx tsx scripts/bench-wav.mts
npx tsx scripts/bench-delivery.mts

echo "==> resume PDF reading"
npx tsx scripts/bench-pdf.mts

echo "==> global search"
npx tsx scripts/bench-search.mts
