#!/usr/bin/env bash
# Cold start to the title drawn: the game, from exec to the title screen's first frame
# saved as a PNG, against a minimal SDL program that opens the same headless renderer,
# decodes the title's background, draws it, and saves it as a PNG: the file the game's
# texture cache picks for the 768x1024 output, one pixel per point (the manifest's variant
# with the fewest pixels that still has as many per point: assets/1x/mainbg-Ipad.png in a
# build that has it, else the full image). Interleaved runs, each
# program once a round, pinned to the same cores; prints each one's median wall time and
# its ratio to the minimal program's.
#
#   scripts/cold_start.sh [BUILD_DIR ...]    (default: build-bench; ROUNDS=21, CPUS=2-5)
#
# Give several build folders (say a build of main and one of a change) to compare them in
# one interleaved run. Each holds a built `mivolune` and its assets (a Release build
# measures what players get). Needs a C compiler and SDL2's and SDL2_image's headers
# (Debian: build-essential, libsdl2-dev, libsdl2-image-dev) and python3.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("$here/build-bench")
rounds="${ROUNDS:-21}"
cpus="${CPUS:-2-5}"
for b in "${builds[@]}"; do
    [ -x "$b/mivolune" ] || { echo "cold_start: no $b/mivolune; build first" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset MIVOLUNE_RENDERER

cat > "$work/minimal.c" <<'EOF'
#include <SDL.h>
#include <SDL_image.h>
int main(int argc, char** argv) {
    if (argc < 3) return 2;
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* w = SDL_CreateWindow("minimal", 0, 0, 768, 1024, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) return 1;
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 768, 1024);
    SDL_Surface* image = IMG_Load(argv[1]);
    if (!image) return 1;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, image);
    SDL_SetRenderTarget(r, target);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, NULL, NULL);
    SDL_RenderFlush(r);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_RenderReadPixels(r, NULL, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    int rc = IMG_SavePNG(shot, argv[2]) == 0 ? 0 : 1;
    SDL_Quit();
    return rc;
}
EOF
cc -O2 -o "$work/minimal" "$work/minimal.c" $(pkg-config --cflags --libs sdl2 SDL2_image)

# The splash shows for 1.5 s; the title runs from the frame after.
printf 'wait 1.55\nscreenshot title.png\n' > "$work/title.txt"
background="$(python3 - "${builds[0]}/assets" <<'PICK'
import json, os, sys
assets, name, shown = sys.argv[1], "mainbg-Ipad.png", 1.0  # 768x1024 output of a 768x1024 design
pick = name
try:
    with open(os.path.join(assets, "manifest.json")) as f:
        entry = next(a for a in json.load(f)["assets"] if a.get("name") == name)
    fits = sorted((v["scale"], v["file"]) for v in entry.get("variants", [])
                  if shown <= v["scale"] < entry["scale"] and os.path.isfile(os.path.join(assets, v["file"])))
    if fits:
        pick = fits[0][1]
except (OSError, ValueError, KeyError, StopIteration):
    pass
print(os.path.join(assets, pick))
PICK
)"

elapsed() {  # seconds the command takes, start to exit
    local t0=$EPOCHREALTIME
    taskset -c "$cpus" "$@" > /dev/null 2>&1 || { echo "cold_start: failed: $*" >&2; exit 1; }
    awk -v a="$EPOCHREALTIME" -v b="$t0" 'BEGIN { printf "%.6f\n", a - b }'
}

names=("minimal SDL program")
for b in "${builds[@]}"; do names+=("$b"); done
: > "$work/times"
for ((i = 0; i < rounds; ++i)); do
    echo "0 $(elapsed "$work/minimal" "$background" "$work/minimal.png")" >> "$work/times"
    k=1
    for b in "${builds[@]}"; do
        rm -rf "$work/shots"
        echo "$k $(elapsed "$b/mivolune" --headless --script "$work/title.txt" \
            --screenshots "$work/shots")" >> "$work/times"
        k=$((k + 1))
    done
done

median() { awk -v k="$1" '$1 == k { print $2 }' "$work/times" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
base=$(median 0)
echo "cold start to the title drawn: median of $rounds interleaved runs on CPUs $cpus"
echo "  (the minimal program decodes ${background#"${builds[0]}/"})"
for ((k = 0; k < ${#names[@]}; ++k)); do
    m=$(median $k)
    printf '  %7.3f s  %5.2fx  %s\n' "$m" "$(awk -v a="$m" -v b="$base" 'BEGIN { print a / b }')" "${names[$k]}"
done
