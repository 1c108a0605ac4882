#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DMIVOLUNE_TESTS=OFF >/dev/null
cmake --build "$here/build" -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found, so the game cannot open a window here."
  echo "Run it headless instead, for example:"
  echo "  $here/build/mivolune --headless --screenshots shots --state state.json"
  exit 1
fi
exec "$here/build/mivolune" "$@"
