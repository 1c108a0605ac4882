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

# The face picture; the plate in it is narrower and sits lower than the picture's centre,
# so the eyes (at rig height 793) sit above the middle of the face, as a friendly face's do.
FACE_W, FACE_H = 300, 372
PLATE_W, PLATE_TOP, PLATE_CHIN = 278, 930, 598  # puppet points
EYE_RX, EYE_RY = 37, 32
IRIS_R = 21
IRIS = (0.45, 0.3, 0.2)
# How far the lid has come down per frame: 5, the face at rest between expressions, is a
# calm half-open lid; 1, the bright wide-open look of the eye expressions.
LID = {1: 0.0, 2: 0.07, 3: 0.13, 4: 0.19, 5: 0.27, 6: 0.42, 7: 0.58, 8: 0.73, 9: 0.87, 10: 1.0}
GOWN = (0.98, 0.72, 0.8)
LW = 5


def off(img, px, py, cv, of):
    """Image coordinates of puppet point (px, py) inside image `of` drawn on canvas cv."""
    ox, oy = POS[of]
    return cv.w / 2 + (px - ox), cv.h / 2 - (py - oy)


def face(cv):
    c = cv.ctx
    cx = cv.w / 2
    top = off("mface.png", 363, PLATE_TOP, cv, "mface.png")[1]
    chin = off("mface.png", 363, PLATE_CHIN, cv, "mface.png")[1]
    cy, hh, hw = (top + chin) / 2, (chin - top) / 2, PLATE_W / 2
    # an egg: full, round cheeks at eye height, a soft narrower chin
    pts = [(cx, cy - hh), (cx + hw * 0.8, cy - hh * 0.8), (cx + hw, cy - hh * 0.2),
           (cx + hw * 0.95, cy + hh * 0.3), (cx + hw * 0.62, cy + hh * 0.8), (cx, cy + hh),
           (cx - hw * 0.62, cy + hh * 0.8), (cx - hw * 0.95, cy + hh * 0.3), (cx - hw, cy - hh * 0.2),
           (cx - hw * 0.8, cy - hh * 0.8)]
    smooth(c, pts, True)
    paint(c, shaded(SKIN, cy - hh, cy + hh), OUTLINE, LW)
    # soft shade along the jaw so the face has a form, not a flat plate
    c.save()
    smooth(c, pts, True)
    c.clip()
    ellipse(c, cx, cy - hh * 0.12, hw * 0.98, hh * 1.05)
    c.rectangle(cx + hw * 2, cy - hh * 2, -hw * 4, hh * 4)
    c.set_fill_rule(1)  # even-odd: everything outside the inner oval
    c.set_source_rgba(*SKIN_SHADE, 0.55)
    c.fill()
    c.restore()
    bx, by = off("mface.png", 300, 748, cv, "mface.png")
    faces.blush(c, bx - 10, by, 30, 17)
    bx, by = off("mface.png", 439, 748, cv, "mface.png")
    faces.blush(c, bx + 10, by, 30, 17)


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
    faces.eyeball(cv.ctx, cv.w / 2, cv.h / 2, IRIS_R, IRIS, 4, glossy=True)


def eyelid(cv, frame, side):
    faces.puppet_eyelid(cv, POS, "m", "mface.png", FACE_H, SKIN, EYE_RX, EYE_RY, frame, 4, side, LID)


def brow(cv, side):
    faces.brow(cv.ctx, cv.w / 2, cv.h / 2, cv.w - 16, 13, HAIR, 3, side)


def nose(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    line(c, [(cx - 6, cy - 8), (cx - 9, cy + 4), (cx, cy + 8), (cx + 9, cy + 4)], OUTLINE, 4, curve=True)


def mouth(cv, frame):
    # 14 a quiet smile, 15 on an open, bright one: the faces differ at a glance
    faces.mouth(cv.ctx, cv.w / 2, cv.h / 2 + 2, cv.w - 10, cv.h - 10, frame, 4.5, open_smile=True)


def hair(cv):
    """Crown, fringe and two long locks falling from the crown past the cheeks to the
    shoulders, all one shape with strands; the middle stays clear for eyes and brows."""
    c = cv.ctx
    X = lambda px: cv.w / 2 + (px - 359)
    Y = lambda py: cv.h / 2 - (py - 777)
    col = shaded(HAIR, Y(1000), Y(560))
    # the outer edge runs from one lock's tip over the crown to the other's; the inner edge
    # comes back along the cheek, under the fringe's scallops and down the other cheek
    pts = [(X(205), Y(575)), (X(178), Y(660)), (X(172), Y(780)), (X(190), Y(880)), (X(235), Y(950)),
           (X(300), Y(990)), (X(370), Y(998)), (X(445), Y(985)), (X(510), Y(948)), (X(550), Y(875)),
           (X(560), Y(770)), (X(552), Y(655)), (X(520), Y(572)),
           (X(508), Y(620)), (X(512), Y(720)), (X(506), Y(830)), (X(484), Y(880)),
           (X(445), Y(893)), (X(410), Y(880)), (X(372), Y(898)), (X(330), Y(882)), (X(290), Y(895)),
           (X(248), Y(870)), (X(222), Y(820)), (X(212), Y(720)), (X(218), Y(625))]
    smooth(c, pts, True, 0.75)
    paint(c, col, OUTLINE, LW)
    # strands: down the crown, and along each lock to its tip
    for a, b, d in (((300, 982), (272, 905), 0), ((420, 982), (442, 900), 0), ((362, 992), (360, 912), 0)):
        line(c, [(X(a[0]), Y(a[1])), (X(b[0]), Y(b[1]))], HAIR_DARK, 3)
    for s in (-1, 1):
        x0 = 359 + s * 168
        line(c, [(X(x0 - s * 4), Y(900)), (X(x0 + s * 6), Y(780)), (X(x0 - s * 2), Y(660)), (X(x0 - s * 14), Y(600))],
             HAIR_DARK, 3, curve=True)
        line(c, [(X(x0 + s * 14), Y(850)), (X(x0 + s * 18), Y(740)), (X(x0 + s * 12), Y(650))], HAIR_DARK, 2.5,
             curve=True)
    shine(c, X(300), Y(960), 32, 9, -0.35, 0.35)
    shine(c, X(186), Y(760), 6, 26, 0.05, 0.25)
    # a hair clip shaped like a heart
    from style import heart_path
    heart_path(c, X(488), Y(930), 17)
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
    # small ears, under the locks: only the earring may show
    add_image("mear_L.png", 40, 58, ear, side=-1)
    add_image("mear_R.png", 40, 58, ear, side=1)
    add_image("mwhite_part_L.png", 2 * EYE_RX + 8, 2 * EYE_RY + 8, eye_white)
    add_image("mwhite_part_R.png", 2 * EYE_RX + 8, 2 * EYE_RY + 8, eye_white)
    add_image("meyeball_L.png", 2 * IRIS_R + 6, 2 * IRIS_R + 6, eyeball)
    add_image("meyeball_R.png", 2 * IRIS_R + 6, 2 * IRIS_R + 6, eyeball)
    for n in range(1, 16):
        add_image("meye_ani_L_%d.png" % n, 132, 104, eyelid, frame=n, side=-1)
        add_image("meye_ani_R_%d.png" % n, 132, 104, eyelid, frame=n, side=1)
    add_image("meyebrow_L_5.png", 84, 32, brow, side=-1)
    add_image("meyebrow_R_5.png", 84, 32, brow, side=1)
    add_image("mnose.png", 36, 30, nose)
    for n in range(1, 18):
        add_image("mlips_%d.png" % n, 124, 84, mouth, frame=n)
    add_image("mhair.png", 380, 460, hair)
    add_image("hair-back-side-part_m1.png", 460, 500, back_hair)
    add_image("Boady.png", 560, 580, body)


_reg()
