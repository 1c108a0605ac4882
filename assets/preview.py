#!/usr/bin/env python3
"""Assembles puppets and screens from the recipes, for looking at the art as the game shows it.

    python3 assets/preview.py --game build/mivolune OUTDIR
                        the puppets on their own, and every moment the game photographs
                        (the playthroughs' screenshots and preview_moments.txt), drawn
                        from the game's own layouts, with the tools' targets marked
    python3 assets/preview.py OUTDIR mom        only some: mom baby faces blink, or a moment's name
    python3 assets/preview.py --layouts DIR [--tools FILE] OUTDIR [NAME ...]
                        the moments of layouts already written by `mivolune --layouts DIR`
                        (and the targets of `mivolune --dump-tools FILE`)

Draws straight from the recipes (no generated files needed), in the game's design space
(768 x 1024, y up). The screens come from the game: `--layouts` writes, beside each
screenshot, every sprite the frame draws with its transform, in drawing order, so each
picture lands exactly where the game puts it. Only the puppets' own sheets (rig
positions, faces, blinks) are assembled here.
"""
import glob
import json
import os
import subprocess
import sys
import tempfile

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

    def drawn(self, e):
        """One sprite of a layout: its image's shown rectangle through its matrix (content
        rectangle, origin bottom-left, to design points), flipped, tinted and faded as drawn."""
        s = surface(e["image"])
        a, b, c, d, tx, ty = e["matrix"]
        if a * d - b * c == 0:
            return  # too small to show once rounded to the file's thousandths
        rx, ry, rw, rh = e["rect"]  # in the image: origin top-left, y down
        flip_x, flip_y = e["flip"]
        # Image point (u, v) to the content rectangle: x = fu * u + ox, y = fv * v + oy.
        fu, ox = (-1, rw + rx) if flip_x else (1, -rx)
        fv, oy = (1, -ry) if flip_y else (-1, rh + ry)
        ctx = self.cv.ctx
        ctx.save()
        ctx.transform(cairo.Matrix(a * fu, -b * fu, c * fv, -d * fv,
                                   a * ox + c * oy + tx, self.h - (b * ox + d * oy + ty)))
        ctx.rectangle(rx, ry, rw, rh)
        ctx.clip()
        if list(e["color"]) != [255, 255, 255]:
            # The engine multiplies the image's colour by the node's.
            ctx.push_group()
            ctx.set_source_surface(s, 0, 0)
            ctx.paint()
            ctx.set_operator(cairo.OPERATOR_MULTIPLY)
            ctx.set_source_rgb(*(v / 255 for v in e["color"]))
            ctx.paint()
            ctx.set_operator(cairo.OPERATOR_DEST_IN)
            ctx.set_source_surface(s, 0, 0)
            ctx.paint()
            ctx.pop_group_to_source()
        else:
            ctx.set_source_surface(s, 0, 0)
        ctx.paint_with_alpha(e["opacity"] / 255)
        ctx.restore()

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
    """The rig alone, at its own positions (the screens show where the game puts it)."""
    import art_mom
    s = Scene()
    s.sprite("phase_1_ipad.png", 384, 512)
    puppet(s, art_mom.RIG, 0, 0)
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


HOST_MOMENTS = os.path.join(HERE, "preview_moments.txt")


def game_layouts(game, work):
    """Plays the game headless to every moment it photographs and writes their layouts
    and the tools' targets into `work`; returns (layout folder, tools file)."""
    layouts, shots, tools = (os.path.join(work, n) for n in ("layouts", "screenshots", "tools.json"))
    common = ["--headless", "--screenshots", shots, "--layouts", layouts]
    for args in (["--dump-tools", tools],  # the targets
                 common,  # the demonstration: the playthroughs' screenshots
                 common + ["--script", HOST_MOMENTS]):
        subprocess.run([game] + args, check=True, stdout=subprocess.DEVNULL)
    return layouts, tools


def load_targets(path):
    """Phase number -> the targets of `mivolune --dump-tools` (x, y, w, h in the phase)."""
    with open(path) as f:
        return {p["phase"]: [t["target"] for t in p["tools"]] for p in json.load(f)["phases"]}


def prev_layout(out, path, targets):
    """A moment as the game drew it, with the targets of its phase's tools marked."""
    with open(path) as f:
        layout = json.load(f)
    s = Scene()
    for e in layout["sprites"]:
        if e["image"] in registry.RECIPES:
            s.drawn(e)
        else:
            print("preview: %s: no recipe for '%s'" % (os.path.basename(path), e["image"]), file=sys.stderr)
    scene = layout["scene"]
    if scene.startswith("level_") and scene[6:].isdigit():
        for x, y, _, _ in targets.get(int(scene[6:]), []):
            s.mark(x, y)
    name = os.path.splitext(os.path.basename(path))[0]
    s.save(os.path.join(out, "preview_%s.png" % name))


PUPPETS = {"mom": prev_mom, "baby": prev_baby, "faces": prev_faces, "blink": prev_blink}


def main():
    args = sys.argv[1:]
    opts = {}
    while args[:1] and args[0] in ("--game", "--layouts", "--tools") and len(args) > 1:
        opts[args[0]] = args[1]
        args = args[2:]
    if not args:
        sys.exit(__doc__)
    out, what = args[0], args[1:]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        layouts, tools = opts.get("--layouts"), opts.get("--tools")
        if "--game" in opts:
            layouts, tools = game_layouts(opts["--game"], work)
        moments = {os.path.splitext(os.path.basename(p))[0]: p
                   for p in glob.glob(os.path.join(layouts, "*.json"))} if layouts else {}
        targets = load_targets(tools) if tools else {}
        for w in what or list(PUPPETS) + sorted(moments):
            if w in PUPPETS:
                PUPPETS[w](out)
            elif w in moments:
                prev_layout(out, moments[w], targets)
            else:
                sys.exit("preview: no puppet sheet or moment called '%s'%s" %
                         (w, "" if layouts else " (moments need --game or --layouts)"))
            print("preview", w)


if __name__ == "__main__":
    main()
