#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#
#   scripts/deps.sh play    what building and playing need: packages.txt and
#                           assets/packages.txt; apt's own lines go to build/install.log
#   scripts/deps.sh [test]  those and test-packages.txt (the tests, fuzzers, benchmarks)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
set_="${1:-test}"
lists=("$here/scripts/packages.txt" "$here/assets/packages.txt")
case "$set_" in
  play) ;;
  test) lists+=("$here/scripts/test-packages.txt") ;;
  *) echo "deps.sh: no package set '$set_'; choose play or test" >&2; exit 2 ;;
esac
mapfile -t wanted < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
install() {
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
if [ "$set_" = test ]; then
  echo "Installing: ${missing[*]}"
  install
  exit 0
fi
# A player sees one line, not apt's hundreds; the log keeps them.
log="$here/build/install.log"
mkdir -p "$here/build"
echo "Installing what the game needs from Debian, once (the list and apt's output: $log)"
if ! { echo "Installing: ${missing[*]}"; install; } >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "Installing the packages failed; the whole output is in $log" >&2
  exit 1
fi
