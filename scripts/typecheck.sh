#!/usr/bin/env bash
# Checks every program with its own TypeScript settings; exits non-zero when any of them fails.
set -u
cd "$(dirname "$0")/.."

status=0
for project in contract interface interface/tsconfig.test.json local-service testing e2e scripts; do
  echo "==> tsc -p $project"
  npx tsc -p "$project" || status=1
done
exit "$status"
