#!/usr/bin/env bash
# Performance figures against the budgets in design.md. Each section prints its own lines.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${BENCH_ROUNDS:-5}
host=build/qurel-interview-assistant
blank=build/cmake/tools/qurel-bench-blank-window
probe=build/cmake/tools/qurel-bench-paint-probe
unique_pages=build/cmake/tools/qurel-bench-unique-pages

# --- desktop host: first paint, idle memory, executable size ---------------------------------------------
desktop_figures() {
  local work; work=$(mktemp -d)
  export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"

  descendants() {
    local pid=$1 child
    echo "$pid"
    for child in $(ps -o pid= --ppid "$pid"); do descendants "$child"; done
  }
  # One field of /proc, in KiB, summed over a process and its descendants.
  sum_kib() {
    local file=$2 field=$3 total=0 pid value
    for pid in $(descendants "$1"); do
      value=$(awk -v field="$field" '$1 == field {print $2}' "/proc/$pid/$file" 2>/dev/null || echo 0)
      total=$((total + ${value:-0}))
    done
    echo "$total"
  }
  # PSS in KiB of the window's processes of one kind: its own (UI) process, or its WebKit web or network processes.
  role_kib() {
    local top=$1 role=$2 total=0 pid name value
    for pid in $(descendants "$top"); do
      name=$(cat "/proc/$pid/comm" 2>/dev/null) || continue
      case $role in
        ui) [ "$pid" = "$top" ] || continue ;;
        web) [[ $name == WebKitWebProces* ]] || continue ;;
        network) [[ $name == WebKitNetworkPr* ]] || continue ;;
      esac
      value=$(awk '$1 == "Pss:" {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
      total=$((total + ${value:-0}))
    done
    echo "$total"
  }
  median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
  mib() { echo "$1 / 1024" | bc -l; }

  # Three windows: a bare one showing a blank page, a bare one showing the login window as static HTML
  # (same style sheet and logo, no script), and the application.
  local -a names=(blank static host)
  local -A command=([blank]="$blank" [static]="$blank $login_static" [host]="$host")
  local -A paint memory resident ui web network unique
  local round name out pid
  for round in $(seq "$rounds"); do
    for name in "${names[@]}"; do
      # shellcheck disable=SC2086 # the command's words are split on purpose
      out=$("$probe" 30000 ${command[$name]}) || { echo "bench: the $name window did not paint" >&2; exit 1; }
      pid=${out##* }
      paint[$name]+="$(echo "$out" | awk '{print $2}') "
      sleep 4
      memory[$name]+="$(sum_kib "$pid" smaps_rollup Pss:) "
      resident[$name]+="$(sum_kib "$pid" status VmRSS:) "
      ui[$name]+="$(role_kib "$pid" ui) "
      web[$name]+="$(role_kib "$pid" web) "
      network[$name]+="$(role_kib "$pid" network) "
      # shellcheck disable=SC2046 # one argument per process
      unique[$name]+="$("$unique_pages" $(descendants "$pid") 2>/dev/null) "
      kill "$pid"
      while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    done
  done
  figure() { local -n table=$1; tr ' ' '\n' <<<"${table[$2]}" | grep . | median; }

  local base_paint host_paint
  base_paint=$(figure paint blank)
  host_paint=$(figure paint host)
  printf 'first paint (median of %d): host %s ms, bare WebKitGTK window %s ms, ratio %.2f (budget 1.15)\n' \
    "$rounds" "$host_paint" "$base_paint" "$(echo "$host_paint / $base_paint" | bc -l)"
  local host_mem static_mem blank_mem
  host_mem=$(figure memory host)
  static_mem=$(figure memory static)
  blank_mem=$(figure memory blank)
  printf 'idle memory, PSS of all processes (median of %d): host %.1f MiB, login window as static HTML in a bare window %.1f MiB, ratio %.2f (budget 1.08)\n' \
    "$rounds" "$(mib "$host_mem")" "$(mib "$static_mem")" "$(echo "$host_mem / $static_mem" | bc -l)"
  printf '  beside it: blank bare window %.1f MiB (host ratio %.2f); summed RSS: host %.1f MiB, static login window %.1f MiB, blank bare window %.1f MiB\n' \
    "$(mib "$blank_mem")" "$(echo "$host_mem / $blank_mem" | bc -l)" \
    "$(mib "$(figure resident host)")" "$(mib "$(figure resident static)")" "$(mib "$(figure resident blank)")"
  local -A label=([host]=host [static]="static login window" [blank]="blank bare window")
  for name in host static blank; do
    printf '  %s, PSS by process (medians): UI %.1f MiB, web %.1f MiB, network %.1f MiB\n' "${label[$name]}" \
      "$(mib "$(figure ui "$name")")" "$(mib "$(figure web "$name")")" "$(mib "$(figure network "$name")")"
  done
  # PSS splits a library page among every process on the machine that maps it, so the sums above move
  # with whatever other WebKit programs run meanwhile; each window's own pages, counted once, do not.
  if [ -n "$(figure unique host)" ]; then
    printf '  pages of each window counted once (no sharing with outside processes): host %.1f MiB, static login window %.1f MiB, ratio %.2f; blank bare window %.1f MiB\n' \
      "$(mib "$(figure unique host)")" "$(mib "$(figure unique static)")" \
      "$(echo "$(figure unique host) / $(figure unique static)" | bc -l)" "$(mib "$(figure unique blank)")"
  fi
  rm -rf "${login_static_dir:?}"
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
login_static=$(npx tsx scripts/bench-login-static.mts)
login_static_dir=$(dirname "${login_static#file://}")
if [ -n "${DISPLAY:-}" ]; then
  desktop_figures
else
  . scripts/xvfb.sh
  start_xvfb 150 190
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  export -f desktop_figures
  export rounds host blank probe unique_pages login_static login_static_dir
  dbus-run-session -- bash -c desktop_figures 2> >(grep -v '^dbus-daemon' >&2)
fi

echo "==> remote file download"
scripts/bench-window.sh scripts/bench-download.mts

echo "==> bridge fuzzed from the page"
scripts/bench-window.sh scripts/bench-bridge.mts

echo "==> long sessions in the desktop window"
scripts/bench-window.sh scripts/bench-long-session.mts
scripts/bench-window.sh scripts/bench-interview-turns.mts

echo "==> voice take"
npx tsx scripts/bench-wav.mts
npx tsx scripts/bench-delivery.mts
npx tsx scripts/bench-replay.mts

echo "==> resume PDF reading"
npx tsx scripts/bench-pdf.mts
npx tsx scripts/bench-pdf-isolation.mts

echo "==> global search"
npx tsx scripts/bench-search.mts

echo "==> local service under load"
npx tsx scripts/bench-service.mts

echo "==> hostile input"
npx tsx --expose-gc scripts/bench-hostile-text.mts
npx tsx scripts/bench-masking.mts
