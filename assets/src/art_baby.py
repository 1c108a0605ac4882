"""The baby puppet's parts, each centred on its rig position (puppet space, y up)."""
from registry import add_image
from style import (OUTLINE, BABY_SKIN, SKIN_SHADE, BABY_HAIR, WHITE, SKY,
                   paint, ellipse, smooth, line, shine, shaded, darker, lighter, circle)
import faces

DEPENDS_ON = ("style.py", "faces.py")

RIG = [
    ("face", "bface.png", "head", 383, 663, 4),
    ("body", "bbody.png", "body", 382, 391, 3),
    ("left_hand_2", "blhand_2.png", "body", 278, 448, 2),
    ("left_hand_1", "blhand_1.png", "body", 274, 449, 3),
    ("right_hand_2", "brhand_2.png", "body", 507, 449, 3),
    ("right_hand_1", "brhand_1.png", "body", 505, 448, 2),
    ("diaper", "bdyper.png", "body", 382, 304, 3),
    ("left_leg", "bleg_L.png", "body", 264, 289, 3),
    ("right_leg", "bleg_R.png", "body", 505, 289, 3),
    ("left_ear", "bear_L.png", "head", 180, 647, 3),
    ("right_ear", "bear_R.png", "head", 597, 647, 3),
    ("left_eye_white", "bwhite_part_L.png", "face", 285, 677, 0),
    ("right_eye_white", "bwhite_part_R.png", "face", 481, 677, 0),
    ("left_eyeball", "beyeball_L.png", "face", 285, 673, 0),
    ("right_eyeball", "beyeball_R.png", "face", 481, 673, 0),
    ("nose", "bnose.png", "face", 385, 618, 0),
    ("mouth", "blips_17.png", "face", 385, 547, 0),
    ("left_eyelid", "beye_ani_L_1.png", "face", 290, 674, 1),
    ("right_eyelid", "beye_ani_R_1.png", "face", 481, 674, 1),
    ("left_brow", "beyebrow_L_5.png", "face", 274, 770, 0),
    ("right_brow", "beyebrow_R_5.png", "face", 487, 770, 0),
    ("hair", "bhair.png", "face", 383, 865, 0),
    ("extra", "EXTRA.png", "body", 387, 376, 10),
]
POS = {img: (x, y) for _, img, _, x, y, _ in RIG}

FACE_W, FACE_H = 420, 416
EYE_RX, EYE_RY = 46, 40
IRIS = (0.35, 0.55, 0.85)
SKIN = BABY_SKIN
LW = 5


def mapper(cv, img):
    ox, oy = POS[img]
    return (lambda px: cv.w / 2 + (px - ox)), (lambda py: cv.h / 2 - (py - oy))


def face(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    hw, hh = FACE_W / 2 - 4, FACE_H / 2 - 4
    # round head, chubby cheeks at the bottom
    pts = [(cx, cy - hh), (cx + hw * 0.75, cy - hh * 0.8), (cx + hw, cy - hh * 0.1),
           (cx + hw * 0.95, cy + hh * 0.45), (cx + hw * 0.6, cy + hh * 0.88), (cx, cy + hh),
           (cx - hw * 0.6, cy + hh * 0.88), (cx - hw * 0.95, cy + hh * 0.45), (cx - hw, cy - hh * 0.1),
           (cx - hw * 0.75, cy - hh * 0.8)]
    smooth(c, pts, True)
    paint(c, shaded(SKIN, cy - hh, cy + hh), OUTLINE, LW)
    X, Y = mapper(cv, "bface.png")
    faces.blush(c, X(255), Y(590), 42, 24, 0.5)
    faces.blush(c, X(515), Y(590), 42, 24, 0.5)


def ear(cv, side):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    ellipse(c, cx, cy, cv.w / 2 - 4, cv.h / 2 - 4)
    paint(c, SKIN, OUTLINE, LW)
    ellipse(c, cx + side * 4, cy, cv.w / 2 - 16, cv.h / 2 - 18)
    paint(c, SKIN_SHADE, None)


def eye_white(cv):
    faces.eye_white(cv.ctx, cv.w / 2, cv.h / 2, EYE_RX, EYE_RY, 4.5)


def eyeball(cv):
    faces.eyeball(cv.ctx, cv.w / 2, cv.h / 2, 27, IRIS, 4.5)


def eyelid(cv, frame, side):
    faces.puppet_eyelid(cv, POS, "b", "bface.png", FACE_H, SKIN, EYE_RX, EYE_RY, frame, 4.5, side)


def brow(cv, side):
    faces.brow(cv.ctx, cv.w / 2, cv.h / 2, cv.w - 14, 10, BABY_HAIR, 3, side)


def nose(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    ellipse(c, cx, cy, 17, 12)
    paint(c, shaded(SKIN_SHADE, cy - 12, cy + 12), OUTLINE, 4)
    shine(c, cx - 5, cy - 4, 5, 3, 0, 0.6)


def mouth(cv, frame):
    faces.mouth(cv.ctx, cv.w / 2, cv.h / 2, cv.w - 12, cv.h - 12, frame, 5)


def hair(cv):
    """A soft curl on top of the head."""
    c = cv.ctx
    X, Y = mapper(cv, "bhair.png")
    pts = [(X(310), Y(845)), (X(340), Y(880)), (X(375), Y(905)), (X(420), Y(900)), (X(440), Y(875)),
           (X(430), Y(850)), (X(405), Y(855)), (X(395), Y(875)), (X(380), Y(868)), (X(365), Y(845))]
    smooth(c, pts, True, 0.8)
    paint(c, shaded(BABY_HAIR, Y(910), Y(840)), OUTLINE, 4.5)
    line(c, [(X(350), Y(862)), (X(372), Y(885))], darker(BABY_HAIR, 0.2), 3)


def body(cv):
    c = cv.ctx
    X, Y = mapper(cv, "bbody.png")
    pts = [(X(382), Y(515)), (X(470), Y(500)), (X(515), Y(440)), (X(520), Y(340)), (X(490), Y(285)),
           (X(382), Y(272)), (X(274), Y(285)), (X(244), Y(340)), (X(249), Y(440)), (X(294), Y(500))]
    smooth(c, pts, True)
    paint(c, shaded(SKIN, Y(515), Y(272)), OUTLINE, LW)
    shine(c, X(330), Y(440), 34, 16, -0.4, 0.3)


def extra(cv):
    """The belly button."""
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    line(c, [(cx - 6, cy - 3), (cx, cy + 4), (cx + 6, cy - 3)], OUTLINE, 3.5, curve=True)


def arm_back(cv, side):
    """Upper arm, behind the body: from the shoulder down and out to the elbow."""
    c = cv.ctx
    img = "blhand_2.png" if side < 0 else "brhand_1.png"
    X, Y = mapper(cv, img)
    bx = 278 if side < 0 else 505
    pts = [(X(bx - side * 25), Y(490)), (X(bx + side * 20), Y(470)), (X(bx + side * 55), Y(410)),
           (X(bx + side * 35), Y(388)), (X(bx - side * 5), Y(420)), (X(bx - side * 40), Y(455))]
    smooth(c, pts, True)
    paint(c, shaded(SKIN, Y(490), Y(388)), OUTLINE, LW)


def arm_front(cv, side):
    """Forearm raised beside the chin with a chubby fist, in front of the body."""
    c = cv.ctx
    img = "blhand_1.png" if side < 0 else "brhand_2.png"
    X, Y = mapper(cv, img)
    bx = 274 if side < 0 else 507
    pts = [(X(bx + side * 30), Y(392)), (X(bx + side * 62), Y(410)), (X(bx + side * 78), Y(470)),
           (X(bx + side * 56), Y(482)), (X(bx + side * 40), Y(440)), (X(bx + side * 18), Y(412))]
    smooth(c, pts, True)
    paint(c, shaded(SKIN, Y(482), Y(392)), OUTLINE, LW)
    circle(c, X(bx + side * 66), Y(496), 27)
    paint(c, shaded(SKIN, Y(523), Y(469)), OUTLINE, LW)
    line(c, [(X(bx + side * 50), Y(505)), (X(bx + side * 68), Y(500))], OUTLINE, 3)
    line(c, [(X(bx + side * 48), Y(490)), (X(bx + side * 64), Y(487))], OUTLINE, 3)


def diaper(cv):
    c = cv.ctx
    X, Y = mapper(cv, "bdyper.png")
    pts = [(X(262), Y(362)), (X(502), Y(362)), (X(498), Y(320)), (X(455), Y(270)), (X(400), Y(244)),
           (X(364), Y(244)), (X(309), Y(270)), (X(266), Y(320))]
    smooth(c, pts, True, 0.6)
    paint(c, shaded(WHITE, Y(362), Y(244)), OUTLINE, LW)
    for s in (-1, 1):
        from style import rrect
        rrect(c, X(382 + s * 100) - 16, Y(356), 32, 22, 8)
        paint(c, SKY, OUTLINE, 3.5)
    for k in range(3):
        circle(c, X(345 + k * 37), Y(310 - (k % 2) * 18), 6)
        paint(c, lighter(SKY, 0.2), None)


def leg(cv, side):
    c = cv.ctx
    img = "bleg_L.png" if side < 0 else "bleg_R.png"
    X, Y = mapper(cv, img)
    bx = 264 if side < 0 else 505
    # chubby thigh bending out of the diaper, foot at the bottom
    pts = [(X(bx + side * 30), Y(330)), (X(bx - side * 30), Y(320)), (X(bx - side * 45), Y(265)),
           (X(bx - side * 25), Y(228)), (X(bx + side * 15), Y(240)), (X(bx + side * 40), Y(290))]
    smooth(c, pts, True)
    paint(c, shaded(SKIN, Y(330), Y(228)), OUTLINE, LW)
    ellipse(c, X(bx - side * 20), Y(228), 38, 22, side * 0.3)
    paint(c, shaded(SKIN, Y(250), Y(206)), OUTLINE, LW)
    # toes: three soft creases at the foot's tip
    for k in range(3):
        tx, ty = X(bx - side * (40 + k * 7)), Y(236 - k * 7)
        line(c, [(tx, ty), (tx - side * 5, ty + 3)], darker(SKIN_SHADE, 0.1), 2.5)


def _reg():
    add_image("bface.png", FACE_W, FACE_H, face)
    add_image("bear_L.png", 62, 84, ear, side=-1)
    add_image("bear_R.png", 62, 84, ear, side=1)
    add_image("bwhite_part_L.png", 2 * EYE_RX + 8, 2 * EYE_RY + 8, eye_white)
    add_image("bwhite_part_R.png", 2 * EYE_RX + 8, 2 * EYE_RY + 8, eye_white)
    add_image("beyeball_L.png", 60, 60, eyeball)
    add_image("beyeball_R.png", 60, 60, eyeball)
    for n in range(1, 16):
        add_image("beye_ani_L_%d.png" % n, 140, 108, eyelid, frame=n, side=-1)
        add_image("beye_ani_R_%d.png" % n, 140, 108, eyelid, frame=n, side=1)
    add_image("beyebrow_L_5.png", 64, 24, brow, side=-1)
    add_image("beyebrow_R_5.png", 64, 24, brow, side=1)
    add_image("bnose.png", 44, 34, nose)
    for n in range(1, 18):
        add_image("blips_%d.png" % n, 124, 84, mouth, frame=n)
    add_image("bhair.png", 160, 90, hair)
    add_image("bbody.png", 290, 260, body)
    add_image("EXTRA.png", 30, 24, extra)
    add_image("blhand_2.png", 130, 130, arm_back, side=-1)
    add_image("brhand_1.png", 130, 130, arm_back, side=1)
    add_image("blhand_1.png", 200, 170, arm_front, side=-1)
    add_image("brhand_2.png", 200, 170, arm_front, side=1)
    add_image("bdyper.png", 260, 136, diaper)
    add_image("bleg_L.png", 140, 170, leg, side=-1)
    add_image("bleg_R.png", 140, 170, leg, side=1)


_reg()
