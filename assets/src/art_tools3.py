"""Phase 3 (delivery): cord, cord clamps, scissors, band-aids, towel, blanket layers and
the helping hand.

The cord is drawn through the points where the clamps and the scissors are put (their
targets), so the placed pieces sit on it.
"""
import math

from registry import add_image
from style import (OUTLINE, WHITE, CREAM, PINK, PINK_DARK, ROSE, RED, YELLOW, GOLD, MINT, MINT_DARK,
                   GREEN, SKY, BLUE, BLUE_DARK, LAVENDER, PURPLE, ORANGE, PEACH, STEEL, GREY, GREY_DARK,
                   paint, rrect, ellipse, circle, smooth, poly, line, shine, shaded, heart_path, card,
                   star_path, darker, lighter, vgrad, mix)
import reach

DEPENDS_ON = ("style.py", "reach.py")

BABY_AT = (40, 40)            # where phase 3 puts the baby puppet
CORD_AT = (360, 239)          # the cord sprite, in the baby's body layer
CORD_SIZE = (250, 330)
CLAMP_COLORS = {1: BLUE, 2: PURPLE}


def cord_points():
    """The cord's path in body-layer coordinates: navel, clamp 1, cut, clamp 2, then down."""
    bx, by = BABY_AT
    pts_world = [(428, 416), (325, 405), (355, 318), (495, 265), (420, 150), (330, 100)]
    return [(x - bx, y - by) for x, y in pts_world]


def cord(cv):
    c = cv.ctx
    ox, oy = CORD_AT
    pts = [(cv.w / 2 + (x - ox), cv.h / 2 - (y - oy)) for x, y in cord_points()]
    cord_col = (0.86, 0.86, 0.96)
    line(c, pts, OUTLINE, 30, curve=True)
    line(c, pts, cord_col, 21, curve=True)
    # the twist: short slanted strokes along the cord
    c.save()
    from style import smooth as _sm
    _sm(c, pts, False)
    path = c.copy_path_flat()
    c.new_path()
    c.restore()
    prev, run = None, 0.0
    for kind, p in path:
        if prev is not None:
            dx, dy = p[0] - prev[0], p[1] - prev[1]
            seg = (dx * dx + dy * dy) ** 0.5
            run += seg
            if run > 16 and seg > 0:
                run = 0.0
                nx, ny = -dy / seg, dx / seg
                line(c, [(p[0] - nx * 8 - dx / seg * 4, p[1] - ny * 8 - dy / seg * 4),
                         (p[0] + nx * 8 + dx / seg * 4, p[1] + ny * 8 + dy / seg * 4)], (0.7, 0.68, 0.88), 3)
        prev = p
    circle(c, pts[0][0], pts[0][1], 15)
    paint(c, cord_col, OUTLINE, 4)


def clamp(c, cx, cy, color, part="both", s=1.0):
    """Plastic cord clamp seen from the side, jaws across the centre."""
    c.save()
    c.translate(cx, cy)
    c.scale(s, s)
    if part in ("both", "bottom"):
        smooth(c, [(-48, 4), (40, 4), (50, 14), (40, 26), (-40, 26), (-52, 16)], True, 0.4)
        paint(c, shaded(darker(color, 0.05), 4, 26), OUTLINE, 5)
        for k in range(5):
            line(c, [(-30 + k * 14, 4), (-26 + k * 14, 12)], OUTLINE, 3)
        circle(c, 44, 0, 10)
        paint(c, lighter(color, 0.2), OUTLINE, 4)
    if part in ("both", "top"):
        smooth(c, [(-52, -4), (40, -4), (50, -14), (40, -28), (-40, -28), (-52, -16)], True, 0.4)
        paint(c, shaded(color, -28, -4), OUTLINE, 5)
        for k in range(5):
            line(c, [(-30 + k * 14, -4), (-26 + k * 14, -12)], OUTLINE, 3)
        shine(c, -20, -20, 20, 4, 0, 0.5)
    c.restore()


def clamp_tray(cv, n):
    c = cv.ctx
    card(c, 6, 8, cv.w - 12, cv.h - 20, lighter(CLAMP_COLORS[n], 0.55), 24)
    clamp(c, cv.w / 2, cv.h / 2 - 6, CLAMP_COLORS[n], "both", 0.8)


def clamp_thumb(cv, n):
    c = cv.ctx
    clamp(c, cv.w / 2, cv.h / 2, CLAMP_COLORS[n], "both", 0.9)


def clamp_piece(cv, n, part):
    c = cv.ctx
    clamp(c, cv.w / 2, cv.h / 2, CLAMP_COLORS[n], part, 1.0)


def scissors(c, cx, cy, s=1.0, part="both"):
    """Round-tipped scissors; the blades cross at (cx, cy) and open to the upper left."""
    c.save()
    c.translate(cx, cy)
    c.scale(s, s)
    for k, (ang, col) in enumerate(((0.25, ORANGE), (-0.25, ORANGE))):
        if part == "top" and k == 1 or part == "bottom" and k == 0:
            continue
        c.save()
        c.rotate(ang)
        smooth(c, [(-70, -6), (-6, -8), (4, 0), (-6, 8), (-70, 4)], True, 0.5)
        paint(c, shaded(STEEL, -8, 8), OUTLINE, 4.5)
        line(c, [(4, 0), (30, 18 if k == 0 else -18)], OUTLINE, 14)
        line(c, [(4, 0), (30, 18 if k == 0 else -18)], col, 8)
        ellipse(c, 48, 30 if k == 0 else -30, 22, 16, 0.6 if k == 0 else -0.6)
        c.set_source_rgb(*OUTLINE)
        c.set_line_width(16)
        c.stroke_preserve()
        c.set_source_rgb(*col)
        c.set_line_width(9)
        c.stroke()
        c.restore()
    circle(c, 0, 0, 6)
    paint(c, GREY_DARK, OUTLINE, 3)
    c.restore()


def scissor_tray(cv):
    c = cv.ctx
    card(c, 6, 8, cv.w - 12, cv.h - 20, lighter(ORANGE, 0.55), 24)
    scissors(c, cv.w / 2 + 2, cv.h / 2 - 6, 0.62)


def scissor_thumb(cv):
    scissors(cv.ctx, cv.w / 2, cv.h / 2, 0.7)


def scissor_piece(cv, part):
    scissors(cv.ctx, cv.w / 2 + 2, cv.h / 2, 0.85, part)


def band_aid(c, cx, cy, w, h, rot=0.0):
    c.save()
    c.translate(cx, cy)
    c.rotate(rot)
    rrect(c, -w / 2, -h / 2, w, h, h / 2)
    paint(c, shaded(PEACH, -h / 2, h / 2), OUTLINE, 4.5)
    rrect(c, -w * 0.18, -h / 2 + 4, w * 0.36, h - 8, 6)
    paint(c, lighter(PINK, 0.45), darker(PEACH, 0.2), 2.5)
    for i in range(3):
        for j in range(2):
            circle(c, -w * 0.38 + i * 9, -h * 0.18 + j * h * 0.36, 2)
            circle(c, w * 0.38 - i * 9, -h * 0.18 + j * h * 0.36, 2)
    c.set_source_rgb(*darker(PEACH, 0.2))
    c.fill()
    c.restore()


def bandaid_tray(cv):
    c = cv.ctx
    card(c, 6, 8, cv.w - 12, cv.h - 20, lighter(PINK, 0.5), 24)
    band_aid(c, cv.w / 2, cv.h / 2 - 6, cv.w * 0.78, cv.h * 0.3, -0.5)


def bandaid_thumb(cv):
    band_aid(cv.ctx, cv.w / 2, cv.h / 2, cv.w * 0.85, cv.h * 0.35, -0.4)


def bandaid_plain(cv):
    band_aid(cv.ctx, cv.w / 2, cv.h / 2, cv.w - 8, cv.h - 8)


def folded_towel(c, cx, cy, w, h, color=SKY):
    """A towel folded in three, seen from the front: stacked layers with a striped hem."""
    layers = 3
    lh = h / layers
    for k in range(layers):
        y = cy - h / 2 + k * lh * 0.92
        rrect(c, cx - w / 2 + k * 3, y, w - k * 6, lh + 8, 14)
        paint(c, shaded(lighter(color, 0.15 * (layers - 1 - k)), y, y + lh), OUTLINE, 4.5)
    # striped hem on the top layer and a little heart tag
    top = cy - h / 2
    for d in (0.35, 0.6):
        line(c, [(cx - w / 2 + 10, top + lh * d), (cx + w / 2 - 10, top + lh * d)], WHITE, 4)
    heart_path(c, cx + w * 0.32, top + lh * 0.5, 7)
    paint(c, ROSE, None)


def towel_tray(cv):
    c = cv.ctx
    card(c, 6, 8, cv.w - 12, cv.h - 20, lighter(YELLOW, 0.5), 24)
    folded_towel(c, cv.w / 2, cv.h / 2 - 6, cv.w * 0.7, cv.h * 0.55)


def towel_thumb(cv):
    folded_towel(cv.ctx, cv.w / 2, cv.h / 2, cv.w * 0.85, cv.h * 0.7)


def towel_cover(cv):
    """The towel laid over the baby's body, up to just under the chin."""
    c = cv.ctx
    w, h = cv.w, cv.h
    pts = [(30, 200), (120, 170), (210, 186), (300, 170), (390, 200), (400, 300), (380, 400), (40, 400), (20, 300)]
    smooth(c, pts, True, 0.7)
    paint(c, shaded(lighter(SKY, 0.15), 170, 400), OUTLINE, 6)
    for k in range(4):
        y = 240 + k * 40
        line(c, [(50, y), (370, y + 6)], lighter(SKY, 0.45), 4, curve=False)
    for x, y in ((110, 250), (300, 300), (200, 350)):
        star_path(c, x, y, 14, 6)
        paint(c, WHITE, None)


def delivery_hand(cv):
    """A doctor's gloved hand reaching in from the right to steady the newborn."""
    c = cv.ctx
    w, h = cv.w, cv.h
    glove = lighter(SKY, 0.25)
    # sleeve
    rrect(c, w - 80, h * 0.28, 90, h * 0.5, 24)
    paint(c, shaded(MINT, h * 0.28, h * 0.78), OUTLINE, 5)
    # palm
    smooth(c, [(w - 78, h * 0.3), (w - 150, h * 0.26), (w - 190, h * 0.4), (w - 188, h * 0.62),
               (w - 140, h * 0.76), (w - 78, h * 0.74)], True)
    paint(c, shaded(glove, h * 0.26, h * 0.76), OUTLINE, 5)
    # four fingers curling toward the baby, and the thumb on top
    for k in range(4):
        y = h * 0.36 + k * h * 0.1
        rrect(c, w - 232 + abs(k - 1.5) * 8, y - 13, 70, 26, 13)
        paint(c, shaded(glove, y - 13, y + 13), OUTLINE, 4.5)
    smooth(c, [(w - 120, h * 0.3), (w - 160, h * 0.14), (w - 140, h * 0.08), (w - 100, h * 0.22)], True)
    paint(c, shaded(glove, h * 0.08, h * 0.3), OUTLINE, 4.5)
    rrect(c, w - 86, h * 0.3, 14, h * 0.46, 6)
    paint(c, WHITE, OUTLINE, 3)


# Blanket layers are drawn in world coordinates around the baby's face, which they leave
# uncovered: a circle around the face is cut out of each layer.
FACE_WORLD = (423, 703)
FACE_R = 188


def _cut_face(cv, at):
    c = cv.ctx
    x, y = at
    c.save()
    c.set_operator(0)  # CLEAR
    ellipse(c, cv.w / 2 + (FACE_WORLD[0] - x), cv.h / 2 - (FACE_WORLD[1] - y), FACE_R, FACE_R * 1.02)
    c.fill()
    c.restore()
    # a soft rim where the blanket meets the face
    c.save()
    ellipse(c, cv.w / 2 + (FACE_WORLD[0] - x), cv.h / 2 - (FACE_WORLD[1] - y), FACE_R, FACE_R * 1.02)
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(5)
    c.clip_preserve()
    c.restore()
    c.new_path()


def blanket(cv, at, kind):
    c = cv.ctx
    X = lambda px: cv.w / 2 + (px - at[0])
    Y = lambda py: cv.h / 2 - (py - at[1])
    col = PINK if kind != 6 else lighter(PINK, 0.1)
    if kind == 2:      # left flap, from above the head down the left side
        pts = [(210, 860), (300, 900), (430, 900), (420, 600), (430, 330), (330, 300), (190, 330), (150, 560)]
    elif kind == 5:    # right flap
        pts = [(440, 895), (560, 870), (620, 740), (640, 520), (600, 320), (470, 300), (320, 330), (430, 600)]
    else:              # the front fold that closes the wrap
        pts = [(200, 660), (260, 560), (420, 500), (590, 560), (640, 660), (610, 400), (560, 300), (300, 290),
               (220, 380)]
    smooth(c, [(X(a), Y(b)) for a, b in pts], True, 0.8)
    paint(c, shaded(col, Y(930), Y(290)), OUTLINE, 6)
    for k in range(5):
        from style import heart_path as hp
        hx, hy = pts[k][0] * 0.6 + 420 * 0.4, pts[k][1] * 0.6 + 450 * 0.4
        hp(c, X(hx), Y(hy), 11)
        paint(c, WHITE, None, alpha=0.8)
    _cut_face(cv, at)
    if kind == 6:
        rrect(c, X(300), Y(470), 240, 26, 12)
        paint(c, lighter(YELLOW, 0.2), OUTLINE, 4)


def _reg():
    add_image("phase_3_Full.png", *CORD_SIZE, cord)
    add_image("phase_3_Hand.png", 260, 200, delivery_hand)
    add_image("phase_3_Plincer_1.png", 112, 100, clamp_tray, n=1)
    add_image("phase_3_Plincer_2.png", 112, 100, clamp_tray, n=2)
    add_image("phase_3_Selected_Fruit_Final_9_0004_Plincer_1.png", 110, 70, clamp_thumb, n=1)
    add_image("phase_3_Selected_Fruit_Final_9_0003_Plincer_2.png", 110, 70, clamp_thumb, n=2)
    add_image("phase_3_pl1_Top.png", *reach.SIZES["phase_3_plucker_Bottom.png"], clamp_piece, n=1, part="top")
    add_image("phase_3_plucker_Bottom.png", *reach.SIZES["phase_3_plucker_Bottom.png"], clamp_piece, n=1,
              part="bottom")
    add_image("phase_3_pl_Top.png", *reach.SIZES["phase_3_plucker2_Bottom.png"], clamp_piece, n=2, part="top")
    add_image("phase_3_plucker2_Bottom.png", *reach.SIZES["phase_3_plucker2_Bottom.png"], clamp_piece, n=2,
              part="bottom")
    add_image("phase_3_Scissor.png", 110, 104, scissor_tray)
    add_image("phase_3_Selected_Fruit_Final_9_0002_Scissor.png", 120, 100, scissor_thumb)
    add_image("phase_3_ct_Top.png", *reach.SIZES["phase_3_ct_Top.png"], scissor_piece, part="top")
    add_image("phase_3_ct_Bottom.png", *reach.SIZES["phase_3_ct_Bottom.png"], scissor_piece, part="bottom")
    add_image("phase_3_phase_3_Bain_Aid.png", 100, 100, bandaid_tray)
    add_image("phase_3_Selected_Fruit_Final_9_0001_Bain_aid.png", 120, 70, bandaid_thumb)
    add_image("phase_3_Band_Aid.png", *reach.SIZES["phase_3_Band_Aid.png"], bandaid_plain)
    add_image("phase_3_panel_Towel.png", 130, 110, towel_tray)
    add_image("phase_3_Selected_Fruit_Final_9_0000_Towel.png", 120, 90, towel_thumb)
    add_image("phase_3_use_Towel.png", 420, 420, towel_cover)
    add_image("Blancat_Use_Part_2.png", 330, 660, blanket, at=(291, 581), kind=2)
    add_image("Blancat_Use_Part_5.png", 360, 660, blanket, at=(439, 576), kind=5)
    add_image("b6.png", 480, 640, blanket, at=(420, 580), kind=6)


_reg()
