#!/usr/bin/env bash
# The host's unit tests built with AddressSanitizer and UBSan in build/asan, then run by ctest.
# Any report (a bad access, a leak, undefined behaviour) stops the test that caused it and fails it.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build/asan
cmake -S host -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DQUREL_SANITIZE=ON > /dev/null
cmake --build "$dir" -j2

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure
