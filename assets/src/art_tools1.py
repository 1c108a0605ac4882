"""Phase 1 (check-up): stethoscope, syringe parts, gel bottle, probe, scanner, heart
display, monitor, blood tray and the gel on the belly.

In-use pictures are sized and laid out from the tool rules in reach.py: the working
point of each tool (chest piece, nozzle, probe head, scanner head) is drawn where the
game puts it when the tool sits on its target.
"""
import math

from registry import add_image
from style import (OUTLINE, WHITE, CREAM, PINK, PINK_DARK, ROSE, RED, BLOOD, YELLOW, GOLD, MINT, MINT_DARK,
                   GREEN, SKY, BLUE, BLUE_DARK, LAVENDER, PURPLE, ORANGE, STEEL, GREY, GREY_DARK, NAVY,
                   SCREEN, SCREEN_GREEN, GLASS,
                   paint, rrect, ellipse, circle, smooth, poly, line, shine, shaded, heart_path, card,
                   darker, lighter, vgrad, mix, text, heartbeat_trace)

DEPENDS_ON = ("style.py", "reach.py", "trays.py")

import reach  # noqa: E402
import trays  # noqa: E402

STETH_TUBE = (0.35, 0.55, 0.95)


def chest_piece(c, x, y, r):
    circle(c, x, y, r)
    paint(c, shaded(STEEL, y - r, y + r), OUTLINE, 5)
    circle(c, x, y, r * 0.62)
    paint(c, lighter(STEEL, 0.4), OUTLINE, 3)
    shine(c, x - r * 0.3, y - r * 0.35, r * 0.3, r * 0.14, -0.6, 0.7)


def tube(c, pts, color=STETH_TUBE, w=12):
    line(c, pts, OUTLINE, w + 7, curve=True)
    line(c, pts, color, w, curve=True)


def earpieces(c, x, y, s=1.0):
    for dx in (-34 * s, 34 * s):
        line(c, [(x, y + 40 * s), (x + dx, y - 10 * s), (x + dx * 1.1, y - 40 * s)], OUTLINE, 12 * s, curve=True)
        line(c, [(x, y + 40 * s), (x + dx, y - 10 * s), (x + dx * 1.1, y - 40 * s)], STEEL, 6 * s, curve=True)
        circle(c, x + dx * 1.12, y - 44 * s, 9 * s)
        paint(c, NAVY, OUTLINE, 3)


def steth_tray(cv):

    def icon(c, w, h):
        tube(c, [(40, 40), (34, 80), (60, 96), (100, 86), (110, 60)], STETH_TUBE, 10)
        earpieces(c, 40, 40, 0.55)
        chest_piece(c, 108, 56, 20)
    trays.tile(cv, "phase_1_Stethoscop.png", lighter(SKY, 0.55), 26, 140, 124, icon)


def steth_use(cv):
    """The chest piece sits at the rule's working point; tube and earpieces trail left."""
    c = cv.ctx
    px, py = reach.working_point_px("phase_1_Stethoscope_use.png", cv.w, cv.h)
    tube(c, [(px - 10, py + 10), (px - 90, py + 120), (px - 200, py + 150), (px - 280, py + 100), (px - 300, py + 40)])
    earpieces(c, px - 300, py - 20, 1.2)
    chest_piece(c, px, py, 30)


def syringe_icon(c, x, y, ang, s=1.0):
    c.save()
    c.translate(x, y)
    c.rotate(ang)
    c.scale(s, s)
    rrect(c, -60, -16, 96, 32, 10)
    paint(c, GLASS, OUTLINE, 5)
    rrect(c, -20, -11, 52, 22, 6)
    paint(c, lighter(RED, 0.35), None)
    for k in range(5):
        line(c, [(-40 + k * 14, -16), (-40 + k * 14, -6)], OUTLINE, 3)
    rrect(c, -88, -5, 30, 10, 4)
    paint(c, WHITE, OUTLINE, 4)
    rrect(c, -96, -18, 10, 36, 4)
    paint(c, SKY, OUTLINE, 4)
    poly(c, [(36, -9), (50, -4), (50, 4), (36, 9)])
    paint(c, SKY, OUTLINE, 4)
    line(c, [(50, 0), (92, 0)], OUTLINE, 6)
    line(c, [(50, 0), (92, 0)], STEEL, 3)
    c.restore()


def injection_tray(cv):
    trays.tile(cv, "Injection.png", lighter(PINK, 0.55), 26, 140, 110,
               lambda c, w, h: syringe_icon(c, w / 2, h / 2 - 6, -0.35, 0.62))


def barrel(cv):
    """The syringe's glass barrel, needle end up; its parts are drawn over it."""
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, 5, 4, w - 10, h - 10, 10)
    paint(c, (0.88, 0.96, 1.0), OUTLINE, 4.5)
    # shoulder toward the needle and the finger flange at the bottom
    line(c, [(10, 10), (w - 10, 10)], OUTLINE, 3)
    rrect(c, 0, h - 12, w, 10, 4)
    paint(c, SKY, OUTLINE, 3.5)
    shine(c, 14, h / 2, 3, h * 0.35, 0, 0.7)


def plunger(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, w / 2 - 5, 10, 10, h - 26, 4)
    paint(c, WHITE, OUTLINE, 3.5)
    rrect(c, 2, h - 18, w - 4, 14, 6)
    paint(c, SKY, OUTLINE, 4)


def needle(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    line(c, [(w / 2, 6), (w / 2, h - 22)], OUTLINE, 5)
    line(c, [(w / 2, 6), (w / 2, h - 22)], STEEL, 2.5)
    poly(c, [(2, h - 2), (w - 2, h - 2), (w / 2 + 3, h - 24), (w / 2 - 3, h - 24)])
    paint(c, SKY, OUTLINE, 3)


def scale_marks(cv):
    c = cv.ctx
    for k in range(7):
        y = 6 + k * (cv.h - 12) / 6
        line(c, [(4, y), (cv.w * (0.55 if k % 2 else 0.85), y)], OUTLINE, 2.5)


def stopper(cv):
    c = cv.ctx
    rrect(c, 2, 2, cv.w - 4, cv.h - 4, 5)
    paint(c, (0.3, 0.3, 0.36), OUTLINE, 3)


def fill(cv):
    c = cv.ctx
    rrect(c, 2, 2, cv.w - 4, cv.h - 4, 6)
    paint(c, (0.95, 0.45, 0.5), None, alpha=0.55)


def gel_bottle(c, cx, top, w, h, down=False):
    """Squeeze bottle; nozzle up on the tray, down when squeezing onto the belly."""
    c.save()
    if down:
        c.translate(cx, top + h / 2)
        c.scale(1, -1)
        c.translate(-cx, -(top + h / 2))
    body_top = top + h * 0.28
    rrect(c, cx - w / 2, body_top, w, h * 0.72 - 4, w * 0.3)
    paint(c, shaded(MINT, body_top, top + h), OUTLINE, 5)
    rrect(c, cx - w * 0.34, top + h * 0.12, w * 0.68, h * 0.18, 8)
    paint(c, WHITE, OUTLINE, 5)
    poly(c, [(cx - w * 0.12, top + h * 0.13), (cx - 4, top + 4), (cx + 4, top + 4), (cx + w * 0.12, top + h * 0.13)])
    paint(c, WHITE, OUTLINE, 4.5)
    rrect(c, cx - w * 0.33, body_top + h * 0.2, w * 0.66, h * 0.26, 10)
    paint(c, WHITE, None)
    heart_path(c, cx, body_top + h * 0.33, w * 0.14)
    paint(c, ROSE, None)
    shine(c, cx - w * 0.28, body_top + h * 0.14, w * 0.08, h * 0.1, 0, 0.5)
    c.restore()


def cream_tray(cv):
    trays.tile(cv, "phase_1_Cream_Bottle.png", lighter(MINT, 0.55), 24, 104, 140,
               lambda c, w, h: gel_bottle(c, w / 2, 18, w * 0.5, h - 44))


def cream_use(cv):
    c = cv.ctx
    gel_bottle(c, cv.w / 2, 8, cv.w * 0.7, cv.h - 16, down=True)


def belly_gel(cv, k):
    """Gel squeezed onto the belly: a small dab (1) growing to a wide glossy patch (3)."""
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    rx, ry = [30, 62, 92][k - 1], [18, 34, 50][k - 1]
    pts = []
    for i in range(10):
        a = i * math.pi / 5
        wob = 1 + 0.12 * math.sin(i * 2.3 + k)
        pts.append((cx + rx * wob * math.cos(a), cy + ry * wob * math.sin(a)))
    smooth(c, pts, True)
    paint(c, (0.62, 0.92, 0.88), darker(MINT_DARK, 0.1), 4, alpha=0.85)
    shine(c, cx - rx * 0.35, cy - ry * 0.35, rx * 0.3, ry * 0.2, -0.3, 0.8)
    shine(c, cx + rx * 0.3, cy + ry * 0.1, rx * 0.12, ry * 0.1, 0, 0.6)


def probe(c, cx, cy, s, cable=True):
    """Ultrasound probe, head down."""
    c.save()
    c.translate(cx, cy)
    c.scale(s, s)
    if cable:
        line(c, [(0, -70), (10, -95), (40, -100), (48, -70), (40, 10), (52, 60)], OUTLINE, 10, curve=True)
        line(c, [(0, -70), (10, -95), (40, -100), (48, -70), (40, 10), (52, 60)], GREY_DARK, 5, curve=True)
    rrect(c, -18, -72, 36, 90, 16)
    paint(c, shaded(lighter(BLUE, 0.2), -72, 18), OUTLINE, 5)
    c.move_to(-22, 10)
    c.line_to(22, 10)
    c.line_to(32, 60)
    c.curve_to(20, 74, -20, 74, -32, 60)
    c.close_path()
    paint(c, shaded(WHITE, 10, 72), OUTLINE, 5)
    rrect(c, -26, 58, 52, 12, 6)
    paint(c, NAVY, None)
    c.restore()


def probe_tray(cv):
    trays.tile(cv, "phase_1_Bionuclear.png", lighter(LAVENDER, 0.5), 24, 100, 136,
               lambda c, w, h: probe(c, w / 2 - 6, h / 2 - 8, 0.62))


def probe_use(cv):
    c = cv.ctx
    px, py = reach.working_point_px("phase_1_Bionuclear_use.png", cv.w, cv.h)
    probe(c, px, py - 60, 0.85, cable=False)


def scanner_head(c, x, y, s):
    c.save()
    c.translate(x, y)
    c.scale(s, s)
    rrect(c, -30, -40, 60, 80, 20)
    paint(c, shaded(ORANGE, -40, 40), OUTLINE, 5)
    rrect(c, -20, -28, 40, 26, 8)
    paint(c, SCREEN, OUTLINE, 3)
    line(c, [(-14, -15), (-6, -15), (-2, -24), (3, -8), (7, -15), (14, -15)], SCREEN_GREEN, 3)
    circle(c, 0, 18, 9)
    paint(c, RED, OUTLINE, 3.5)
    c.restore()


def scanner_tray(cv):
    trays.tile(cv, "phase_1_Scanner.png", lighter(ORANGE, 0.55), 24, 96, 104,
               lambda c, w, h: scanner_head(c, w / 2, h / 2 - 4, 0.95))


def scanner_use(cv):
    """Hand-held ECG scanner held at its head; the coiled lead runs down to its box."""
    c = cv.ctx
    px, py = reach.working_point_px("phase_1_Scanner_use.png", cv.w, cv.h)
    pts = [(px, py + 40)]
    for k in range(14):
        pts.append((px + 30 + 14 * math.sin(k * 1.3) + k * 9, py + 60 + k * 24))
    line(c, pts, OUTLINE, 9, curve=True)
    line(c, pts, GREY_DARK, 4, curve=True)
    bx, by = pts[-1]
    rrect(c, bx - 50, by, 100, 70, 14)
    paint(c, shaded(lighter(ORANGE, 0.3), by, by + 70), OUTLINE, 5)
    scanner_head(c, px, py, 1.0)


def heart_display(cv, k):
    """Monitor with a heart that beats through frames 1-7."""
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, 6, 6, w - 12, h - 12, 20)
    paint(c, shaded(lighter(SKY, 0.3), 6, h), OUTLINE, 5)
    rrect(c, 18, 18, w - 36, h - 44, 12)
    paint(c, SCREEN, OUTLINE, 4)
    beat = [0.8, 1.0, 1.15, 0.95, 1.1, 0.9, 1.0][k - 1]
    heart_path(c, w / 2, (h - 26) / 2 + 8, 34 * beat)
    paint(c, shaded(ROSE, 30, h - 40), OUTLINE, 4)
    for i in range(k):
        circle(c, 30 + i * ((w - 60) / 6), h - 16, 4)
        paint(c, SCREEN_GREEN, None)


def ecg_screen(cv, k, frames=4):
    """ECG monitor whose trace grows across the screen frame by frame."""
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, 6, 6, w - 12, h - 12, 20)
    paint(c, shaded(lighter(LAVENDER, 0.3), 6, h), OUTLINE, 5)
    rrect(c, 18, 18, w - 36, h - 48, 12)
    paint(c, SCREEN, OUTLINE, 4)
    x0, x1, yb = 26, w - 26, 18 + (h - 48) * 0.6
    for gx in range(int(x0), int(x1), 20):
        line(c, [(gx, 22), (gx, h - 34)], (0.2, 0.3, 0.38), 1)
    pts = heartbeat_trace(x0, x1, yb, 3, upto=k / frames)
    if len(pts) > 1:
        line(c, pts, SCREEN_GREEN, 3.5)
        circle(c, pts[-1][0], pts[-1][1], 5)
        paint(c, WHITE, None)
    heart_path(c, w - 40, h - 22, 8)
    paint(c, ROSE, None)
    circle(c, 34, h - 22, 6)
    paint(c, GREEN if k % 2 else YELLOW, OUTLINE, 2)


def kidney_tray(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    c.move_to(12, h * 0.35)
    c.curve_to(12, -4, w * 0.45, h * 0.2, w * 0.5, h * 0.3)
    c.curve_to(w * 0.55, h * 0.2, w - 12, -4, w - 12, h * 0.35)
    c.curve_to(w - 12, h * 0.9, w * 0.55, h - 8, w * 0.5, h - 10)
    c.curve_to(w * 0.45, h - 8, 12, h * 0.9, 12, h * 0.35)
    c.close_path()
    paint(c, shaded(lighter(BLUE, 0.3), 0, h), OUTLINE, 5)
    ellipse(c, w / 2, h * 0.5, w * 0.36, h * 0.22)
    paint(c, lighter(BLUE, 0.5), None)


def blood_tube(cv, k):
    """A test tube that fills with the blood sample over three frames."""
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, w / 2 - 18, 8, 36, h - 16, 16)
    paint(c, GLASS, OUTLINE, 4.5)
    lvl = [0.25, 0.55, 0.85][k - 1]
    top = h - 12 - (h - 28) * lvl
    c.save()
    rrect(c, w / 2 - 14, 12, 28, h - 24, 13)
    c.clip()
    c.rectangle(0, top, w, h)
    c.set_source_rgb(*BLOOD)
    c.fill()
    c.restore()
    rrect(c, w / 2 - 22, 4, 44, 16, 6)
    paint(c, RED, OUTLINE, 4)
    # a falling drop above the tube in the first frames
    if k < 3:
        from style import drop_path
        drop_path(c, w / 2 + 34, 40 + 16 * k, 8)
        paint(c, BLOOD, OUTLINE, 3)
    shine(c, w / 2 - 8, h / 2, 3, h * 0.25, 0, 0.6)


def _reg():
    add_image("phase_1_Stethoscop.png", *trays.size("phase_1_Stethoscop.png"), steth_tray)
    add_image("phase_1_Stethoscope_use.png", *reach.SIZES["phase_1_Stethoscope_use.png"], steth_use)
    add_image("Injection.png", *trays.size("Injection.png"), injection_tray)
    add_image("phase_1_Glass.png", *reach.SIZES["phase_1_Glass.png"], barrel)
    add_image("phase_1_Handle.png", 40, 110, plunger)
    add_image("phase_1_Needle.png", 16, 66, needle)
    add_image("phase_1_number.png", 20, 78, scale_marks)
    add_image("phase_1_Top.png", 36, 14, stopper)
    add_image("phase_1_Water.png", 34, 74, fill)
    add_image("phase_1_Cream_Bottle.png", *trays.size("phase_1_Cream_Bottle.png"), cream_tray)
    add_image("phase_1_Cream_Bottle_use.png", *reach.SIZES["phase_1_Cream_Bottle_use.png"], cream_use)
    add_image("phase_1_Selected_Fruit_Final_9_0002_Tube_ani_1.png", 200, 120, belly_gel, k=1)
    add_image("phase_1_Selected_Fruit_Final_9_0001_Tube_ani_2.png", 200, 120, belly_gel, k=2)
    add_image("phase_1_Selected_Fruit_Final_9_0000_Tube_Ani_3.png", 200, 120, belly_gel, k=3)
    add_image("phase_1_Bionuclear.png", *trays.size("phase_1_Bionuclear.png"), probe_tray)
    add_image("phase_1_Bionuclear_use.png", *reach.SIZES["phase_1_Bionuclear_use.png"], probe_use)
    add_image("phase_1_Scanner.png", *trays.size("phase_1_Scanner.png"), scanner_tray)
    add_image("phase_1_Scanner_use.png", *reach.SIZES["phase_1_Scanner_use.png"], scanner_use)
    for k in range(1, 8):
        add_image("h%d.png" % k, 128, 140, heart_display, k=k)
    for k in range(1, 5):
        add_image("phase_1_moni_%d.png" % k, 128, 120, ecg_screen, k=k)
    add_image("phase_1_Blue_Tray-copy.png", 200, 84, kidney_tray)
    for k in range(1, 4):
        add_image("phase_1_bld_anim%d.png" % k, 90, 120, blood_tube, k=k)


_reg()
