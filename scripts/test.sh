#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer (CI does).
# The web page is built (scripts/web.sh --build-only) and tested in headless Chromium as
# part of it; WEB=0 leaves the web out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh" test
build="$here/build-tests"
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVOLUNE_TESTS=ON)
if [ "${SANITIZE:-0}" = 1 ]; then
  build="$here/build-asan"
  opts+=(-DMIVOLUNE_SANITIZE=ON)
  # The leak checker's own record of dynamic TLS (Mesa's drivers, loaded at run time) is
  # at times garbage under this glibc, and reading it kills the checker at exit
  # ("Tracer caught signal 11"). Without it, what ld.so allocated still counts as reachable.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
web_site=""
if [ "${WEB:-1}" != 0 ]; then
  web_site="$here/build-web/site"
  # Before configuring: the web test needs node, which the web's packages bring.
  "$here/scripts/web-deps.sh" >/dev/null
fi
cmake -S "$here" -B "$build" "${opts[@]}" -DMIVOLUNE_WEB_SITE="$web_site" >/dev/null
cmake --build "$build" -j"$(nproc)"
if [ -n "$web_site" ]; then
  # The page packs the assets this build generated; its tests drive Debian's Chromium
  # with the pinned puppeteer-core (installed again only when the lock file changes).
  WEB_ASSETS="$build/assets" "$here/scripts/web.sh" --build-only
  if ! cmp -s "$here/web/package-lock.json" "$here/web/node_modules/.mivolune-lock"; then
    (cd "$here/web" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$here/web/package-lock.json" "$here/web/node_modules/.mivolune-lock"
  fi
fi
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 900
