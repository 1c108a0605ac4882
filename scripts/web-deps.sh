#!/usr/bin/env bash
# What the web build needs: emscripten, acorn (emcc's JS optimiser), headless Chromium
# for the tests, and the sources of SDL2, SDL2_image, SDL2_mixer, pugixml, libpng and zlib
# as Debian ships them, which the web build compiles itself.
#
# The sources come through `apt-get source` with a private deb-src list, made from the
# machine's own apt sources each time, so nothing names a mirror and /etc is not touched.
# They are unpacked once into a folder named by their versions under
# ${MIVOLUNE_WEB_CACHE:-~/.cache/mivolune/web}. The last line printed is that folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${MIVOLUNE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mivolune/web}"
sources=(libsdl2 libsdl2-image libsdl2-mixer pugixml libpng1.6 zlib)
packages=(emscripten node-acorn chromium-headless-shell dpkg-dev xz-utils)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The tests' driver is installed with npm. Debian's own comes only where no npm is on the
# PATH: a Node.js from elsewhere brings its own and would conflict with it.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The private apt state: its own lists, cache and deb-src entries.
state="$cache/apt"
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources.list.d"
apt_opts=(-o "Dir::Etc::SourceList=$state/sources.list" -o "Dir::Etc::SourceParts=$state/sources.list.d"
          -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache" -o "Debug::NoLocking=1"
          -o "APT::Sandbox::User=root")

# Every binary entry of the machine's sources, as the same entry for sources.
derive_sources() {
  local f
  : > "$state/sources.list"
  rm -f "$state/sources.list.d/"*.sources
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >> "$state/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: a stanza's Types line lists deb; deb-src takes its place.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         { if ($0 ~ /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/) {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print } }' \
      "$f" > "$state/sources.list.d/$(basename "$f")"
  done
  if ! grep -q . "$state/sources.list" "$state/sources.list.d/"*.sources 2>/dev/null; then
    echo "web-deps: no apt source found in /etc/apt to fetch library sources from" >&2
    exit 1
  fi
}

version_of() {
  apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null |
    awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}

# With the versions known and every source unpacked, nothing is fetched again (a folder
# from before a source joined the list does not count).
stamp="$cache/versions"
if [ -f "$stamp" ]; then
  known="$cache/$(tail -n 1 "$stamp")"
  complete=1
  for s in "${sources[@]}"; do [ -d "$known/$s" ] || complete=0; done
  if [ "$complete" = 1 ]; then
    echo "$known"
    exit 0
  fi
fi

derive_sources
apt-get "${apt_opts[@]}" update -qq >&2
name=""
declare -A versions
for s in "${sources[@]}"; do
  v="$(version_of "$s")"
  if [ -z "$v" ]; then
    echo "web-deps: apt knows no source package $s" >&2
    exit 1
  fi
  versions[$s]="$v"
  name+="${name:+_}$s-${v#*:}"  # no epoch: a colon in a folder name would trouble include paths
done
dest="$cache/$name"
if [ ! -d "$dest" ]; then
  work="$(mktemp -d "$cache/fetch.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  for s in "${sources[@]}"; do
    echo "Fetching the source of $s ${versions[$s]}" >&2
    (cd "$work" && apt-get "${apt_opts[@]}" source -qq "$s=${versions[$s]}" >&2)
  done
  mkdir -p "$work/out"
  for s in "${sources[@]}"; do
    # dpkg-source unpacks into NAME-UPSTREAMVERSION; keep it under the source's name.
    d="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$s-[0-9]*" | head -n 1)"
    [ -n "$d" ] || { echo "web-deps: the source of $s did not unpack" >&2; exit 1; }
    mv "$d" "$work/out/$s"
  done
  mv "$work/out" "$dest"
fi
printf '%s\n' "$name" > "$stamp"
echo "$dest"
