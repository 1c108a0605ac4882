"""Buttons, title, panels, hint hand, magnifier and other interface pictures.

Buttons are round badges with one bold pictogram each, so a child who cannot read
knows them at a glance.
"""
import math
import cairo

from registry import add_image
from style import (OUTLINE, WHITE, CREAM, PINK, PINK_DARK, ROSE, RED, YELLOW, GOLD, MINT, MINT_DARK,
                   GREEN, SKY, BLUE, BLUE_DARK, LAVENDER, PURPLE, ORANGE, PEACH, SKIN, BABY_SKIN,
                   BABY_HAIR, WOOD, WOOD_DARK, GREY, STEEL, NAVY,
                   paint, rrect, ellipse, circle, smooth, poly, line, shine, shaded, badge, card,
                   tick_mark, text, star_path, heart_path, sparkle, darker, lighter, vgrad, rgrad, mix)

DEPENDS_ON = ("style.py",)


def speaker(c, cx, cy, s, on):
    poly(c, [(cx - s * 0.55, cy - s * 0.2), (cx - s * 0.25, cy - s * 0.2), (cx + s * 0.1, cy - s * 0.5),
             (cx + s * 0.1, cy + s * 0.5), (cx - s * 0.25, cy + s * 0.2), (cx - s * 0.55, cy + s * 0.2)])
    paint(c, WHITE, OUTLINE, 4)
    if on:
        for k, r in enumerate((0.3, 0.52)):
            c.new_sub_path()
            c.arc(cx + s * 0.12, cy, s * r, -0.8, 0.8)
            c.set_source_rgb(*OUTLINE)
            c.set_line_width(11)
            c.stroke_preserve()
            c.set_source_rgb(1, 1, 1)
            c.set_line_width(6)
            c.stroke()
    else:
        for a, b in (((0.28, -0.25), (0.7, 0.25)), ((0.28, 0.25), (0.7, -0.25))):
            line(c, [(cx + s * a[0], cy + s * a[1]), (cx + s * b[0], cy + s * b[1])], OUTLINE, 13)
            line(c, [(cx + s * a[0], cy + s * a[1]), (cx + s * b[0], cy + s * b[1])], RED, 7)


def sound_button(cv, on):
    c = cv.ctx
    r = min(cv.w, cv.h) / 2 - 6
    badge(c, cv.w / 2, cv.h / 2 - 3, r, GREEN if on else GREY)
    speaker(c, cv.w / 2 - 4, cv.h / 2 - 3, r * 1.05, on)


def gear(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2 - 3
    r = cv.w / 2 - 6
    badge(c, cx, cy, r, BLUE)
    pts = []
    for i in range(16):
        a = i * math.pi / 8
        rr = r * (0.62 if i % 2 == 0 else 0.48)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    poly(c, pts)
    paint(c, WHITE, OUTLINE, 4)
    circle(c, cx, cy, r * 0.2)
    paint(c, BLUE, OUTLINE, 4)


def home(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2 - 3
    r = cv.w / 2 - 6
    badge(c, cx, cy, r, ORANGE)
    s = r * 0.62
    poly(c, [(cx, cy - s), (cx + s, cy - s * 0.05), (cx + s * 0.68, cy - s * 0.05), (cx + s * 0.68, cy + s * 0.75),
             (cx - s * 0.68, cy + s * 0.75), (cx - s * 0.68, cy - s * 0.05), (cx - s, cy - s * 0.05)])
    paint(c, WHITE, OUTLINE, 4)
    rrect(c, cx - s * 0.2, cy + s * 0.2, s * 0.4, s * 0.55, 4)
    paint(c, ORANGE, OUTLINE, 3)


def share(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2 - 3
    r = cv.w / 2 - 6
    badge(c, cx, cy, r, PURPLE)
    pts = [(cx + r * 0.32, cy - r * 0.38), (cx - r * 0.32, cy), (cx + r * 0.32, cy + r * 0.38)]
    line(c, pts, OUTLINE, 12)
    line(c, pts, WHITE, 6)
    for p in pts:
        circle(c, p[0], p[1], r * 0.17)
        paint(c, WHITE, OUTLINE, 4)


def back(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2 - 3
    r = min(cv.w, cv.h) / 2 - 6
    badge(c, cx, cy, r, PINK_DARK)
    s = r * 0.55
    poly(c, [(cx - s, cy), (cx - s * 0.05, cy - s * 0.85), (cx - s * 0.05, cy - s * 0.35), (cx + s * 0.9, cy - s * 0.35),
             (cx + s * 0.9, cy + s * 0.35), (cx - s * 0.05, cy + s * 0.35), (cx - s * 0.05, cy + s * 0.85)])
    paint(c, WHITE, OUTLINE, 4)


def close(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2 - 3
    r = cv.w / 2 - 6
    badge(c, cx, cy, r, RED)
    s = r * 0.42
    for a, b in (((-s, -s), (s, s)), ((-s, s), (s, -s))):
        line(c, [(cx + a[0], cy + a[1]), (cx + b[0], cy + b[1])], OUTLINE, 17)
        line(c, [(cx + a[0], cy + a[1]), (cx + b[0], cy + b[1])], WHITE, 10)


def tick(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2 - 3
    r = cv.w / 2 - 6
    badge(c, cx, cy, r, GREEN)
    tick_mark(c, cx, cy + 2, r * 0.95, WHITE, 11)


def progress_button(cv):
    """A clipboard with a checklist: the progress panel."""
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2 - 3
    r = cv.w / 2 - 6
    badge(c, cx, cy, r, YELLOW)
    rrect(c, cx - r * 0.48, cy - r * 0.55, r * 0.96, r * 1.15, 8)
    paint(c, WHITE, OUTLINE, 4)
    rrect(c, cx - r * 0.22, cy - r * 0.66, r * 0.44, r * 0.22, 5)
    paint(c, WOOD, OUTLINE, 3.5)
    for k in range(3):
        y = cy - r * 0.22 + k * r * 0.3
        tick_mark(c, cx - r * 0.25, y, r * 0.22, GREEN, 4)
        line(c, [(cx - r * 0.05, y), (cx + r * 0.33, y)], OUTLINE, 4)


def hand(cv):
    """Pointing hint hand; the fingertip is at the top-left, (20, 16) in the image. Drawn
    along the finger's axis (u down the arm, v across, knuckles at +v): finger, fist with
    knuckles and thumb, and a forearm that fades out, so no cuff ends it like a box. A pale
    halo keeps it readable on any background."""
    c = cv.ctx
    c.save()
    c.translate(20, 16)
    c.rotate(math.radians(38))

    def forearm():
        c.move_to(120, -30)
        c.curve_to(160, -36, 200, -30, 240, -32)
        c.line_to(240, 32)
        c.curve_to(200, 30, 160, 36, 120, 32)
        c.close_path()

    parts = (forearm, lambda: ellipse(c, 136, 6, 50, 40), lambda: rrect(c, -2, -14, 118, 28, 14))
    c.push_group()
    for draw in parts:
        draw()
        c.set_source_rgba(1, 1, 1, 0.6)
        c.set_line_width(15)
        c.stroke()
    forearm()
    paint(c, shaded(SKIN, -36, 36), OUTLINE, 5)
    parts[1]()
    paint(c, shaded(SKIN, -34, 46), OUTLINE, 5)
    for k in range(3):  # folded fingers
        ellipse(c, 112 + k * 22, 34, 14, 10, 0)
        paint(c, SKIN, OUTLINE, 4)
    parts[2]()
    paint(c, shaded(SKIN, -14, 14), OUTLINE, 5)
    ellipse(c, 10, -3, 7, 5)  # nail
    paint(c, lighter(PINK, 0.5), None)
    line(c, [(62, -8), (62, 8)], darker(SKIN, 0.2), 3)  # finger crease
    rrect(c, 100, -34, 56, 24, 12)  # thumb along the finger
    paint(c, SKIN, OUTLINE, 4.5)
    c.pop_group_to_source()
    fade = cairo.LinearGradient(175, 0, 232, 0)
    fade.add_color_stop_rgba(0, 0, 0, 0, 1)
    fade.add_color_stop_rgba(1, 0, 0, 0, 0)
    c.mask(fade)
    c.restore()


def title(cv):
    """The game's name on one line: a low banner that ends left of the doll on the shelf
    and stays below the shelf's plank (design y 922), where the toys stand."""
    c = cv.ctx
    w, h = cv.w, cv.h
    bw = w - 106  # right edge at x 540 in the title's resting place
    rrect(c, 26, 30, bw, h - 38, 34)
    paint(c, shaded(PINK, 30, h - 8), OUTLINE, 7)
    rrect(c, 37, 40, bw - 22, h - 58, 25)
    paint(c, None, WHITE, 4)
    w = 26 + bw + 26  # the words and ornaments centre on the banner
    size = 52
    words = (("Mivolune", WHITE), ("Hall", YELLOW))
    c.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(size)
    gap = size * 0.3
    widths = [c.text_extents(t)[4] for t, _ in words]
    x = w / 2 - (sum(widths) + gap) / 2
    for (t, col), tw in zip(words, widths):
        text(c, t, x + tw / 2, h / 2 + 6, size, col, OUTLINE, 11)
        x += tw + gap
    heart_path(c, 46, 48, 22)
    paint(c, ROSE, OUTLINE, 4.5)
    star_path(c, w - 44, h - 22, 22, 10)
    paint(c, YELLOW, OUTLINE, 4.5)
    sparkle(c, w - 110, h - 12, 10)
    sparkle(c, 112, h - 13, 8)


def splash(cv):
    c = cv.ctx
    c.rectangle(0, 0, cv.w, cv.h)
    c.set_source(vgrad(0, cv.h, lighter(LAVENDER, 0.3), lighter(PINK, 0.2)))
    c.fill()
    for i in range(26):
        a = i * 2.4
        x = 384 + math.cos(a) * (120 + i * 12)
        y = 480 + math.sin(a) * (140 + i * 13)
        sparkle(c, x, y, 6 + (i % 4) * 3, WHITE, 0.8)
    heart_path(c, 384, 420, 150)
    paint(c, shaded(ROSE, 300, 560), OUTLINE, 9)
    shine(c, 320, 360, 50, 22, -0.6, 0.45)
    # a stethoscope hugging the heart
    line(c, [(300, 300), (260, 420), (330, 560), (384, 590), (438, 560), (508, 420), (468, 300)], OUTLINE, 18,
         curve=True)
    line(c, [(300, 300), (260, 420), (330, 560), (384, 590), (438, 560), (508, 420), (468, 300)], SKY, 10,
         curve=True)
    circle(c, 384, 610, 34)
    paint(c, STEEL, OUTLINE, 7)
    text(c, "Tarvelio", 384, 760, 96, WHITE, OUTLINE, 14)


def popup_board(cv):
    """The shelf along the top of the title screen that holds the little pictures."""
    c = cv.ctx
    rrect(c, 8, 20, cv.w - 16, cv.h - 34, 30)
    paint(c, shaded(lighter(SKY, 0.35), 20, cv.h), OUTLINE, 6)
    for i in range(9):
        x = 40 + i * (cv.w - 80) / 8
        c.move_to(x, 20)
        c.line_to(x + 18, 34)
        c.line_to(x + 36, 20)
    c.set_source_rgba(*PINK, 1)
    c.fill()
    # the plank the toys stand on: its top at design y 935, above the title banner
    rrect(c, 8, cv.h - 17, cv.w - 16, 13, 6)
    paint(c, WOOD, OUTLINE, 5)


def desk_panel(cv):
    """The front of the reception desk on the title screen."""
    c = cv.ctx
    rrect(c, 6, 20, cv.w - 12, cv.h - 26, 26)
    paint(c, shaded(WOOD, 20, cv.h), OUTLINE, 6)
    rrect(c, 0, 6, cv.w, 34, 16)
    paint(c, shaded(lighter(WOOD, 0.3), 6, 40), OUTLINE, 6)
    for x in (cv.w * 0.25, cv.w * 0.5, cv.w * 0.75):
        line(c, [(x, 60), (x, cv.h - 20)], darker(WOOD, 0.15), 4)
    heart_path(c, cv.w / 2, 130, 34)
    paint(c, ROSE, OUTLINE, 5)
    c.rectangle(cv.w / 2 - 8, 112, 16, 40)
    c.rectangle(cv.w / 2 - 20, 124, 40, 16)
    c.set_source_rgb(1, 1, 1)
    c.fill()


# The shelf's plank top (design y 935) in the toys' own pictures, y down from their top
# edge: the pram's top is at 1013, the shelf baby's at 1006.
PRAM_FLOOR = 1013 - 935
BABY_FLOOR = 1006 - 935


def pram(cv):
    """Baby pram icon, its wheels on the shelf's plank."""
    c = cv.ctx
    w, h = cv.w, cv.h
    k = 0.7
    c.save()
    c.translate(w * (1 - k) / 2, PRAM_FLOOR - (h - 3) * k)  # wheels' rims on the plank
    c.scale(k, k)
    c.move_to(18, 48)
    c.curve_to(18, 100, 100, 100, 104, 48)
    c.close_path()
    paint(c, shaded(PINK, 40, 100), OUTLINE, 5 / k)
    c.move_to(20, 46)
    c.curve_to(26, 12, 62, 10, 64, 46)
    c.close_path()
    paint(c, shaded(PINK_DARK, 10, 46), OUTLINE, 5 / k)
    line(c, [(104, 48), (116, 30)], OUTLINE, 5 / k)
    for x in (36, 86):
        circle(c, x, h - 16, 11)
        paint(c, GREY, OUTLINE, 4 / k)
    c.restore()


def baby_icon(cv):
    """The shelf baby sitting on the plank, wholly above the title banner."""
    c = cv.ctx
    cx, r = cv.w / 2, 21
    cy = 15 + r  # the tuft at the top of the picture
    rrect(c, cx - 24, cy + r - 8, 48, BABY_FLOOR - (cy + r - 8), 16)
    paint(c, shaded(SKY, cy + r, BABY_FLOOR), OUTLINE, 4)
    circle(c, cx, cy, r)
    paint(c, shaded(BABY_SKIN, cy - r, cy + r), OUTLINE, 4.5)
    for s in (-1, 1):
        circle(c, cx + s * r * 0.38, cy - r * 0.05, r * 0.12)
        paint(c, OUTLINE, None)
        ellipse(c, cx + s * r * 0.55, cy + r * 0.3, r * 0.16, r * 0.1)
        paint(c, lighter(PINK, 0.1), None)
    line(c, [(cx - r * 0.25, cy + r * 0.35), (cx, cy + r * 0.5), (cx + r * 0.25, cy + r * 0.35)], OUTLINE, 3.5,
         curve=True)
    smooth(c, [(cx - 7, cy - r + 5), (cx, cy - r - 12), (cx + 10, cy - r - 3), (cx + 3, cy - r + 7)], True)
    paint(c, BABY_HAIR, OUTLINE, 3.5)


def doll_body(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    smooth(c, [(w / 2, 10), (w - 14, 28), (w - 8, h - 14), (w / 2, h - 6), (8, h - 14), (14, 28)], True)
    paint(c, shaded(MINT, 10, h), OUTLINE, 5)
    for x in (w * 0.35, w * 0.65):
        circle(c, x, h * 0.5, 5)
        paint(c, WHITE, OUTLINE, 2.5)


def doll_face(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    r = cv.w / 2 - 6
    circle(c, cx, cy, r)
    paint(c, shaded(BABY_SKIN, cy - r, cy + r), OUTLINE, 5)
    for s in (-1, 1):
        line(c, [(cx + s * r * 0.5, cy - r * 0.05), (cx + s * r * 0.3, cy - r * 0.15), (cx + s * r * 0.1, cy - r * 0.05)],
             OUTLINE, 4, curve=True)
    line(c, [(cx - r * 0.25, cy + r * 0.3), (cx, cy + r * 0.45), (cx + r * 0.25, cy + r * 0.3)], OUTLINE, 4,
         curve=True)
    c.new_sub_path()
    c.arc(cx, cy, r, math.pi * 1.1, math.pi * 1.9)
    c.close_path()
    paint(c, lighter(PINK, 0.2), OUTLINE, 4)


def handset(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    c.move_to(20, h - 20)
    c.curve_to(20, 20, w - 20, 20, w - 20, h - 20)
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(30)
    c.stroke_preserve()
    c.set_source_rgb(*ROSE)
    c.set_line_width(20)
    c.stroke()
    for x in (26, w - 26):
        ellipse(c, x, h - 22, 24, 15)
        paint(c, ROSE, OUTLINE, 5)


def phone_base(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    poly(c, [(24, 30), (w - 24, 30), (w - 6, h - 10), (6, h - 10)])
    paint(c, shaded(ROSE, 30, h), OUTLINE, 6)
    for i in range(3):
        for j in range(3):
            circle(c, w / 2 - 26 + i * 26, 52 + j * 18, 6)
            paint(c, WHITE, OUTLINE, 2.5)
    rrect(c, w / 2 - 40, 8, 80, 22, 10)
    paint(c, darker(ROSE, 0.1), OUTLINE, 5)


def play_bag(cv):
    """The doctor's bag with a big play triangle: the play button."""
    c = cv.ctx
    w, h = cv.w, cv.h
    c.new_sub_path()
    c.arc(w / 2, 66, 48, math.pi, 2 * math.pi)
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(22)
    c.stroke_preserve()
    c.set_source_rgb(*WOOD_DARK)
    c.set_line_width(12)
    c.stroke()
    rrect(c, 14, 64, w - 28, h - 78, 40)
    paint(c, shaded(RED, 64, h), OUTLINE, 7)
    rrect(c, 14, 64, w - 28, 40, 20)
    paint(c, darker(RED, 0.12), OUTLINE, 6)
    circle(c, w / 2, 62 + (h - 62) / 2 + 12, 70)
    paint(c, WHITE, OUTLINE, 6)
    cx, cy = w / 2 + 8, 62 + (h - 62) / 2 + 12
    poly(c, [(cx - 28, cy - 40), (cx + 40, cy), (cx - 28, cy + 40)])
    paint(c, GREEN, OUTLINE, 6)
    shine(c, 60, 130, 30, 12, -0.6, 0.4)


def phase_button(cv, n):
    """Phase selection cards: number plus a picture of what the phase is about."""
    c = cv.ctx
    w, h = cv.w, cv.h
    colors = {1: SKY, 2: MINT, 3: LAVENDER}
    card(c, 10, 10, w - 20, h - 26, lighter(colors[n], 0.1), 40, 6)
    circle(c, 62, 62, 40)
    paint(c, YELLOW, OUTLINE, 5)
    text(c, str(n), 62, 64, 54, WHITE, OUTLINE, 9)
    cx, cy = w / 2 + 20, h / 2 + 18
    if n == 1:  # stethoscope on a heart
        heart_path(c, cx, cy, 62)
        paint(c, ROSE, OUTLINE, 6)
        line(c, [(cx - 50, cy - 60), (cx - 55, cy + 10), (cx, cy + 40), (cx + 55, cy + 10), (cx + 50, cy - 60)],
             OUTLINE, 14, curve=True)
        line(c, [(cx - 50, cy - 60), (cx - 55, cy + 10), (cx, cy + 40), (cx + 55, cy + 10), (cx + 50, cy - 60)],
             SKY, 7, curve=True)
        circle(c, cx, cy + 48, 16)
        paint(c, STEEL, OUTLINE, 5)
    elif n == 2:  # heart monitor
        rrect(c, cx - 70, cy - 52, 140, 104, 16)
        paint(c, NAVY, OUTLINE, 6)
        line(c, [(cx - 58, cy), (cx - 24, cy), (cx - 12, cy - 30), (cx + 2, cy + 28), (cx + 14, cy), (cx + 58, cy)],
             (0.45, 1.0, 0.6), 6)
        heart_path(c, cx + 44, cy - 30, 12)
        paint(c, ROSE, None)
    else:  # baby bottle and a heart
        rrect(c, cx - 26, cy - 40, 52, 90, 18)
        paint(c, WHITE, OUTLINE, 6)
        rrect(c, cx - 26, cy + 6, 52, 44, 14)
        paint(c, lighter(PINK, 0.3), OUTLINE, 5)
        rrect(c, cx - 30, cy - 52, 60, 18, 8)
        paint(c, SKY, OUTLINE, 5)
        c.move_to(cx - 14, cy - 52)
        c.curve_to(cx - 14, cy - 88, cx + 14, cy - 88, cx + 14, cy - 52)
        paint(c, YELLOW, OUTLINE, 5)
        heart_path(c, cx + 62, cy - 40, 20)
        paint(c, ROSE, OUTLINE, 4)


PANEL_TICKS_UP = (260, 120, -10, -150, -290)


def panel_bg(cv):
    """Background of the progress panel: a clipboard."""
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, 10, 30, w - 20, h - 40, 40)
    paint(c, shaded(WOOD, 30, h), OUTLINE, 7)
    rrect(c, 36, 60, w - 72, h - 96, 24)
    paint(c, CREAM, OUTLINE, 5)
    rrect(c, w / 2 - 90, 10, 180, 60, 20)
    paint(c, shaded(STEEL, 10, 70), OUTLINE, 6)
    # The game centres the panel and draws its ticks 105 right of the centre, at these
    # heights above it; the thumbnails sit on the same rows, 10 higher.
    for k, up in enumerate(PANEL_TICKS_UP):
        y = h / 2 - up
        rrect(c, 60, y - 5 - 56, w - 120, 112, 20)
        paint(c, lighter(SKY, 0.55 if k % 2 else 0.7), None)
        circle(c, w / 2 + 105, y, 36)
        paint(c, WHITE, (0.7, 0.7, 0.75), 4)


def black_full(cv):
    cv.ctx.set_source_rgb(0, 0, 0)
    cv.ctx.paint()


# The magnifiers place the glass 13 points left of the finger and the mask 5 points left,
# stretch the glass 1.1 (blood sample) or 1.02 (sonography) across and the mask not at all,
# and draw the mask above the glass. The sonography shows only a 260 x 230 window of its
# picture centred on the finger, so what the lens lets through must stay within 115 of it.
LENS_SQUASH = 1.06        # glass drawn 1/1.06 as wide: within 4% of round under both stretches
LENS_SHIFT = 7.5          # ring centre right of the image centre: lands on the mask's hole
LENS_RING = (110, 160)    # the ring's dark band, inner and outer radius (before the squash)
LENS_HOLE = 140           # mask hole: between the ring's edges under both stretches
HANDLE = (150, 262, 26)   # handle along the diagonal: from, to, half width
HANDLE_SLOT = (130, 248, 17)  # mask opening under the handle, narrower so it stays hidden


def lens_frame(cv):
    """Black mask with a round hole and a slot under the handle: outside the glass nothing of
    the picture, the cells or the germs shows. Large enough for germs revealed at the far edge
    of the glass's 550 x 440 box."""
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    c.rectangle(0, 0, cv.w, cv.h)
    c.set_source_rgb(0, 0, 0)
    c.fill()
    c.set_operator(cairo.OPERATOR_CLEAR)
    circle(c, cx, cy, LENS_HOLE)
    c.fill()
    a, b, hw = HANDLE_SLOT
    c.save()
    c.translate(cx, cy)
    c.rotate(math.pi / 4)
    rrect(c, a, -hw, b - a, 2 * hw, hw)
    c.fill()
    c.restore()
    c.set_operator(cairo.OPERATOR_OVER)


def magnifier(cv):
    """Magnifying glass: a thick bright ring whose outer part the mask trims to a true
    circle, so it reads round under either stretch; the handle runs to the lower right.
    Rose arrows on the ring, pointing four ways, say "drag me"; a faint glass sheen keeps
    the empty lens reading as glass on the black screen."""
    c = cv.ctx
    c.save()
    c.translate(cv.w / 2 + LENS_SHIFT, cv.h / 2)
    c.scale(1 / LENS_SQUASH, 1.0)
    a, b, hw = HANDLE
    c.save()
    c.rotate(math.pi / 4)
    rrect(c, a + 18, -hw, b - a - 18, 2 * hw, hw - 2)
    paint(c, shaded(lighter(WOOD, 0.2), -hw, hw), OUTLINE, 7)
    rrect(c, a, -hw + 4, 30, 2 * hw - 8, 6)
    paint(c, GOLD, OUTLINE, 5)
    c.restore()
    ri, ro = LENS_RING
    circle(c, 0, 0, ri)
    c.set_source(rgrad(-30, -40, ri, (0.85, 0.95, 1.0), (0.6, 0.8, 1.0), 0.22, 0.08))
    c.fill()
    mid, width = (ri + ro) / 2, ro - ri
    circle(c, 0, 0, mid)
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(width)
    c.stroke()
    # the band the mask leaves: light yellow to the outer cut, so the rim glows on black
    circle(c, 0, 0, (ri + 4 + ro) / 2)
    c.set_source(rgrad(0, 0, ro, (1.0, 0.98, 0.7), (1.0, 0.84, 0.2)))
    c.set_line_width(ro - ri - 4)
    c.stroke()
    circle(c, 0, 0, LENS_HOLE - 4)
    c.set_source_rgb(1, 1, 1)
    c.set_line_width(4)
    c.stroke()
    circle(c, 0, 0, ri + 3)
    c.set_source_rgb(*darker(GOLD, 0.15))
    c.set_line_width(3)
    c.stroke()
    # four arrows on the band, away from the handle's corner
    arm = (ri + LENS_HOLE) / 2 - 2  # tips clear of the mask's cut under the 1.1 stretch
    for ang in (0, math.pi / 2, math.pi, 3 * math.pi / 2):
        c.save()
        c.rotate(ang)
        c.move_to(arm + 11, 0)
        c.line_to(arm - 9, -16)
        c.line_to(arm - 9, 16)
        c.close_path()
        paint(c, ROSE, OUTLINE, 4)
        c.restore()
    c.new_sub_path()
    c.arc(0, 0, ri - 16, math.pi * 1.1, math.pi * 1.45)
    c.set_source_rgba(1, 1, 1, 0.6)
    c.set_line_width(9)
    c.stroke()
    c.restore()


def hit_zone(cv):
    cv.ctx.set_source_rgb(0, 0, 0)
    cv.ctx.paint()


def result_board(cv):
    """A round medal: three stars over a heart with a tick. Round, so the rays turning over
    it (drawn above it) never cross it."""
    c = cv.ctx
    w, h = cv.w, cv.h
    cx, cy, r = w / 2, h / 2, RESULT_BOARD_R
    circle(c, cx, cy, r)
    paint(c, shaded(lighter(YELLOW, 0.2), cy - r, cy + r), OUTLINE, 8)
    circle(c, cx, cy, r - 26)
    paint(c, WHITE, None)
    for k, dx in enumerate((-105, 0, 105)):
        star_path(c, cx + dx, cy - 95 - (18 if k == 1 else 0), 50 if k == 1 else 40, 21 if k == 1 else 17)
        paint(c, GOLD, OUTLINE, 6)
    heart_path(c, cx, cy + 45, 72)
    paint(c, ROSE, OUTLINE, 7)
    tick_mark(c, cx, cy + 40, 60, WHITE, 14)


# The board is at (384, 512) and the rays at (386, 507): rays that start beyond the board's
# radius plus that offset never touch it, whatever their angle.
RESULT_BOARD_R = 228
RAYS_INNER = RESULT_BOARD_R + 12


def result_rays(cv):
    """Rays round the board, turning; the middle is clear, so the board stays readable."""
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    outer = cv.w / 2 - 6
    for i in range(16):
        a0 = i * math.pi / 8
        c.move_to(cx + RAYS_INNER * math.cos(a0 - 0.1), cy + RAYS_INNER * math.sin(a0 - 0.1))
        c.line_to(cx + outer * math.cos(a0 - 0.17), cy + outer * math.sin(a0 - 0.17))
        c.line_to(cx + outer * math.cos(a0 + 0.17), cy + outer * math.sin(a0 + 0.17))
        c.line_to(cx + RAYS_INNER * math.cos(a0 + 0.1), cy + RAYS_INNER * math.sin(a0 + 0.1))
        c.close_path()
        c.set_source_rgba(1.0, 0.9, 0.4, 0.6 if i % 2 else 0.4)
        c.fill()
    for i in range(8):
        a = i * math.pi / 4 + 0.2
        sparkle(c, cx + (RAYS_INNER + 70) * math.cos(a), cy + (RAYS_INNER + 70) * math.sin(a), 18, WHITE, 0.9)


def _reg():
    add_image("soundon.png", 100, 100, sound_button, on=True)
    add_image("soundof.png", 100, 100, sound_button, on=False)
    add_image("setting.png", 100, 100, gear)
    add_image("menu.png", 100, 100, home)
    add_image("share.png", 100, 100, share)
    add_image("back.png", 112, 112, back)
    add_image("phase_3_Close.png", 92, 92, close)
    add_image("Right-butten (2).png", 84, 84, tick)
    add_image("pop-up-button.png", 112, 112, progress_button)
    add_image("Tarvelio Hand.png", 240, 196, hand)
    add_image("title_new.png", 560, 112, title)
    add_image("splash_tarvelio.png", 768, 1024, splash)
    add_image("popup.png", 730, 120, popup_board)
    add_image("panel.png", 760, 250, desk_panel)
    add_image("bay_item.png", 124, 110, pram)
    add_image("baby.png", 110, 150, baby_icon)
    add_image("body1.png", 84, 92, doll_body)
    add_image("face.png", 76, 76, doll_face)
    add_image("phon.png", 150, 80, handset)
    add_image("phon1.png", 150, 104, phone_base)
    add_image("play_bag.png", 300, 270, play_bag)
    for n in (1, 2, 3):
        add_image("phase%d.png" % n, 270, 250, phase_button, n=n)
    add_image("phase_3_phase_3_bg.png", 500, 780, panel_bg)
    add_image("Background_Black_I_Pad_Size.png", 768, 1024, black_full)
    add_image("black-bg(1).png", 720, 600, lens_frame)
    add_image("Magnifying-Glass.png", 500, 440, magnifier)
    add_image("black.jpeg", 256, 256, hit_zone)
    add_image("phase_2_Selected_Fruit_Final_9_0002_Layer-2.png", 2 * RESULT_BOARD_R + 12, 2 * RESULT_BOARD_R + 12,
              result_board)
    add_image("phase_2_Selected_Fruit_Final_9_0000_02.png", 900, 900, result_rays)


_reg()
