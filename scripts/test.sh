#!/usr/bin/env bash
# Runs every suite, prints each runner's summary and fails if any suite failed.
set -uo pipefail
cd "$(dirname "$0")/.."

declare -a results=()
failed=0

suite() {
  local name=$1; shift
  echo "==> $name"
  if "$@"; then results+=("PASS  $name"); else results+=("FAIL  $name"); failed=1; fi
}

suite "typecheck" npx tsc -p tsconfig.json
suite "host (ctest)" ctest --test-dir build/cmake --output-on-failure
suite "interface + local service (vitest)" npx vitest run
suite "browser end-to-end (playwright)" npx playwright test --config interface/e2e/playwright.config.ts
suite "desktop end-to-end (webdriver)" scripts/desktop-e2e.sh

echo
printf '%s\n' "${results[@]}"
exit $failed
