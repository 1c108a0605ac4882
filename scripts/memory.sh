#!/usr/bin/env bash
# Peak resident memory of a long random session with every phase open, on the OpenGL and
# on the software renderer, against a minimal SDL program that opens the same headless
# renderer and window and draws nothing: the difference is the game's own share.
#
#   scripts/memory.sh [BUILD_DIR] [EVENTS] [SEED]    (defaults: build-bench, 200000, 1)
#
# BUILD_DIR holds a built `mivolune` (a Release build measures what players get). Takes a
# few minutes at 200,000 events. Needs a C compiler, SDL2's headers and /usr/bin/time
# (Debian: build-essential, libsdl2-dev, time).
#
# MEMORY_PROFILE=1 then plays a tenth of the events under heaptrack (Debian: heaptrack) on
# each renderer and lists where the peak heap goes: each allocation site's share of it and
# the game's first caller on the way there.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
events="${2:-200000}"
seed="${3:-1}"
host="$build/mivolune"
[ -x "$host" ] || { echo "memory: no $host; build first (cmake --build $build)" >&2; exit 1; }
# The game library beside the program, not the one its build recorded: a copied build
# folder (a before-and-after pair) measures its own.
export LD_LIBRARY_PATH="$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# What the game needs before its own first byte: SDL's video, a renderer with its render
# target, a frame cleared and flushed now and then.
cat > "$work/minimal.c" <<'EOF'
#include <SDL.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv) {
    int software = argc > 1 && strcmp(argv[1], "software") == 0;
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Window* w = NULL;
    SDL_Surface* surface = NULL;
    SDL_Renderer* r;
    if (software) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGBA32);
        r = SDL_CreateSoftwareRenderer(surface);
    } else {
        w = SDL_CreateWindow("minimal", 0, 0, 768, 1024, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) return 1;
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 768, 1024);
    for (int i = 0; i < 600; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_SetRenderTarget(r, target);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    if (surface) SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}
EOF
cc -O2 -o "$work/minimal" "$work/minimal.c" $(pkg-config --cflags --libs sdl2)

peak() {  # the command's peak resident memory in MB
    /usr/bin/time -o "$work/peak" -f '%M' "$@" > /dev/null 2>&1
    echo $(( $(cat "$work/peak") / 1024 ))
}

printf 'store Completlevel 2\n' > "$work/open.txt"
echo "memory: $events random events, seed $seed, every phase open; peak resident MB"
for renderer in opengl software; do
    export MIVOLUNE_RENDERER=$renderer
    base=$(peak "$work/minimal" "$renderer")
    game=$(peak "$host" --headless --store "$work/store.$renderer" --script "$work/open.txt" --monkey "$events" --seed "$seed")
    printf '  %-8s  game %4d   minimal SDL program %4d   the game'"'"'s own share %4d\n' "$renderer" "$game" "$base" $((game - base))
done

[ "${MEMORY_PROFILE:-0}" = 1 ] || exit 0
for renderer in opengl software; do
    export MIVOLUNE_RENDERER=$renderer
    rm -f "$work/store.$renderer"
    heaptrack -o "$work/profile.$renderer" "$host" --headless --store "$work/store.$renderer" \
        --script "$work/open.txt" --monkey $((events / 10)) --seed "$seed" > /dev/null 2>&1
    echo "memory: $renderer, $((events / 10)) events under heaptrack:"
    heaptrack_print -f "$work/profile.$renderer.zst" 2>/dev/null | grep -E '^peak (heap|RSS)' | sed 's/^/  /'
    heaptrack_print -f "$work/profile.$renderer.zst" --print-peaks 1 --print-allocators 0 --print-leaks 0 \
        --print-temporary 0 -n 12 2>/dev/null |
        sed -n '/PEAK MEMORY CONSUMERS/,/MOST TEMPORARY/p' |
        awk '/consumed over/ { show(); size = $1; top = /peak memory/; name = lib = ""; next }
             /^ *in \// { if (!lib) { lib = $2; sub(/.*\//, "", lib) }; next }
             /^ *0x/ { next }
             size && !name { name = $0; sub(/^ +/, "", name); gsub(/\(anonymous namespace\)/, "{anon}", name); sub(/\(.*/, "", name) }
             function show() { if (size) printf "%s%9s  %s\n", top ? "  " : "      ", size, name ? name : "in " lib }
             END { show() }'
done
