#!/usr/bin/env python3
"""The art previews put every picture where the game does.

    check_previews.py HOST SOURCE_DIR

Plays the demonstration and assets/preview_moments.txt headless with --layouts, draws
some of those moments with assets/preview.py from the layouts, and compares each preview
with the game's own screenshot of the same frame, 32 x 32 pixels at a time. The moments
are ones without particles (the previews draw no emitters) and between them show rotated
sprites with children (the syringe in the arm), tinted and sub-rectangle sprites (a
magnifier) and full rooms.
A picture drawn a few points off, in the wrong order, turned the wrong way or missing
makes some block differ far more than the filtering of the two renderers does.
"""
import os
import subprocess
import sys
import tempfile

import cairo
import numpy as np

MOMENTS = ["title", "02_phase1_start", "phase1_syringe", "06_blood_lens", "phase3_07_blanket",
           "phase4_07_temperature"]
BLOCK = 32
# Mean difference (largest channel, 0 to 255) allowed in any block. The two renderers'
# filtering and edges stay under 15 on these moments; the mother's mouth 3 points off
# already goes past 20, the syringe's parts 2 points off past 40.
LIMIT = 20


def pixels(path):
    s = cairo.ImageSurface.create_from_png(path)
    a = np.ndarray((s.get_height(), s.get_stride() // 4, 4), np.uint8, s.get_data())
    return a[:, :s.get_width(), :3].astype(int)


def worst_block(a, b):
    d = np.abs(a - b).max(axis=2)
    h, w = (d.shape[0] // BLOCK) * BLOCK, (d.shape[1] // BLOCK) * BLOCK
    blocks = d[:h, :w].reshape(h // BLOCK, BLOCK, w // BLOCK, BLOCK).mean(axis=(1, 3))
    row, col = np.unravel_index(blocks.argmax(), blocks.shape)
    return blocks.max(), col * BLOCK, row * BLOCK


def main():
    host, source = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        shots = os.path.join(work, "game")
        run = [host, "--headless", "--screenshots", shots, "--layouts", shots]
        subprocess.run(run, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(run + ["--script", os.path.join(source, "assets", "preview_moments.txt")], check=True)
        previews = os.path.join(work, "previews")
        p = subprocess.run([sys.executable, os.path.join(source, "assets", "preview.py"), "--layouts", shots,
                            previews] + MOMENTS, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if p.returncode != 0 or p.stderr:
            failures.append("preview.py failed or complained:\n" + p.stderr)
        for m in MOMENTS if not failures else []:
            worst, x, y = worst_block(pixels(os.path.join(previews, "preview_%s.png" % m)),
                                      pixels(os.path.join(shots, m + ".png")))
            print("%-24s worst block %5.1f at pixel (%d, %d) from the top left" % (m, worst, x, y))
            if worst > LIMIT:
                failures.append("%s: the preview differs from the game's screenshot by %.1f around pixel "
                                "(%d, %d) from the top left (at most %d allowed)" % (m, worst, x, y, LIMIT))
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
