#!/usr/bin/env bash
# Installs the Debian packages that are missing (build, tests, asset generation).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
lists=("$here/scripts/packages.txt")
[ -f "$here/assets/packages.txt" ] && lists+=("$here/assets/packages.txt")
mapfile -t wanted < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
