#!/usr/bin/env python3
"""Checks the generated assets with tools independent of the game's decoders.

    check_assets.py ASSET_DIR SOURCE_DIR

Fails when a required name or a name quoted in Classes/ is missing, when a file does not
decode (cairo, ImageMagick, sox, plistlib), when a sound peaks above -1 dBFS, or when
regenerating a sample of assets does not give the same bytes (determinism, stale cache).
"""
import hashlib
import json
import math
import os
import plistlib
import re
import subprocess
import sys
import tempfile
import unittest

ASSETS, SOURCE = sys.argv[1], sys.argv[2]
MANIFEST = {a["name"]: a for a in json.load(open(os.path.join(ASSETS, "manifest.json"), encoding="utf-8"))["assets"]}
SCALE = 2  # pixels per point of every image: sharp on today's phones and tablets


def pixel_size(a):
    return a["width"] * a["scale"], a["height"] * a["scale"]


def sox_stat(path):
    r = subprocess.run(["sox", path, "-n", "stat"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = r.stderr.decode(errors="replace")
    if r.returncode != 0:
        raise AssertionError("%s does not decode: %s" % (path, out[-300:]))
    vals = dict(re.findall(r"^([A-Za-z ()]+?):\s+([-\d.]+)", out, re.M))
    return float(vals["Length (seconds)"]), max(abs(float(vals["Maximum amplitude"])),
                                                abs(float(vals["Minimum amplitude"])))


class Names(unittest.TestCase):
    def test_required_and_quoted_names_are_generated(self):
        required = [l.rstrip("\n") for l in open(os.path.join(SOURCE, "assets", "required.txt"), encoding="utf-8")
                    if l.strip() and not l.startswith("#")]
        quoted = set()
        classes = os.path.join(SOURCE, "Classes")
        if os.path.isdir(classes):
            lit = re.compile(r'"((?:[^"\\\n]|\\.)*\.(?:png|jpe?g|mp3|plist))"')
            for f in os.listdir(classes):
                if f.endswith((".cpp", ".h")):
                    quoted.update(lit.findall(open(os.path.join(classes, f), encoding="utf-8", errors="replace").read()))
        missing = [n for n in required if n not in MANIFEST]
        for n in sorted(quoted):
            if "%d" in n:
                if not any(n.replace("%d", str(k), 1) in MANIFEST for k in range(31)):
                    missing.append(n)
            elif "%" not in n and n not in MANIFEST:
                missing.append(n)
        self.assertEqual(missing, [])
        # the folder holds exactly what the manifest lists
        on_disk = {f for f in os.listdir(ASSETS) if f.endswith((".png", ".jpeg", ".jpg", ".mp3", ".plist"))}
        self.assertEqual(on_disk ^ set(MANIFEST), set())


class Decoding(unittest.TestCase):
    def test_images(self):
        import cairo
        for n, a in MANIFEST.items():
            if a["kind"] != "image":
                continue
            p = os.path.join(ASSETS, n)
            if n.endswith(".png"):
                s = cairo.ImageSurface.create_from_png(p)
                size = (s.get_width(), s.get_height())
            else:
                r = subprocess.run(["identify", "-format", "%w %h", p], stdout=subprocess.PIPE, check=True)
                size = tuple(int(v) for v in r.stdout.split())
            self.assertEqual(a["scale"], SCALE, n)
            self.assertEqual(size, pixel_size(a), n)

    def test_sounds_decode_and_never_clip(self):
        for n, a in MANIFEST.items():
            if a["kind"] != "sound":
                continue
            length, peak = sox_stat(os.path.join(ASSETS, n))
            self.assertAlmostEqual(length, a["duration"], delta=0.12, msg=n)
            self.assertLessEqual(peak, 10 ** (-1 / 20), n + " peaks above -1 dBFS")

    def test_no_two_sounds_are_the_same_file(self):
        # each name is its own moment in the game: a copy under another name is a sound missing
        seen = {}
        for n, a in sorted(MANIFEST.items()):
            if a["kind"] == "sound":
                seen.setdefault(hashlib.sha256(open(os.path.join(ASSETS, n), "rb").read()).hexdigest(), []).append(n)
        self.assertEqual([names for names in seen.values() if len(names) > 1], [])

    def test_music_loops_last_a_minute_at_a_gentle_level(self):
        music = [(n, a) for n, a in MANIFEST.items() if a.get("role") == "music"]
        self.assertEqual(len(music), 2)
        for n, a in music:
            length, peak = sox_stat(os.path.join(ASSETS, n))
            self.assertTrue(a["loop"], n)
            self.assertGreaterEqual(length, 60, n + " repeats too soon")
            self.assertLess(20 * math.log10(peak), -5, n + " is louder than the effects")

    def test_particle_descriptions(self):
        for n, a in MANIFEST.items():
            if a["kind"] != "plist":
                continue
            with open(os.path.join(ASSETS, n), "rb") as f:
                d = plistlib.load(f)
            self.assertIn(d["textureFileName"], MANIFEST, n)
            self.assertIn(d["emitterType"], (0, 1), n)
            self.assertTrue(d["duration"] == -1 or d["duration"] > 0, n)
            # a burst must emit something before it stops
            rate = d["maxParticles"] / d["particleLifespan"]
            if d["duration"] > 0:
                self.assertGreaterEqual(rate * d["duration"], 5, n)


class EdgeColour(unittest.TestCase):
    def test_clear_pixels_beside_a_shape_carry_its_colour(self):
        # Linear filtering mixes clear pixels into a sprite's edge: black ones would make
        # a dark ring, so each must lie within the colours of the drawn pixels around it.
        import numpy as np
        bad = []
        pngs = [(n, a) for n, a in sorted(MANIFEST.items()) if a["kind"] == "image" and n.endswith(".png")]
        for k in range(0, len(pngs), 40):
            batch = pngs[k:k + 40]
            raw = subprocess.run(["convert"] + [os.path.join(ASSETS, n) for n, _ in batch] +
                                 ["-depth", "8", "rgba:-"], stdout=subprocess.PIPE, check=True).stdout
            at = 0
            for n, a in batch:
                w, h = pixel_size(a)
                px = np.frombuffer(raw, np.uint8, w * h * 4, at).reshape(h, w, 4).astype(np.int32)
                at += w * h * 4
                if px[..., 3].all():
                    continue
                pad = np.pad(px, ((1, 1), (1, 1), (0, 0)))
                drawn = pad[..., 3] > 0
                near = np.zeros((h, w), bool)
                offsets = [(dy, dx) for dy in (0, 1, 2) for dx in (0, 1, 2) if (dy, dx) != (1, 1)]
                for dy, dx in offsets:
                    near |= drawn[dy:dy + h, dx:dx + w]
                ys, xs = np.nonzero((px[..., 3] == 0) & near)
                lo = np.full((len(ys), 3), 256)
                hi = np.full((len(ys), 3), -1)
                for dy, dx in offsets:
                    nb = pad[ys + dy, xs + dx]
                    on = nb[:, 3:4] > 0
                    lo = np.where(on, np.minimum(lo, nb[:, :3]), lo)
                    hi = np.where(on, np.maximum(hi, nb[:, :3]), hi)
                c = px[ys, xs, :3]
                off = ((c < lo - 2) | (c > hi + 2)).any(1)
                if off.any():
                    bad.append("%s (%d pixels)" % (n, int(off.sum())))
        self.assertEqual(bad, [])


class Magnifier(unittest.TestCase):
    """Composes glass and mask the way both magnifiers place them (glass 13 left of the
    finger and stretched across, mask 5 left above it) and looks at what shows through."""
    VIEWS = (("blood sample", 1.1, 1.5), ("sonography", 1.02, 1.0))  # glass stretch, picture scale
    WINDOW = (260, 230)  # the picture's texture window around the finger

    def cover(self, stretch, w, h):
        import cairo
        import numpy as np
        out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        c = cairo.Context(out)
        for name, dx, sx in (("Magnifying-Glass.png", -13, stretch), ("black-bg(1).png", -5, 1.0)):
            img = cairo.ImageSurface.create_from_png(os.path.join(ASSETS, name))
            k = 1 / MANIFEST[name]["scale"]  # drawn in points, as the game does
            c.save()
            c.translate(w / 2 + dx, h / 2)
            c.scale(sx * k, k)
            c.set_source_surface(img, -img.get_width() / 2, -img.get_height() / 2)
            c.paint()
            c.restore()
        out.flush()
        a = np.frombuffer(out.get_data(), np.uint8).reshape(h, out.get_stride() // 4, 4)[:, :w, 3]
        return a < 128  # where the picture, cells or germs would show

    def test_only_the_lens_opening_shows_the_picture(self):
        import numpy as np
        glass, mask = MANIFEST["Magnifying-Glass.png"], MANIFEST["black-bg(1).png"]
        germ = max(MANIFEST["Guams_(%d)..png" % k]["width"] for k in range(1, 5))
        # germs come up while the glass's box touches them: the mask must reach past them
        self.assertGreaterEqual(mask["width"] / 2, glass["width"] * 1.1 / 2 + 8 + germ / 2)
        self.assertGreaterEqual(mask["height"] / 2, glass["height"] / 2 + germ / 2)
        w, h = 1000, 800
        for view, stretch, scale in self.VIEWS:
            with self.subTest(view):
                shows = self.cover(stretch, w, h)
                # beyond the mask lies only the black backdrop (the size check above)
                mx, my = w // 2 - 5 - mask["width"] // 2, h // 2 - mask["height"] // 2
                shows[:, :mx] = shows[:, mx + mask["width"]:] = False
                shows[:my] = shows[my + mask["height"]:] = False
                ys, xs = np.nonzero(shows)
                self.assertTrue(len(xs), "nothing shows through the lens")
                dx, dy = xs + 0.5 - w / 2, ys + 0.5 - h / 2
                # within the picture window, so its square edges never show
                self.assertLessEqual(np.abs(dx).max(), self.WINDOW[0] * scale / 2, view)
                self.assertLessEqual(np.abs(dy).max(), self.WINDOW[1] * scale / 2, view)
                # one round opening: the ring covers the hole's edge, nothing beyond it
                rx, ry = (xs.max() - xs.min() + 1) / 2, (ys.max() - ys.min() + 1) / 2
                self.assertLess(abs(rx / ry - 1), 0.05, "%s: lens opening %.0f x %.0f" % (view, 2 * rx, 2 * ry))
                cx, cy = (xs.max() + xs.min() + 1) / 2, (ys.max() + ys.min() + 1) / 2
                far = np.hypot((xs + 0.5 - cx) / rx, (ys + 0.5 - cy) / ry).max()
                self.assertLess(far, 1.03, "%s: the picture shows outside the ring" % view)


class Placement(unittest.TestCase):
    """Pictures the game puts at fixed points, checked against where they land."""

    def test_phase_one_monitors_fit_the_screen(self):
        for name, x in (("h1.png", 700), ("phase_1_moni_1.png", 700)):
            self.assertLessEqual(x + MANIFEST[name]["width"] / 2, 768, name)

    def test_panel_circles_lie_under_the_ticks(self):
        import cairo
        img = cairo.ImageSurface.create_from_png(os.path.join(ASSETS, "phase_3_phase_3_bg.png"))
        k = MANIFEST["phase_3_phase_3_bg.png"]["scale"]
        w, h, data = img.get_width(), img.get_height(), img.get_data()
        tick = MANIFEST["Right-butten (2).png"]["width"]
        for up in (260, 120, -10, -150, -290):  # the ticks: 105 right of the panel's centre
            for dx, dy in ((0, 0), (tick * 0.35, 0), (-tick * 0.35, 0), (0, tick * 0.35), (0, -tick * 0.35)):
                x, y = int(w / 2 + k * (105 + dx)), int(h / 2 + k * (-up + dy))
                b, g, r, a = data[y * img.get_stride() + 4 * x: y * img.get_stride() + 4 * x + 4]
                self.assertTrue(min(r, g, b) > 240 and a == 255, "no white circle at tick %d (%d, %d)" % (up, x, y))


def drawn_extent(name):
    """(left, right, top, bottom) of the opaque pixels, in points from the image centre (y down)."""
    import cairo
    import numpy as np
    img = cairo.ImageSurface.create_from_png(os.path.join(ASSETS, name))
    k = MANIFEST[name]["scale"]
    w, h = img.get_width(), img.get_height()
    a = np.frombuffer(img.get_data(), np.uint8).reshape(h, img.get_stride() // 4, 4)[:, :w, 3]
    ys, xs = np.nonzero(a > 16)
    return ((xs.min() - w / 2) / k, (xs.max() + 1 - w / 2) / k, (ys.min() - h / 2) / k, (ys.max() + 1 - h / 2) / k)


class HeldPictures(unittest.TestCase):
    """Held pictures the game puts away from the finger, drawn so the child sees them
    where the finger is."""

    def test_carried_needle_is_drawn_at_the_finger(self):
        # The game draws it 150 right of and 220 below the finger: the finger lies at
        # (-150, -220) from the picture's centre (y down: 220 above it).
        left, right, top, bottom = drawn_extent("niddle.png")
        fx, fy = -150, -220
        self.assertTrue(left <= fx + 4 and top <= fy + 4, "the needle's point does not reach the finger")
        self.assertLessEqual(right - fx, 100, "the needle reaches far right of the finger")
        self.assertLessEqual(bottom - fy, 100, "the needle reaches far below the finger")

    def test_tissue_leaves_the_nose_spots_in_sight(self):
        # Held at scale 1.35 with its centre on the finger on the nose; the two spots lie
        # about 16 points below the nose point, from 20 left to 30 right of it.
        import cairo
        import numpy as np
        name = "phase_4_Tissue.png"
        img = cairo.ImageSurface.create_from_png(os.path.join(ASSETS, name))
        p = MANIFEST[name]["scale"] / 1.35  # image pixels per design point
        w, h = img.get_width(), img.get_height()
        a = np.frombuffer(img.get_data(), np.uint8).reshape(h, img.get_stride() // 4, 4)[:, :w, 3]
        x0, x1 = int(w / 2 - 20 * p), int(w / 2 + 30 * p)
        y0, y1 = int(h / 2 + 6 * p), int(h / 2 + 28 * p)
        self.assertLessEqual(int(a[y0:y1, x0:x1].max()), 16, "the tissue covers the nose spots")


class DeliveryPieces(unittest.TestCase):
    """Phase 3's held pieces meet the cord and the navel by their picture's box: each box
    must be no bigger than what is drawn there (the piece and its partner, which the game
    moves with it at the same place), so a piece meets its target only where it is seen."""
    PIECES = (("phase_3_plucker_Bottom.png", "phase_3_pl1_Top.png"),
              ("phase_3_plucker2_Bottom.png", "phase_3_pl_Top.png"),
              ("phase_3_ct_Top.png", "phase_3_ct_Bottom.png"),
              ("phase_3_ct_Bottom.png", "phase_3_ct_Top.png"),
              ("phase_3_Band_Aid.png",))
    SLACK = 4  # points of clear edge allowed on each side

    def test_every_held_piece_is_as_big_as_what_it_shows(self):
        for tested, *partners in self.PIECES:
            with self.subTest(tested):
                ext = [drawn_extent(n) for n in (tested, *partners)]
                left, right = min(e[0] for e in ext), max(e[1] for e in ext)
                top, bottom = min(e[2] for e in ext), max(e[3] for e in ext)
                hw, hh = MANIFEST[tested]["width"] / 2, MANIFEST[tested]["height"] / 2
                clear = {"left": left + hw, "right": hw - right, "top": top + hh, "bottom": hh - bottom}
                for side, gap in clear.items():
                    self.assertLessEqual(gap, self.SLACK, "%s: %.1f points clear on the %s" % (tested, gap, side))


class Determinism(unittest.TestCase):
    SAMPLE = ["mface.png", "meye_ani_L_15.png", "blips_6.png", "phase_1_tomy bg.png", "black.jpeg",
              "Guams_(3)..png", "tool6.plist", "heart beat machine.mp3", "check my heart beats.mp3", "apply the gel.mp3",
              "MAIN SCREEN.mp3"]

    def test_regenerating_gives_the_same_bytes(self):
        gen = os.path.join(SOURCE, "assets", "generate.py")
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, gen, "--out", out, "--quiet"] + self.SAMPLE, check=True)
            for n in self.SAMPLE:
                fresh = hashlib.sha256(open(os.path.join(out, n), "rb").read()).hexdigest()
                built = hashlib.sha256(open(os.path.join(ASSETS, n), "rb").read()).hexdigest()
                self.assertEqual(fresh, built, n + " differs when made again")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
