#!/usr/bin/env bash
# The game in a web page: builds it with emscripten into build-web/site/ (a static folder:
# index.html and everything it loads), then serves that folder on 127.0.0.1.
#   ./scripts/web.sh               build, then serve on port 8080 (PORT=N for another)
#   ./scripts/web.sh --build-only  build only
# WEB_BUILD_DIR chooses the build folder; WEB_ASSETS an already generated asset folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_only=0
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$arg' (see --help)" >&2; exit 2 ;;
  esac
done
port="${PORT:-8080}"
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web.sh: PORT must be a number from 1 to 65535, not '$port'" >&2
  exit 2
fi

"$here/scripts/deps.sh"
deps="$("$here/scripts/web-deps.sh" | tail -n 1)"
build="${WEB_BUILD_DIR:-$here/build-web}"
opts=(-DMIVOLUNE_WEB_DEPS="$deps")
[ -n "${WEB_ASSETS:-}" ] && opts+=(-DMIVOLUNE_WEB_ASSETS="$WEB_ASSETS")
emcmake cmake -S "$here/web" -B "$build" "${opts[@]}" >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build "$build" -j"$(nproc)"
echo "The page is built in $build/site/"
[ "$build_only" = 1 ] && exit 0
exec node "$here/web/serve.js" "$build/site" "$port"
