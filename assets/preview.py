#!/usr/bin/env python3
"""Assembles puppets and rooms from the recipes, for looking at the art as the game shows it.

    python3 assets/preview.py OUTDIR            all previews into OUTDIR
    python3 assets/preview.py OUTDIR mom        one of: mom baby faces blink phase1 phase2 phase3 phase4 title
    python3 assets/preview.py --tools tools.json OUTDIR ...
                                                the rooms with their trays and target marks, from
                                                `mivolune --dump-tools tools.json`

Draws straight from the recipes (no generated files needed), in the game's design space
(768 x 1024, y up), at the rig and scene positions the game uses.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
try:
    import cairo
except ImportError:
    if os.path.exists("/usr/bin/python3") and not os.environ.get("MIVOLUNE_ASSETS_REEXEC"):
        os.environ["MIVOLUNE_ASSETS_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise
sys.path.insert(0, os.path.join(HERE, "src"))

import registry  # noqa: E402
import catalog  # noqa: E402,F401
from style import Canvas  # noqa: E402

_cache = {}


def surface(name):
    if name not in _cache:
        r = registry.RECIPES[name]
        cv = Canvas(r.w, r.h)
        r.func(cv, **r.kw)
        _cache[name] = cv.surface
    return _cache[name]


class Scene:
    def __init__(self, w=768, h=1024):
        self.cv = Canvas(w, h)
        self.h = h

    def sprite(self, name, x, y, sx=1.0, sy=None, rot=0.0, alpha=1.0):
        """Draw `name` centred at design point (x, y), y up, like an engine sprite."""
        sy = sx if sy is None else sy
        s = surface(name)
        c = self.cv.ctx
        c.save()
        c.translate(x, self.h - y)
        c.rotate(rot * 3.14159265 / 180)
        c.scale(sx, sy)
        c.set_source_surface(s, -s.get_width() / 2, -s.get_height() / 2)
        c.paint_with_alpha(alpha)
        c.restore()

    def sprite_group(self, name, x, y, rot, children):
        """A parent sprite rotated about its centre, with children at parent-local points."""
        s = surface(name)
        w, h = s.get_width(), s.get_height()
        c = self.cv.ctx
        c.save()
        c.translate(x, self.h - y)
        c.rotate(rot * 3.14159265 / 180)
        c.set_source_surface(s, -w / 2, -h / 2)
        c.paint()
        for cname, lx, ly in children:
            cs = surface(cname)
            c.set_source_surface(cs, lx - w / 2 - cs.get_width() / 2, -(ly - h / 2) - cs.get_height() / 2)
            c.paint()
        c.restore()

    def mark(self, x, y, color=(1, 0, 0), r=6):
        c = self.cv.ctx
        c.arc(x, self.h - y, r, 0, 6.2832)
        c.set_source_rgba(*color, 0.9)
        c.set_line_width(3)
        c.stroke()
        c.move_to(x - r - 4, self.h - y)
        c.line_to(x + r + 4, self.h - y)
        c.move_to(x, self.h - y - r - 4)
        c.line_to(x, self.h - y + r + 4)
        c.stroke()

    def save(self, path):
        self.cv.save(path)


def puppet(scene, rig, ox, oy, swaps=None, scale=1.0):
    """Rig layers in the engine's order: body, head, face; z then arrival inside each."""
    swaps = swaps or {}
    for layer in ("body", "head", "face"):
        parts = [(z, i, img, x, y) for i, (_, img, l, x, y, z) in enumerate(rig) if l == layer]
        for z, i, img, x, y in sorted(parts):
            img = swaps.get(img, img)
            scene.sprite(img, ox + x * scale, oy + y * scale, scale)


def mom_swaps(lid=1, mouth=15):
    return {"meye_ani_L_1.png": "meye_ani_L_%d.png" % lid, "meye_ani_R_1.png": "meye_ani_R_%d.png" % lid,
            "mlips_15.png": "mlips_%d.png" % mouth}


def baby_swaps(lid=1, mouth=17):
    return {"beye_ani_L_1.png": "beye_ani_L_%d.png" % lid, "beye_ani_R_1.png": "beye_ani_R_%d.png" % lid,
            "blips_17.png": "blips_%d.png" % mouth}


def prev_mom(out):
    import art_mom
    s = Scene()
    s.sprite("phase_1_ipad.png", 384, 512)
    s.sprite("phase_1_Chair.png", 350, 525)
    puppet(s, art_mom.RIG, 38, -15)
    s.save(os.path.join(out, "preview_mom.png"))


def prev_baby(out):
    import art_baby
    s = Scene()
    s.sprite("phase_3_Ipad.png", 384, 512)
    puppet(s, art_baby.RIG, 0, 0)
    s.save(os.path.join(out, "preview_baby.png"))


def prev_faces(out):
    """Expression sheet: the face at several (lid, mouth) frames for both puppets."""
    import art_mom
    import art_baby
    combos = [(1, 14), (1, 15), (1, 16), (1, 17), (6, 5), (15, 6), (8, 7), (10, 10), (5, 14), (1, 3)]
    tile_w, tile_h = 300, 320
    big = Scene(tile_w * 5, tile_h * 4)
    for k, (lid, m) in enumerate(combos):
        for row, (rig, sw, fx, fy) in enumerate(((art_mom.RIG, mom_swaps(lid, m), 363, 780),
                                                 (art_baby.RIG, baby_swaps(lid, m), 383, 663))):
            t = Scene(768, 1024)
            puppet(t, rig, 0, 0, sw)
            c = big.cv.ctx
            col, r = k % 5, (k // 5) + 2 * row
            c.save()
            c.rectangle(col * tile_w, r * tile_h, tile_w, tile_h)
            c.clip()
            sc = 0.62
            c.translate(col * tile_w + tile_w / 2 - fx * sc, r * tile_h + tile_h / 2 - (1024 - fy) * sc)
            c.scale(sc, sc)
            c.set_source_surface(t.cv.surface, 0, 0)
            c.paint()
            c.restore()
            c.set_source_rgb(0, 0, 0)
            c.move_to(col * tile_w + 8, r * tile_h + 18)
            c.set_font_size(16)
            c.show_text("lid %d  mouth %d" % (lid, m))
    big.save(os.path.join(out, "preview_faces.png"))


def prev_blink(out):
    """The eyelid series on both faces, frame by frame (5 is the face at rest)."""
    import art_mom
    import art_baby
    frames = list(range(1, 11)) + [15]
    tile_w, tile_h = 250, 120
    big = Scene(tile_w * len(frames), tile_h * 2)
    for row, (rig, swaps, fx, fy, sc) in enumerate(((art_mom.RIG, mom_swaps, 370, 800, 0.85),
                                                    (art_baby.RIG, baby_swaps, 383, 700, 0.62))):
        for k, lid in enumerate(frames):
            t = Scene(768, 1024)
            puppet(t, rig, 0, 0, swaps(lid, 14))
            c = big.cv.ctx
            c.save()
            c.rectangle(k * tile_w, row * tile_h, tile_w, tile_h)
            c.clip()
            c.translate(k * tile_w + tile_w / 2 - fx * sc, row * tile_h + tile_h / 2 - (1024 - fy) * sc)
            c.scale(sc, sc)
            c.set_source_surface(t.cv.surface, 0, 0)
            c.paint()
            c.restore()
            c.set_source_rgb(0, 0, 0)
            c.move_to(k * tile_w + 6, row * tile_h + 16)
            c.set_font_size(14)
            c.show_text("lid %d" % lid)
    big.save(os.path.join(out, "preview_blink.png"))


def prev_scenes(out, which):
    import layouts
    for name in which:
        s = Scene()
        layouts.SCENES[name](s)
        s.save(os.path.join(out, "preview_%s.png" % name))


def main():
    args = sys.argv[1:]
    import layouts
    if args[:1] == ["--tools"]:
        layouts.load_tools(args[1])
        args = args[2:]
    out = args[0]
    os.makedirs(out, exist_ok=True)
    what = args[1:] or ["mom", "baby", "faces", "blink"] + list(layouts.SCENES)
    for w in what:
        if w == "mom":
            prev_mom(out)
        elif w == "baby":
            prev_baby(out)
        elif w == "faces":
            prev_faces(out)
        elif w == "blink":
            prev_blink(out)
        else:
            prev_scenes(out, [w])
        print("preview", w)


if __name__ == "__main__":
    main()
