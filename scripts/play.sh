#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window. The terminal shows
# one line of progress; the build's own lines go to build/build.log.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
"$here/scripts/deps.sh" play
mkdir -p "$build"
log="$build/build.log"
live=0
[ -t 1 ] && live=1

echo "Building Mivolune Hall (the first time takes a few minutes; every line of it: $log)"
# Make's "[ 42%]" lines become one line counting up on a terminal; the rest is in the log.
progress() {
  awk -v live="$live" '
    /^\[ *[0-9]+%\]/ {
      match($0, /[0-9]+/); p = substr($0, RSTART, RLENGTH) + 0
      if (live && p > shown) { shown = p; printf "\r  %d%% done", p; fflush() }
    }
    END { if (live) printf "\r           \r" }'
}
if ! cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMIVOLUNE_TESTS=OFF >"$log" 2>&1 ||
   ! cmake --build "$build" -j"$(nproc)" 2>&1 | tee -a "$log" | progress; then
  grep -E -A3 'error|Error|FAILED' "$log" | tail -n 30 >&2 || tail -n 30 "$log" >&2
  echo "The build failed; the whole output is in $log" >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found, so the game cannot open a window here."
  echo "Run it headless instead, for example:"
  echo "  $build/mivolune --headless --screenshots shots --state state.json"
  exit 1
fi
echo "Starting the game (Ctrl+Q or closing the window quits)"
exec "$build/mivolune" "$@"
