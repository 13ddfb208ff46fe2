#!/usr/bin/env bash
# Runs every suite, prints each runner's summary and fails if any suite failed.
#
# The browser and desktop suites are timing sensitive, so they run one after the other at normal
# priority with their output as it comes. The suites that only need CPU (typecheck, lint, the host's
# unit tests, their sanitizer build) run alongside at low priority, each into its own log, printed in full
# once the others are done.
set -uo pipefail
cd "$(dirname "$0")/.."

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"

# run KEY TITLE COMMAND... — runs one suite and records its line of the summary under KEY.
run() {
  local key=$1 title=$2 status=PASS
  shift 2
  echo "==> $title"
  "$@" || status=FAIL
  printf '%s  %s\n' "$status" "$title" > "$logs/$key.result"
}

# run_shown KEY TITLE COMMAND... — as run, with the output shown as it comes and kept for the list
# of failed tests at the end.
run_shown() {
  run "$@" 2>&1 | tee "$logs/$1.log"
}

side_keys=(typecheck lint host host-sanitized package-system)
side_suites() {
  # Lowest priority: they take only the time the end-to-end suites leave idle.
  renice -n 19 -p "$BASHPID" > /dev/null
  ionice -c 3 -p "$BASHPID"
  run typecheck "typecheck (each program)" scripts/typecheck.sh > "$logs/typecheck.log" 2>&1
  run lint "lint (eslint)" npx eslint . > "$logs/lint.log" 2>&1
  run host "host (ctest)" ctest --test-dir build/cmake --output-on-failure > "$logs/host.log" 2>&1
  run host-sanitized "host under AddressSanitizer + UBSan (ctest)" scripts/host-sanitized-tests.sh \
    > "$logs/host-sanitized.log" 2>&1
  run package-system "Debian packages in a clean Debian 12 system" \
    bash -c 'scripts/package.sh && scripts/package-system-test.sh' > "$logs/package-system.log" 2>&1
}

# Its own process group, so an interrupted run stops it too.
set -m
side_suites &
side_pid=$!
set +m
trap 'kill -- -"$side_pid" 2>/dev/null' EXIT
trap 'exit 130' INT TERM
echo "==> alongside, logs in $logs: typecheck, lint, host (ctest), host under AddressSanitizer + UBSan (ctest), Debian packages"

run_shown vitest "interface + local service (vitest)" npx vitest run
run_shown browser "browser end-to-end (playwright)" npx playwright test --config e2e/playwright.config.ts
run_shown desktop "desktop end-to-end (webdriver)" scripts/desktop-e2e.sh

wait "$side_pid"
for key in "${side_keys[@]}"; do
  echo
  cat "$logs/$key.log"
done

# The failed tests' names, next to the summary, since a long run's log may be read from its end.
for key in vitest browser desktop; do
  [[ -f $logs/$key.result && $(< "$logs/$key.result") == PASS* ]] && continue
  echo
  echo "failed in $key:"
  sed 's/\x1b\[[0-9;]*m//g' "$logs/$key.log" | grep -E '^ *(✘|FAIL|×) ' | sort -u | head -n 15
done

echo
failed=0
for key in "${side_keys[@]}" vitest browser desktop; do
  if [ -f "$logs/$key.result" ]; then line=$(< "$logs/$key.result"); else line="FAIL  $key (did not finish)"; fi
  echo "$line"
  [[ $line == PASS* ]] || failed=1
done
exit $failed
