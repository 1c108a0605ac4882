#!/usr/bin/env python3
"""Renders every generated image on labelled tiles, into PNG pages for review.

    python3 assets/contact_sheet.py ASSET_DIR [PAGES_DIR] [--filter TEXT]

Tiles show each picture scaled to fit over a checkerboard (so transparency shows), with
its name and pixel size.
"""
import json
import os
import subprocess
import sys
import tempfile

try:
    import cairo
except ImportError:
    if os.path.exists("/usr/bin/python3") and not os.environ.get("MIVOLUNE_ASSETS_REEXEC"):
        os.environ["MIVOLUNE_ASSETS_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

COLS, ROWS, TILE, LABEL = 6, 5, 240, 40


def load(path):
    if path.lower().endswith((".jpg", ".jpeg")):
        tmp = tempfile.NamedTemporaryFile(suffix=".png", delete=False).name
        subprocess.run(["convert", path, "png:" + tmp], check=True)
        s = cairo.ImageSurface.create_from_png(tmp)
        os.unlink(tmp)
        return s
    return cairo.ImageSurface.create_from_png(path)


def checker(c, x, y, w, h):
    c.save()
    c.rectangle(x, y, w, h)
    c.clip()
    for i in range(0, int(w) + 16, 16):
        for j in range(0, int(h) + 16, 16):
            c.rectangle(x + i, y + j, 16, 16)
            v = 0.93 if (i // 16 + j // 16) % 2 else 0.82
            c.set_source_rgb(v, v, v)
            c.fill()
    c.restore()


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    flt = None
    if "--filter" in sys.argv:
        flt = sys.argv[sys.argv.index("--filter") + 1]
        args = [a for a in args if a != flt]
    src = args[0]
    out = args[1] if len(args) > 1 else os.path.join(src, "..", "contact-sheet")
    os.makedirs(out, exist_ok=True)
    manifest = json.load(open(os.path.join(src, "manifest.json"), encoding="utf-8"))
    images = [a for a in manifest["assets"] if a["kind"] == "image" and (not flt or flt in a["name"])]
    per = COLS * ROWS
    pages = []
    for p in range(0, len(images), per):
        W, H = COLS * TILE, ROWS * (TILE + LABEL)
        surf = cairo.ImageSurface(cairo.FORMAT_RGB24, W, H)
        c = cairo.Context(surf)
        c.set_source_rgb(1, 1, 1)
        c.paint()
        for k, a in enumerate(images[p:p + per]):
            x, y = (k % COLS) * TILE, (k // COLS) * (TILE + LABEL)
            checker(c, x + 4, y + 4, TILE - 8, TILE - 8)
            img = load(os.path.join(src, a["name"]))
            iw, ih = img.get_width(), img.get_height()
            s = min((TILE - 12) / iw, (TILE - 12) / ih, 2.0)
            c.save()
            c.translate(x + TILE / 2 - iw * s / 2, y + TILE / 2 - ih * s / 2)
            c.scale(s, s)
            c.set_source_surface(img, 0, 0)
            c.paint()
            c.restore()
            c.set_source_rgb(0.1, 0.1, 0.1)
            c.select_font_face("DejaVu Sans", 0, 0)
            c.set_font_size(11)
            name = a["name"]
            lines = [name[i:i + 38] for i in range(0, len(name), 38)][:2]
            for i, l in enumerate(lines):
                c.move_to(x + 6, y + TILE + 13 + i * 13)
                c.show_text(l)
            c.set_source_rgb(0.4, 0.4, 0.5)
            c.move_to(x + 6, y + TILE + 38)
            c.show_text("%d x %d" % (a["width"], a["height"]))
        path = os.path.join(out, "contact_%02d.png" % (p // per + 1))
        surf.write_to_png(path)
        pages.append(path)
    print("contact sheet: %d images on %d pages in %s" % (len(images), len(pages), os.path.abspath(out)))


if __name__ == "__main__":
    main()
