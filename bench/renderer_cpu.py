#!/usr/bin/env python3
"""Main-thread CPU of whole headless runs on each renderer, every frame drawn.

Plays the host's built-in demonstration (all four phases, with its screenshots) headless
with MIVOLUNE_DRAW_EVERY_FRAME=1, once per renderer per round, the renderers (and the
programs, when several are given, e.g. two builds to compare) interleaved round by round
so that the machine's load falls on all of them alike. The figure is the CPU time of the
thread that runs the game and submits the frames: Mesa's rasteriser threads, the image
decoders and the audio thread are left out.

The thread's time is read from /proc every millisecond while it runs; the last read
before it exits is what counts (the teardown after it is a few milliseconds of a run of
seconds, the same for every renderer).

    bench/renderer_cpu.py [--runs N] [--cpus 4-7] [--renderers gles2,sdl] [--assets DIR] BUILD/mivolune [...]

"sdl" is SDL's renderer on its default OpenGL driver, "sdl-gles2" the same renderer on
SDL's OpenGL ES 2 driver (the GL the GLES2 renderer uses).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def thread_seconds(pid):
    # schedstat: nanoseconds on a CPU, first field.
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def run(program, renderer, cpus, assets):
    env = dict(os.environ, MIVOLUNE_DRAW_EVERY_FRAME="1", SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    args = [program, "--headless", "--renderer", "gles2" if renderer == "gles2" else "sdl"]
    if renderer == "sdl-gles2":
        env["SDL_RENDER_DRIVER"] = "opengles2"
    if cpus:
        args = ["taskset", "-c", cpus] + args
    with tempfile.TemporaryDirectory() as shots:
        args += ["--screenshots", shots, "--store", os.path.join(shots, "store")]
        if assets:
            args += ["--assets", assets]
        p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # With taskset in front, the game is taskset's exec: the same pid.
        main = 0.0
        while p.poll() is None:
            try:
                main = thread_seconds(p.pid)
            except (OSError, ValueError, IndexError):
                pass
            time.sleep(0.001)
        status = p.returncode
        err = p.stderr.read().decode(errors="replace")
        if status != 0:
            sys.exit(f"{' '.join(args)} failed ({status}):\n{err[-2000:]}")
    return main


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("programs", nargs="+")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--cpus", default="", help="taskset CPU list, e.g. 4-7")
    ap.add_argument("--renderers", default="gles2,sdl")
    ap.add_argument("--assets", default="", help="asset folder (default: each build's own)")
    a = ap.parse_args()
    renderers = a.renderers.split(",")
    times = {(p, r): [] for p in a.programs for r in renderers}
    for i in range(a.runs):
        for p in a.programs:
            for r in renderers:
                times[(p, r)].append(run(p, r, a.cpus, a.assets))
        print(f"round {i + 1}/{a.runs} done", file=sys.stderr)
    for p in a.programs:
        print(p)
        med = {r: statistics.median(times[(p, r)]) for r in renderers}
        for r in renderers:
            runs = " ".join(f"{t:.3f}" for t in times[(p, r)])
            print(f"  {r:10s} main thread median {med[r]:.3f} s   runs: {runs}")
        for r in renderers[1:]:
            ratios = [g / s for g, s in zip(times[(p, renderers[0])], times[(p, r)])]
            print(f"  {renderers[0]} / {r}: {med[renderers[0]] / med[r]:.3f} (of medians); "
                  f"per round {min(ratios):.3f}..{max(ratios):.3f}")


if __name__ == "__main__":
    main()
