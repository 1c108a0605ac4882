"""The mother puppet's parts.

Each sprite is centred on its rig position (puppet space, y up), so a part's drawing is
placed by the offset of its feature from that position. RIG lists the positions; the
preview tool assembles the puppet from it.
"""
import math

from registry import add_image
from style import (OUTLINE, SKIN, SKIN_SHADE, HAIR, HAIR_DARK, LAVENDER, PURPLE, PINK, WHITE,
                   paint, ellipse, smooth, line, shine, shaded, darker, lighter, mix, vgrad)
import faces

DEPENDS_ON = ("style.py", "faces.py")

# name: (image, parent layer, x, y, z)  -- creation order
RIG = [
    ("face", "mface.png", "head", 363, 780, 40),
    ("body", "Boady.png", "body", 375, 400, 100),
    ("left_ear", "mear_L.png", "head", 213, 746, 3),
    ("right_ear", "mear_R.png", "head", 510, 746, 3),
    ("left_eye_white", "mwhite_part_L.png", "face", 300, 793, 0),
    ("right_eye_white", "mwhite_part_R.png", "face", 439, 793, 0),
    ("left_eyeball", "meyeball_L.png", "face", 300, 791, 0),
    ("right_eyeball", "meyeball_R.png", "face", 440, 791, 0),
    ("nose", "mnose.png", "face", 366, 728, 0),
    ("mouth", "mlips_15.png", "face", 366, 679, 0),
    ("left_eyelid", "meye_ani_L_1.png", "face", 310, 799, 0),
    ("right_eyelid", "meye_ani_R_1.png", "face", 432, 799, 0),
    ("left_brow", "meyebrow_L_5.png", "face", 300, 858, 0),
    ("right_brow", "meyebrow_R_5.png", "face", 451, 852, 0),
    ("hair", "mhair.png", "face", 359, 777, 5),
    ("back_hair", "hair-back-side-part_m1.png", "body", 386, 745, -10),
]
POS = {img: (x, y) for _, img, _, x, y, _ in RIG}

FACE_W, FACE_H = 300, 336
EYE_RX, EYE_RY = 31, 25
IRIS = (0.45, 0.3, 0.2)
GOWN = (0.98, 0.72, 0.8)
LW = 5


def off(img, px, py, cv, of):
    """Image coordinates of puppet point (px, py) inside image `of` drawn on canvas cv."""
    ox, oy = POS[of]
    return cv.w / 2 + (px - ox), cv.h / 2 - (py - oy)


def face(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    # a soft oval, fuller at the cheeks, rounded chin
    hw, hh = FACE_W / 2 - 4, FACE_H / 2 - 4
    pts = [(cx, cy - hh), (cx + hw * 0.78, cy - hh * 0.82), (cx + hw, cy - hh * 0.15),
           (cx + hw * 0.93, cy + hh * 0.42), (cx + hw * 0.55, cy + hh * 0.86), (cx, cy + hh),
           (cx - hw * 0.55, cy + hh * 0.86), (cx - hw * 0.93, cy + hh * 0.42), (cx - hw, cy - hh * 0.15),
           (cx - hw * 0.78, cy - hh * 0.82)]
    smooth(c, pts, True)
    paint(c, shaded(SKIN, cy - hh, cy + hh), OUTLINE, LW)
    bx, by = off("mface.png", 300, 745, cv, "mface.png")
    faces.blush(c, bx - 8, by, 30, 17)
    bx, by = off("mface.png", 439, 745, cv, "mface.png")
    faces.blush(c, bx + 8, by, 30, 17)


def ear(cv, side):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    ellipse(c, cx, cy, cv.w / 2 - 4, cv.h / 2 - 4)
    paint(c, SKIN, OUTLINE, LW)
    ellipse(c, cx + side * 3, cy, cv.w / 2 - 14, cv.h / 2 - 16)
    paint(c, SKIN_SHADE, None)
    # a small pearl earring for a friendly touch
    ellipse(c, cx - side * 2, cy + cv.h / 2 - 10, 6, 6)
    paint(c, WHITE, OUTLINE, 2.5)


def eye_white(cv):
    faces.eye_white(cv.ctx, cv.w / 2, cv.h / 2, EYE_RX, EYE_RY, 4)


def eyeball(cv):
    faces.eyeball(cv.ctx, cv.w / 2, cv.h / 2, 16, IRIS, 4)


def eyelid(cv, frame, side):
    faces.puppet_eyelid(cv, POS, "m", "mface.png", FACE_H, SKIN, EYE_RX, EYE_RY, frame, 4, side)


def brow(cv, side):
    faces.brow(cv.ctx, cv.w / 2, cv.h / 2, cv.w - 16, 14, HAIR, 3, side)


def nose(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    line(c, [(cx - 6, cy - 8), (cx - 9, cy + 4), (cx, cy + 8), (cx + 9, cy + 4)], OUTLINE, 4, curve=True)


def mouth(cv, frame):
    faces.mouth(cv.ctx, cv.w / 2, cv.h / 2 + 2, cv.w - 10, cv.h - 10, frame, 4.5)


def hair(cv):
    """Fringe and side locks over the face; the middle stays clear for eyes and brows."""
    c = cv.ctx
    X = lambda px: cv.w / 2 + (px - 359)
    Y = lambda py: cv.h / 2 - (py - 777)
    col = shaded(HAIR, Y(980), Y(640))
    # crown and fringe: a cap over the top of the head ending in soft scallops above the brows
    pts = [(X(195), Y(760)), (X(190), Y(860)), (X(230), Y(945)), (X(300), Y(985)), (X(370), Y(993)),
           (X(445), Y(980)), (X(505), Y(940)), (X(535), Y(860)), (X(532), Y(760)),
           (X(512), Y(790)), (X(497), Y(872)), (X(455), Y(895)), (X(415), Y(880)), (X(375), Y(902)),
           (X(330), Y(885)), (X(285), Y(900)), (X(240), Y(875)), (X(222), Y(800))]
    smooth(c, pts, True, 0.8)
    paint(c, col, OUTLINE, LW)
    # side locks framing the cheeks, outside the eyes
    for s in (-1, 1):
        x0 = 359 + s * 150
        pts = [(X(x0 - s * 20), Y(840)), (X(x0 + s * 22), Y(800)), (X(x0 + s * 24), Y(690)),
               (X(x0 + s * 4), Y(618)), (X(x0 - s * 14), Y(680)), (X(x0 - s * 12), Y(790))]
        smooth(c, pts, True, 0.8)
        paint(c, col, OUTLINE, LW)
    # strands and a shine
    for a, b in (((300, 975), (275, 910)), ((420, 975), (440, 905)), ((360, 985), (360, 915))):
        line(c, [(X(a[0]), Y(a[1])), (X(b[0]), Y(b[1]))], HAIR_DARK, 3)
    shine(c, X(300), Y(955), 30, 9, -0.35, 0.35)
    # a hair clip shaped like a heart
    from style import heart_path
    heart_path(c, X(485), Y(925), 17)
    paint(c, PINK, OUTLINE, 3.5)


def back_hair(cv):
    c = cv.ctx
    X = lambda px: cv.w / 2 + (px - 386)
    Y = lambda py: cv.h / 2 - (py - 745)
    pts = [(X(370), Y(990)), (X(500), Y(950)), (X(560), Y(840)), (X(585), Y(700)), (X(595), Y(575)),
           (X(560), Y(515)), (X(470), Y(540)), (X(370), Y(560)), (X(270), Y(540)), (X(185), Y(515)),
           (X(160), Y(580)), (X(175), Y(720)), (X(200), Y(850)), (X(250), Y(950))]
    smooth(c, pts, True, 0.9)
    paint(c, shaded(HAIR_DARK, Y(990), Y(515)), OUTLINE, LW)


def body(cv):
    """Seated, expecting: gown, round belly, arms resting on the belly."""
    c = cv.ctx
    X = lambda px: cv.w / 2 + (px - 375)
    Y = lambda py: cv.h / 2 - (py - 400)
    skin = shaded(SKIN, Y(700), Y(560))
    # neck
    c.rectangle(X(330), Y(690), 70, 100)
    paint(c, skin, None)
    line(c, [(X(330), Y(690)), (X(330), Y(610))], OUTLINE, LW)
    line(c, [(X(400), Y(690)), (X(400), Y(610))], OUTLINE, LW)
    gown = shaded(GOWN, Y(640), Y(140))
    # lap in the gown, narrower than the tray and the title desk so no edge of it peeks out
    pts = [(X(190), Y(250)), (X(560), Y(250)), (X(590), Y(212)), (X(560), Y(178)), (X(190), Y(178)),
           (X(160), Y(212))]
    smooth(c, pts, True, 0.5)
    paint(c, shaded(darker(GOWN, 0.04), Y(250), Y(178)), OUTLINE, LW)
    # torso: shoulders to hips
    pts = [(X(365), Y(640)), (X(470), Y(632)), (X(525), Y(600)), (X(545), Y(520)), (X(560), Y(330)),
           (X(565), Y(215)), (X(375), Y(200)), (X(185), Y(215)), (X(190), Y(330)), (X(205), Y(520)),
           (X(225), Y(600)), (X(280), Y(632))]
    smooth(c, pts, True, 0.9)
    paint(c, gown, OUTLINE, LW)
    # collar
    line(c, [(X(318), Y(632)), (X(365), Y(585)), (X(412), Y(632))], OUTLINE, LW, curve=True)
    c.move_to(X(322), Y(630))
    c.curve_to(X(340), Y(600), X(390), Y(600), X(408), Y(630))
    paint(c, skin, None)
    # belly: the big round bump
    ellipse(c, X(385), Y(318), 165, 140)
    paint(c, shaded(GOWN, Y(460), Y(180)), OUTLINE, LW)
    shine(c, X(320), Y(400), 50, 20, -0.5, 0.35)
    # little hearts print on the gown
    from style import heart_path
    for hx, hy in ((250, 540), (480, 560), (430, 250), (300, 240), (520, 380), (360, 470)):
        heart_path(c, X(hx), Y(hy), 9)
        paint(c, lighter(PINK, 0.4), None)
    # arms: upper arm down the side, forearm resting on the belly, hands on the bump
    for s in (-1, 1):
        sx = 375 + s * 150
        upper = [(X(375 + s * 140), Y(615)), (X(375 + s * 185), Y(590)), (X(375 + s * 205), Y(470)),
                 (X(375 + s * 190), Y(400)), (X(375 + s * 150), Y(410)), (X(375 + s * 142), Y(520))]
        smooth(c, upper, True, 0.8)
        paint(c, gown, OUTLINE, LW)
        fore = [(X(375 + s * 195), Y(420)), (X(375 + s * 160), Y(352)), (X(375 + s * 80), Y(300)),
                (X(375 + s * 60), Y(330)), (X(375 + s * 130), Y(392)), (X(375 + s * 150), Y(430))]
        smooth(c, fore, True, 0.8)
        paint(c, skin, OUTLINE, LW)
        # short sleeve cuff
        line(c, [(X(375 + s * 150), Y(425)), (X(375 + s * 198), Y(415))], OUTLINE, LW)
        ellipse(c, X(375 + s * 62), Y(318), 30, 24, s * 0.5)
        paint(c, skin, OUTLINE, LW)
        line(c, [(X(375 + s * 50), Y(305)), (X(375 + s * 40), Y(318))], OUTLINE, 3)


def _reg():
    add_image("mface.png", FACE_W, FACE_H, face)
    add_image("mear_L.png", 52, 76, ear, side=-1)
    add_image("mear_R.png", 52, 76, ear, side=1)
    add_image("mwhite_part_L.png", 2 * EYE_RX + 8, 2 * EYE_RY + 8, eye_white)
    add_image("mwhite_part_R.png", 2 * EYE_RX + 8, 2 * EYE_RY + 8, eye_white)
    add_image("meyeball_L.png", 38, 38, eyeball)
    add_image("meyeball_R.png", 38, 38, eyeball)
    for n in range(1, 16):
        add_image("meye_ani_L_%d.png" % n, 116, 84, eyelid, frame=n, side=-1)
        add_image("meye_ani_R_%d.png" % n, 116, 84, eyelid, frame=n, side=1)
    add_image("meyebrow_L_5.png", 76, 30, brow, side=-1)
    add_image("meyebrow_R_5.png", 76, 30, brow, side=1)
    add_image("mnose.png", 36, 30, nose)
    for n in range(1, 18):
        add_image("mlips_%d.png" % n, 112, 76, mouth, frame=n)
    add_image("mhair.png", 380, 460, hair)
    add_image("hair-back-side-part_m1.png", 460, 500, back_hair)
    add_image("Boady.png", 560, 580, body)


_reg()
