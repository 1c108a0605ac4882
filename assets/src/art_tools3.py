"""Phase 3 (delivery): cord, cord clamps, scissors, band-aids, towel, blanket layers and
the helping hand.

The cord is drawn through the points where the clamps and the scissors are put (their
targets), so the placed pieces sit on it.
"""
import math

import cairo

from registry import add_image
from style import (OUTLINE, WHITE, CREAM, PINK, PINK_DARK, ROSE, RED, YELLOW, GOLD, MINT, MINT_DARK,
                   GREEN, SKY, BLUE, BLUE_DARK, LAVENDER, PURPLE, ORANGE, PEACH, STEEL, GREY, GREY_DARK,
                   paint, rrect, ellipse, circle, smooth, poly, line, shine, shaded, heart_path, card,
                   star_path, darker, lighter, vgrad, mix)
import reach
import trays

DEPENDS_ON = ("style.py", "reach.py", "trays.py")

BABY_AT = (40, 40)            # where phase 3 puts the baby puppet
CORD_AT = (360, 239)          # the cord sprite, in the baby's body layer
CORD_SIZE = (250, 330)
CLAMP_COLORS = {1: BLUE, 2: PURPLE}


def cord_points():
    """The cord's path in body-layer coordinates: navel, clamp 1, cut, clamp 2, then down to
    the tray. It runs up and down through both clamp points, so the clamps, lying flat, sit
    across it."""
    bx, by = BABY_AT
    pts_world = [(428, 416), (392, 434), (346, 430), (325, 405), (328, 360), (355, 318), (410, 298),
                 (474, 300), (495, 265), (490, 212), (455, 160), (400, 122)]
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
    trays.tile(cv, "phase_3_Plincer_%d.png" % n, lighter(CLAMP_COLORS[n], 0.55), 24, 112, 100,
               lambda c, w, h: clamp(c, w / 2, h / 2 - 6, CLAMP_COLORS[n], "both", 0.8))


def clamp_thumb(cv, n):
    c = cv.ctx
    clamp(c, cv.w / 2, cv.h / 2, CLAMP_COLORS[n], "both", 0.9)


def clamp_piece(cv, n, part):
    """Both pieces share one frame as tight as the whole clamp, so a dragged clamp meets the
    cord only where it is drawn."""
    c = cv.ctx
    clamp(c, cv.w / 2, cv.h / 2 + 1, CLAMP_COLORS[n], part, 1.0)


# The scissors' two pieces meet at the pivot, the image centre. Each is one blade and the
# finger loop across from it: the upper blade with the big loop, the lower, blunt-tipped
# blade with the small one, so the two pictures differ in size.
SCISSOR_PIECE = {"top": dict(blade=74, loop=(27, 19)), "bottom": dict(blade=60, loop=(19, 14))}
SCISSOR_OPEN, SCISSOR_SHUT = 0.34, 0.05  # half the angle between the blades, radians


def scissor_piece_path(c, piece, ang):
    """One piece around the pivot (0, 0), y down: the blade to the left, tilted by ang."""
    p = SCISSOR_PIECE[piece]
    sign = -1 if piece == "top" else 1  # the top blade rises to the upper left
    c.save()
    c.rotate(-sign * ang)
    L = p["blade"]
    tip = [(-L, -2), (-L + 6, 7)] if piece == "top" else [(-L + 4, -6), (-L, 0), (-L + 4, 6)]
    smooth(c, [(-8, -9)] + tip + [(-8, 9), (6, 0)], True, 0.5)
    paint(c, shaded(STEEL, -9, 9), OUTLINE, 4.5)
    line(c, [(-L + 10, 0), (-12, 0)], lighter(STEEL, 0.5), 3)
    # the loop's arm crosses the pivot to the other side
    ly = -sign * 30
    line(c, [(4, 0), (28, ly * 0.6)], OUTLINE, 14)
    line(c, [(4, 0), (28, ly * 0.6)], ORANGE, 8)
    rx, ry = p["loop"]
    ellipse(c, 30 + rx * 0.7, ly, rx, ry, -sign * 0.5)
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(16)
    c.stroke_preserve()
    c.set_source_rgb(*ORANGE)
    c.set_line_width(9)
    c.stroke()
    c.restore()


def scissors(c, cx, cy, s=1.0, part="both", ang=SCISSOR_OPEN):
    c.save()
    c.translate(cx, cy)
    c.scale(s, s)
    for piece in ("bottom", "top"):
        if part in ("both", piece):
            scissor_piece_path(c, piece, ang)
    circle(c, 0, 0, 6)
    paint(c, GREY_DARK, OUTLINE, 3)
    c.restore()


def scissor_tray(cv):
    # shut on the tray, small enough that blade and loops stay on the card
    trays.tile(cv, "phase_3_Scissor.png", lighter(ORANGE, 0.55), 24, 110, 104,
               lambda c, w, h: scissors(c, w / 2 - 4, h / 2 - 6, 0.56, ang=SCISSOR_SHUT))


def scissor_thumb(cv):
    scissors(cv.ctx, cv.w / 2, cv.h / 2, 0.7, ang=SCISSOR_SHUT)


def scissor_piece(cv, part):
    # Open, ready to cut; the pair drawn a little off the pivot so that it fills its box
    # evenly (the blade tip reaches further left than the loops reach right).
    scissors(cv.ctx, cv.w / 2 + 4, cv.h / 2 - 3.5, SCISSOR_SCALE, part)


SCISSOR_SCALE = 0.95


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
    trays.tile(cv, "phase_3_phase_3_Bain_Aid.png", lighter(PINK, 0.5), 24, 100, 100,
               lambda c, w, h: band_aid(c, w / 2, h / 2 - 6, w * 0.78, h * 0.3, -0.5))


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
    trays.tile(cv, "phase_3_panel_Towel.png", lighter(YELLOW, 0.5), 24, 130, 110,
               lambda c, w, h: folded_towel(c, w / 2, h / 2 - 6, w * 0.7, h * 0.55))


def towel_thumb(cv):
    folded_towel(cv.ctx, cv.w / 2, cv.h / 2, cv.w * 0.85, cv.h * 0.7)


def hooded_back(c, X, Y, col, hood, body):
    """Cloth behind the baby, seen around it: a hood `hood` points round the head (its
    ring 30 points in) and a rounded body `body` (left, top, width, height) behind the
    shoulders and sides, outlined as one piece. X and Y map world points to the picture."""
    face_x, face_y = 423, 712
    c.new_path()
    ellipse(c, X(face_x), Y(face_y), hood, hood + 4)
    left, top, w, h = body
    rrect(c, X(left), Y(top), w, h, 64)
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(12)
    c.stroke_preserve()
    c.set_source(shaded(col, Y(face_y + hood + 4), Y(top - h)))
    c.fill()
    ellipse(c, X(face_x), Y(face_y), hood - 30, hood - 26)
    c.set_source_rgb(*lighter(col, 0.4))
    c.set_line_width(10)
    c.stroke()


# The towel is laid behind the baby (it is added under the baby puppet): a hooded baby towel
# with little ears, seen around the head, the shoulders and the body.
TOWEL_AT = (428, 530)
TOWEL_SIZE = (600, 1000)


def towel_cover(cv):
    c = cv.ctx
    X = lambda px: cv.w / 2 + (px - TOWEL_AT[0])
    Y = lambda py: cv.h / 2 - (py - TOWEL_AT[1])
    col = lighter(SKY, 0.1)
    # the ears on the hood
    for ex in (268, 578):
        circle(c, X(ex), Y(975), 34)
        paint(c, col, OUTLINE, 5)
        circle(c, X(ex), Y(975), 18)
        paint(c, lighter(PINK, 0.2), None)
    hooded_back(c, X, Y, col, 278, (132, 620, 590, 360))
    for y in (320, 300):
        line(c, [(X(150), Y(y)), (X(706), Y(y))], WHITE, 5)
    for x, y in ((170, 540), (690, 520), (160, 380), (700, 400), (250, 900), (600, 900)):
        star_path(c, X(x), Y(y), 13, 6)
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
    """Clears the face out of a blanket layer and outlines the cloth's edge around it."""
    c = cv.ctx
    x, y = at
    fx, fy = cv.w / 2 + (FACE_WORLD[0] - x), cv.h / 2 - (FACE_WORLD[1] - y)
    c.save()
    c.set_operator(cairo.OPERATOR_CLEAR)
    ellipse(c, fx, fy, FACE_R, FACE_R * 1.02)
    c.fill()
    c.set_operator(cairo.OPERATOR_ATOP)  # only on the cloth
    ellipse(c, fx, fy, FACE_R, FACE_R * 1.02)
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(12)
    c.stroke()
    c.restore()


# The wrap in three layers, in world points: the back of the blanket behind the baby (a
# hood around the head, the sides beside the body), the left flap folded across the body,
# and the right flap that closes the wrap under the chin with a ribbon.
BLANKET = {
    5: dict(at=(439, 576), size=(600, 850)),
    2: dict(at=(291, 581), size=(460, 730),
            pts=[(150, 300), (175, 262), (330, 252), (512, 286), (500, 350), (455, 440), (405, 512), (400, 560),
                 (408, 930), (330, 948), (240, 918), (170, 845), (143, 700), (138, 500)]),
    6: dict(at=(420, 580), size=(580, 830),
            pts=[(205, 380), (190, 300), (260, 262), (430, 250), (600, 265), (662, 335), (694, 500), (706, 700),
                 (668, 862), (592, 945), (470, 982), (418, 975), (430, 700), (400, 505), (340, 470), (262, 420)]),
}


def blanket(cv, kind):
    c = cv.ctx
    at = BLANKET[kind]["at"]
    X = lambda px: cv.w / 2 + (px - at[0])
    Y = lambda py: cv.h / 2 - (py - at[1])
    col = PINK if kind == 5 else lighter(PINK, 0.12)
    if kind == 5:
        hooded_back(c, X, Y, col, 272, (140, 640, 572, 390))
        return
    pts = BLANKET[kind]["pts"]
    smooth(c, [(X(a), Y(b)) for a, b in pts], True, 0.6)
    paint(c, shaded(col, Y(980), Y(250)), OUTLINE, 6)
    # little hearts scattered on the cloth
    for hx, hy in ((230, 360), (300, 610), (200, 720), (420, 330), (560, 360), (640, 640), (600, 820)):
        if pts and min(p[0] for p in pts) < hx < max(p[0] for p in pts):
            heart_path(c, X(hx), Y(hy), 11)
            paint(c, WHITE, None, alpha=0.8)
    _cut_face(cv, at)
    if kind == 2:  # the fold's edge, a lighter hem along the diagonal
        line(c, [(X(505), Y(300)), (X(455), Y(430)), (X(408), Y(505))], lighter(PINK, 0.5), 6, curve=True)
    if kind == 6:  # the ribbon that ties the wrap
        rrect(c, X(300), Y(408), 250, 26, 12)
        paint(c, lighter(YELLOW, 0.2), OUTLINE, 4)
        heart_path(c, X(425), Y(395), 22)
        paint(c, ROSE, OUTLINE, 4)


def _reg():
    add_image("phase_3_Full.png", *CORD_SIZE, cord)
    add_image("phase_3_Hand.png", 260, 200, delivery_hand)
    add_image("phase_3_Plincer_1.png", *trays.size("phase_3_Plincer_1.png"), clamp_tray, n=1)
    add_image("phase_3_Plincer_2.png", *trays.size("phase_3_Plincer_2.png"), clamp_tray, n=2)
    add_image("phase_3_Selected_Fruit_Final_9_0004_Plincer_1.png", 110, 70, clamp_thumb, n=1)
    add_image("phase_3_Selected_Fruit_Final_9_0003_Plincer_2.png", 110, 70, clamp_thumb, n=2)
    add_image("phase_3_pl1_Top.png", *reach.SIZES["phase_3_plucker_Bottom.png"], clamp_piece, n=1, part="top")
    add_image("phase_3_plucker_Bottom.png", *reach.SIZES["phase_3_plucker_Bottom.png"], clamp_piece, n=1,
              part="bottom")
    add_image("phase_3_pl_Top.png", *reach.SIZES["phase_3_plucker2_Bottom.png"], clamp_piece, n=2, part="top")
    add_image("phase_3_plucker2_Bottom.png", *reach.SIZES["phase_3_plucker2_Bottom.png"], clamp_piece, n=2,
              part="bottom")
    add_image("phase_3_Scissor.png", *trays.size("phase_3_Scissor.png"), scissor_tray)
    add_image("phase_3_Selected_Fruit_Final_9_0002_Scissor.png", 120, 100, scissor_thumb)
    add_image("phase_3_ct_Top.png", *reach.SIZES["phase_3_ct_Top.png"], scissor_piece, part="top")
    add_image("phase_3_ct_Bottom.png", *reach.SIZES["phase_3_ct_Bottom.png"], scissor_piece, part="bottom")
    add_image("phase_3_phase_3_Bain_Aid.png", *trays.size("phase_3_phase_3_Bain_Aid.png"), bandaid_tray)
    add_image("phase_3_Selected_Fruit_Final_9_0001_Bain_aid.png", 120, 70, bandaid_thumb)
    add_image("phase_3_Band_Aid.png", *reach.SIZES["phase_3_Band_Aid.png"], bandaid_plain)
    add_image("phase_3_panel_Towel.png", *trays.size("phase_3_panel_Towel.png"), towel_tray)
    add_image("phase_3_Selected_Fruit_Final_9_0000_Towel.png", 120, 90, towel_thumb)
    add_image("phase_3_use_Towel.png", *TOWEL_SIZE, towel_cover)
    add_image("Blancat_Use_Part_2.png", *BLANKET[2]["size"], blanket, kind=2)
    add_image("Blancat_Use_Part_5.png", *BLANKET[5]["size"], blanket, kind=5)
    add_image("b6.png", *BLANKET[6]["size"], blanket, kind=6)


_reg()
