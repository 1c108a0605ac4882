#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer (CI does).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh" test
build="$here/build-tests"
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVOLUNE_TESTS=ON)
if [ "${SANITIZE:-0}" = 1 ]; then
  build="$here/build-asan"
  opts+=(-DMIVOLUNE_SANITIZE=ON)
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
cmake -S "$here" -B "$build" "${opts[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 900
