"""Phase 2 (monitoring): blood-pressure machine, cuff and bulb, ECG machine, wire and
monitor, thermometer with laser, display and digits, drip needle and bottle, oxygen mask,
and the shared temperature read-out used again in phase 4.
"""
import math

from registry import add_image
from style import (OUTLINE, WHITE, CREAM, PINK, PINK_DARK, ROSE, RED, YELLOW, GOLD, MINT, MINT_DARK,
                   GREEN, SKY, BLUE, BLUE_DARK, LAVENDER, PURPLE, ORANGE, STEEL, GREY, GREY_DARK, NAVY,
                   SCREEN, SCREEN_GREEN, GLASS,
                   paint, rrect, ellipse, circle, smooth, poly, line, shine, shaded, heart_path, card,
                   darker, lighter, vgrad, mix, text, drop_path, heartbeat_trace)
import reach
import trays

DEPENDS_ON = ("style.py", "reach.py", "trays.py")


def gauge(c, cx, cy, r, needle_a=-0.6):
    circle(c, cx, cy, r)
    paint(c, WHITE, OUTLINE, 5)
    for i in range(9):
        a = math.pi * (0.8 + i * 0.175)
        line(c, [(cx + r * 0.72 * math.cos(a), cy + r * 0.72 * math.sin(a)),
                 (cx + r * 0.88 * math.cos(a), cy + r * 0.88 * math.sin(a))], OUTLINE, 3)
    line(c, [(cx, cy), (cx + r * 0.7 * math.cos(needle_a), cy + r * 0.7 * math.sin(needle_a))], RED, 5)
    circle(c, cx, cy, 6)
    paint(c, OUTLINE, None)


def bp_machine(cv):
    trays.tile(cv, "phase_2_Blood_Pressure_Check_Machine.png", lighter(SKY, 0.5), 28, 180, 200, bp_icon)


def bp_icon(c, w, h):
    rrect(c, 30, 34, w - 60, h - 70, 20)
    paint(c, shaded(BLUE, 34, h - 36), OUTLINE, 5)
    gauge(c, w / 2, 34 + (h - 70) * 0.42, 46)
    for k, col in enumerate((GREEN, RED)):
        circle(c, w / 2 - 24 + k * 48, h - 60, 11)
        paint(c, col, OUTLINE, 4)


# Where the bulb hangs on the cuff: the game puts its centre at (270, 90) in the cuff's
# own points (from its bottom-left corner), right of the cuff's picture; the tube crosses
# over at this height above the bulb's centre, where the two pictures overlap.
BULB_AT = (270, 90)
BULB_SIZE = (74, 110)
TUBE_ABOVE_BULB = 48


def cuff(cv):
    """The cuff as wrapped round the upper arm: a band that follows the arm's slant, its
    top and bottom edges curved round the arm, a strap and a heart label, and the rubber
    tube running off to the bulb (a child sprite of its own)."""
    c = cv.ctx
    bx, by = reach.working_point_px("phase_2_Body.png", cv.w, cv.h)
    # The tube leaves the band low on its right and reaches the picture's right edge at the
    # bulb's connector height.
    ty = cv.h - (BULB_AT[1] + TUBE_ABOVE_BULB)
    tube = [(bx + 30, by + 22), (bx + 62, by + 40), (cv.w - 20, ty + 4), (cv.w + 1, ty)]
    line(c, tube, OUTLINE, 12, curve=True)
    line(c, tube, GREY_DARK, 6, curve=True)
    c.save()
    c.translate(bx, by)
    c.rotate(math.radians(-8))  # the upper arm leans a little towards the elbow
    hw, hh, bend = 33, 32, 8  # narrow: the drip bag hangs just right of the arm
    band = BLUE_DARK
    # back rim, seen inside the band's top edge
    ellipse(c, 0, -hh, hw, bend)
    paint(c, darker(band, 0.35), OUTLINE, 4)
    # the band: straight sides, edges bowed round the arm
    c.move_to(-hw, -hh)
    c.curve_to(-hw * 0.55, -hh + bend * 1.3, hw * 0.55, -hh + bend * 1.3, hw, -hh)
    c.line_to(hw, hh)
    c.curve_to(hw * 0.55, hh + bend * 1.3, -hw * 0.55, hh + bend * 1.3, -hw, hh)
    c.close_path()
    paint(c, shaded(band, -hh, hh + bend), OUTLINE, 5)
    # the strap's seam, curving the same way
    for k in (-1, 1):
        y = k * hh * 0.55
        c.move_to(-hw + 4, y)
        c.curve_to(-hw * 0.5, y + bend, hw * 0.5, y + bend, hw - 4, y)
        c.set_source_rgb(*lighter(band, 0.25))
        c.set_line_width(3)
        c.stroke()
    # label, bent round the arm
    rrect(c, -19, -11, 38, 26, 8)
    paint(c, lighter(YELLOW, 0.3), OUTLINE, 3.5)
    heart_path(c, 0, 2, 8)
    paint(c, ROSE, None)
    shine(c, -hw * 0.55, -hh * 0.2, 6, 18, 0.1, 0.35)
    c.restore()


def bulb(cv, squeezed):
    """The squeeze bulb hanging from the cuff's tube (its end comes in from the left)."""
    c = cv.ctx
    w, h = cv.w, cv.h
    ty = h / 2 - TUBE_ABOVE_BULB
    line(c, [(-1, ty), (w / 2 - 10, ty), (w / 2, ty + 8)], OUTLINE, 12, curve=True)
    line(c, [(-1, ty), (w / 2 - 10, ty), (w / 2, ty + 8)], GREY_DARK, 6, curve=True)
    rrect(c, w / 2 - 7, ty + 4, 14, 24, 5)
    paint(c, GREY_DARK, OUTLINE, 4)
    sx = 0.72 if squeezed else 1.0
    ellipse(c, w / 2, h * 0.64, (w / 2 - 8) * sx, (h * 0.32) * (1.06 if squeezed else 1.0))
    paint(c, shaded(BLUE_DARK, h * 0.3, h), OUTLINE, 5)
    shine(c, w / 2 - 10 * sx, h * 0.54, 6 * sx, 12, 0, 0.5)
    if squeezed:
        for s in (-1, 1):
            line(c, [(w / 2 + s * (w / 2 - 2), h * 0.52), (w / 2 + s * (w / 2 - 10), h * 0.6)], OUTLINE, 3)


def arrow(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    poly(c, [(4, h / 2 - 8), (w - 20, h / 2 - 8), (w - 20, 4), (w - 3, h / 2), (w - 20, h - 4), (w - 20, h / 2 + 8),
             (4, h / 2 + 8)])
    paint(c, YELLOW, OUTLINE, 4)


def ecg_machine(cv):
    trays.tile(cv, "phase_2_ECG_Machine.png", lighter(MINT, 0.5), 26, 160, 150, ecg_icon)


def ecg_icon(c, w, h):
    rrect(c, 24, 28, w - 48, h * 0.5, 12)
    paint(c, SCREEN, OUTLINE, 5)
    line(c, [(34, 28 + h * 0.3), (60, 28 + h * 0.3), (70, 28 + h * 0.12), (82, 28 + h * 0.42), (92, 28 + h * 0.3),
             (w - 34, 28 + h * 0.3)], SCREEN_GREEN, 4)
    for k in range(3):
        circle(c, 40 + k * 30, h - 38, 9)
        paint(c, (ORANGE, GREEN, SKY)[k], OUTLINE, 3.5)


def electrode(c, x, y, r):
    circle(c, x, y, r)
    paint(c, WHITE, OUTLINE, 5)
    circle(c, x, y, r * 0.45)
    paint(c, ORANGE, OUTLINE, 3)


def wire(cv):
    c = cv.ctx
    ex, ey = reach.working_point_px("phase_2_Wire.png", cv.w, cv.h)
    pts = [(ex - 10, ey + 10), (ex - 80, ey + 70), (ex - 200, ey + 60), (ex - 300, ey + 110), (ex - 390, ey + 140),
           (8, cv.h - 10)]
    line(c, pts, OUTLINE, 10, curve=True)
    line(c, pts, ORANGE, 5, curve=True)
    electrode(c, ex, ey, 24)


# The monitor stops at (700, 444), beside the drip bag: its screen is drawn low in its
# picture, under the bag's body (bottom at y 415) and right of its outlet (x 640).
MONITOR_SCREEN = (14, 152, 120, 86)  # left, top, width, height in the picture (y down)


def ecg_monitor(cv, k):
    """The ECG screen that slides in: a heartbeat trace that moves on frame by frame, a
    beating heart and the rate. Narrow enough to stay whole on screen at x 700."""
    c = cv.ctx
    x0, y0, w, h = MONITOR_SCREEN
    c.save()
    c.translate(x0, y0)
    rrect(c, 2, 2, w - 4, h - 4, 14)
    paint(c, shaded(lighter(MINT, 0.3), 2, h), OUTLINE, 5)
    rrect(c, 10, 10, w - 20, h - 36, 8)
    paint(c, SCREEN, OUTLINE, 3.5)
    # the beats move on a quarter beat a frame
    line(c, heartbeat_trace(15, w - 15, 10 + (h - 36) * 0.6, 1.6, shift=(k - 1) * 0.25), SCREEN_GREEN, 3.5)
    heart_path(c, 22, h - 13, 7 if k % 2 else 5)
    paint(c, ROSE, None)
    text(c, str(72 + k * 2), w - 30, h - 13, 16, SCREEN_GREEN, None)
    c.restore()


def ir_thermometer(c, cx, cy, s, body=PINK):
    """Forehead thermometer: a rounded gun, the sensor (muzzle) to the upper left."""
    c.save()
    c.translate(cx, cy)
    c.scale(s, s)
    # handle
    smooth(c, [(8, -10), (48, -6), (60, 80), (44, 96), (20, 92), (10, 40)], True)
    paint(c, shaded(darker(body, 0.08), -10, 96), OUTLINE, 6)
    # body
    rrect(c, -84, -72, 170, 82, 38)
    paint(c, shaded(body, -72, 10), OUTLINE, 6)
    # sensor
    rrect(c, -98, -56, 30, 46, 12)
    paint(c, STEEL, OUTLINE, 5)
    circle(c, -92, -33, 8)
    paint(c, RED, OUTLINE, 3)
    # little screen and trigger
    rrect(c, -26, -56, 84, 44, 10)
    paint(c, SCREEN, OUTLINE, 4)
    text(c, "37", 16, -34, 24, SCREEN_GREEN, None)
    rrect(c, 2, 8, 18, 28, 8)
    paint(c, YELLOW, OUTLINE, 4)
    shine(c, -50, -58, 24, 7, 0, 0.5)
    c.restore()


def thermometer(cv, body=PINK):
    c = cv.ctx
    ir_thermometer(c, cv.w / 2 + 6, cv.h / 2 - 14, 1.0, body)


def thermometer_thumb(cv):
    """The progress panel's thermometer, on a card like the other tools' pictures there."""
    c = cv.ctx
    card(c, cv.w / 2 - 66, cv.h / 2 - 62, 132, 126, lighter(PINK, 0.6), 30)
    ir_thermometer(c, cv.w / 2 + 4, cv.h / 2 - 10, 0.62)


def laser(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    g = vgrad(0, h, (1, 0.3, 0.35), (1, 0.3, 0.35), 0.2, 0.2)
    rrect(c, 10, h / 2 - 5, w - 20, 10, 5)
    c.set_source_rgba(1.0, 0.25, 0.3, 0.55)
    c.fill()
    line(c, [(14, h / 2), (w - 14, h / 2)], (1.0, 0.6, 0.6), 3)
    circle(c, 14, h / 2, 9)
    c.set_source_rgba(1.0, 0.2, 0.25, 0.85)
    c.fill()
    circle(c, 14, h / 2, 4)
    c.set_source_rgba(1, 1, 1, 0.9)
    c.fill()


def indicator(cv):
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    r = cv.w / 2 - 6
    circle(c, cx, cy, r)
    c.set_source_rgba(1.0, 0.3, 0.35, 0.9)
    c.set_line_width(5)
    c.stroke()
    circle(c, cx, cy, r * 0.35)
    c.set_source_rgba(1.0, 0.3, 0.35, 0.9)
    c.fill()
    for a in range(4):
        ang = a * math.pi / 2
        line(c, [(cx + r * 0.6 * math.cos(ang), cy + r * 0.6 * math.sin(ang)),
                 (cx + (r + 4) * math.cos(ang), cy + (r + 4) * math.sin(ang))], (1.0, 0.3, 0.35), 4)


def display(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, 6, 6, w - 12, h - 12, 24)
    paint(c, shaded(lighter(PINK, 0.3), 6, h), OUTLINE, 6)
    rrect(c, 22, 18, w - 44, h - 36, 14)
    paint(c, SCREEN, OUTLINE, 4)


def digits(cv, s, final=False):
    c = cv.ctx
    col = (1.0, 0.85, 0.4) if final else SCREEN_GREEN
    text(c, s, cv.w / 2, cv.h / 2, 42, col, None)
    if final:
        heart_path(c, cv.w - 16, 16, 9)
        paint(c, ROSE, None)


def needle_panel(cv):
    trays.tile(cv, "phase_2_Needle_panel.png", lighter(YELLOW, 0.45), 24, 130, 110,
               lambda c, w, h: butterfly(c, w / 2, h / 2 - 4, 1.0))


def butterfly(c, cx, cy, s):
    """Butterfly drip needle: two wings, a short tube and the point."""
    c.save()
    c.translate(cx, cy)
    c.scale(s, s)
    line(c, [(-10, 8), (-30, 26), (-42, 20)], OUTLINE, 8, curve=True)
    line(c, [(-10, 8), (-30, 26), (-42, 20)], lighter(SKY, 0.3), 4, curve=True)
    for sgn in (-1, 1):
        smooth(c, [(-6, 0), (-20, sgn * 26), (4, sgn * 30), (12, sgn * 6)], True)
        paint(c, shaded(GREEN, -30, 30), OUTLINE, 4)
    rrect(c, -8, -7, 30, 14, 6)
    paint(c, lighter(GREEN, 0.2), OUTLINE, 4)
    line(c, [(22, 0), (46, 0)], OUTLINE, 6)
    line(c, [(22, 0), (46, 0)], STEEL, 3)
    c.restore()


# The drip line as the game shows it once the needle is in (centre at (580, 331)): from the
# glucose bottle's outlet at (628, 367) to the butterfly taped in the crook of the mother's
# elbow at about (548, 355); points from the picture's top-left. While the needle is
# carried, the game tests this picture's box, centred on the finger, against (600, 291):
# small, so only a drag up to the arm sets the drip, never a touch on the tray.
NEEDLE_OUTLET = (110, 0)
NEEDLE_SITE = (30, 14)


def needle_use(cv):
    """Short drip line from the bottle's outlet to the butterfly needle taped on the arm."""
    c = cv.ctx
    ox, oy = NEEDLE_OUTLET
    nx, ny = NEEDLE_SITE
    pts = [(ox, oy - 1), (ox + 2, oy + 22), (ox - 20, oy + 40), (nx + 44, ny + 26), (nx + 12, ny + 8)]
    line(c, pts, OUTLINE, 10, curve=True)
    line(c, pts, lighter(SKY, 0.4), 5, curve=True)
    # the needle under a strip of tape
    butterfly(c, nx + 14, ny, 0.8)
    rrect(c, nx - 18, ny - 12, 58, 26, 8)
    c.set_source_rgba(1, 1, 1, 0.85)
    c.fill_preserve()
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(3)
    c.stroke()


# The game draws the carried needle 150 right of and 220 below the finger; the picture
# puts the butterfly back under the finger, its point at the finger and its wings below
# and to the right, where a fingertip does not hide them.
NIDDLE_FROM_FINGER = (150, 220)
NIDDLE_SIZE = (2 * (NIDDLE_FROM_FINGER[0] + 20), 2 * (NIDDLE_FROM_FINGER[1] + 20))


def niddle(cv):
    c = cv.ctx
    fx, fy = cv.w / 2 - NIDDLE_FROM_FINGER[0], cv.h / 2 - NIDDLE_FROM_FINGER[1]
    c.save()
    c.translate(fx + 36, fy + 36)
    c.rotate(-3 * math.pi / 4)
    butterfly(c, 0, 0, 1.2)
    c.restore()


# The bag hangs at (618, 470); its body is drawn right of the hook, clear of the cuff on
# the mother's upper arm (right edge near x 586), with its outlet at x 628.
BAG_LEFT, BAG_RIGHT = 30, 110


def glucose_bottle(cv, level):
    """Drip bottle hanging upside down; level 1.0 full down to nearly empty."""
    c = cv.ctx
    w, h = cv.w, cv.h
    l, r = BAG_LEFT, BAG_RIGHT
    mid = (l + r) / 2
    line(c, [(w / 2, 2), (mid, 22)], OUTLINE, 5)
    rrect(c, l, 20, r - l, h - 70, 24)
    paint(c, GLASS, OUTLINE, 5)
    top = 20 + (h - 70)
    fill_h = (h - 86) * level
    c.save()
    rrect(c, l + 6, 26, r - l - 12, h - 82, 20)
    c.clip()
    c.rectangle(0, top - 6 - fill_h, w, fill_h + 6)
    c.set_source_rgba(0.55, 0.82, 1.0, 0.9)
    c.fill()
    c.restore()
    rrect(c, l + 12, 60, r - l - 24, 44, 8)
    paint(c, WHITE, OUTLINE, 3)
    text(c, "+", mid, 82, 30, RED, None)
    poly(c, [(mid - 18, h - 52), (mid + 18, h - 52), (mid + 8, h - 22), (mid - 8, h - 22)])
    paint(c, STEEL, OUTLINE, 4)
    rrect(c, mid - 5, h - 24, 10, 22, 3)
    paint(c, GREY, OUTLINE, 3)
    for k in range(4):
        line(c, [(r - 16, 40 + k * 22), (r - 6, 40 + k * 22)], OUTLINE, 2)


def mask(c, cx, cy, s):
    c.save()
    c.translate(cx, cy)
    c.scale(s, s)
    # strap
    line(c, [(-62, -6), (-80, -30)], OUTLINE, 9)
    line(c, [(62, -6), (80, -30)], OUTLINE, 9)
    smooth(c, [(0, -52), (46, -30), (58, 14), (30, 50), (0, 56), (-30, 50), (-58, 14), (-46, -30)], True)
    c.set_source_rgba(0.75, 0.93, 1.0, 0.85)
    c.fill_preserve()
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(5)
    c.stroke()
    c.new_path()
    rrect(c, -18, 28, 36, 26, 10)
    paint(c, SKY, OUTLINE, 4)
    shine(c, -22, -18, 12, 20, 0.3, 0.55)
    c.restore()


def mask_panel(cv):
    trays.tile(cv, "phase_2_Mask_panel.png", lighter(SKY, 0.5), 24, 150, 124, mask_icon)


def mask_icon(c, w, h):
    line(c, [(w / 2, h / 2 + 20), (w / 2 + 30, h - 22), (w - 20, h - 24)], OUTLINE, 9, curve=True)
    line(c, [(w / 2, h / 2 + 20), (w / 2 + 30, h - 22), (w - 20, h - 24)], lighter(SKY, 0.2), 4, curve=True)
    mask(c, w / 2, h / 2 - 6, 0.68)


def mask_use(cv):
    """Mask at its working point, the oxygen tube trailing off to a tank on the right."""
    c = cv.ctx
    mx, my = reach.working_point_px("phase_2_Mask_use.png", cv.w, cv.h)
    pts = [(mx, my + 50), (mx + 60, my + 130), (mx + 300, my + 220), (mx + 700, my + 200), (cv.w - 140, my + 160)]
    line(c, pts, OUTLINE, 12, curve=True)
    line(c, pts, lighter(SKY, 0.3), 6, curve=True)
    tx = cv.w - 110
    rrect(c, tx - 50, my - 60, 100, 260, 40)
    paint(c, shaded(GREEN, my - 60, my + 200), OUTLINE, 6)
    rrect(c, tx - 20, my - 90, 40, 36, 8)
    paint(c, STEEL, OUTLINE, 5)
    text(c, "O2", tx, my + 60, 40, WHITE, OUTLINE, 7)
    mask(c, mx, my, 1.0)


T_STEPS = ["--.-", "35.0", "35.4", "35.8", "36.1", "36.4", "36.6", "36.8", "36.9"]


def _reg():
    add_image("phase_2_Blood_Pressure_Check_Machine.png", *trays.size("phase_2_Blood_Pressure_Check_Machine.png"),
              bp_machine)
    add_image("phase_2_Body.png", *reach.SIZES["phase_2_Body.png"], cuff)
    add_image("phase_2_Selected_Fruit_Final_9_0001_Vector-Smart-Object.png", *BULB_SIZE, bulb, squeezed=False)
    add_image("phase_2_Selected_Fruit_Final_9_0000_Vector-Smart-Object-copy.png", *BULB_SIZE, bulb, squeezed=True)
    add_image("phase_2_Arrow.png", 46, 40, arrow)
    add_image("phase_2_ECG_Machine.png", *trays.size("phase_2_ECG_Machine.png"), ecg_machine)
    add_image("phase_2_Wire.png", *reach.SIZES["phase_2_Wire.png"], wire)
    for k in range(1, 5):
        add_image("phase_2_M%d.png" % k, 136, 240, ecg_monitor, k=k)
    add_image("phase_2_Thermometert.png", *reach.SIZES["phase_2_Thermometert.png"], thermometer)
    add_image("phase_2_Thermometer.png", 200, 220, thermometer_thumb)
    add_image("phase_2_Laser.png", 120, 30, laser)
    add_image("phase_2_Indicator.png", 64, 64, indicator)
    add_image("phase_2_Display.png", 220, 100, display)
    for k, s in enumerate(T_STEPS):
        add_image("t%d.png" % k, 150, 60, digits, s=s)
    add_image("tFinal.png", 150, 60, digits, s="37.0", final=True)
    add_image("phase_2_Needle_panel.png", *trays.size("phase_2_Needle_panel.png"), needle_panel)
    add_image("phase_2_Needle_use.png", *reach.SIZES["phase_2_Needle_use.png"], needle_use)
    add_image("niddle.png", *NIDDLE_SIZE, niddle)
    add_image("nb1.png", 120, 210, glucose_bottle, level=1.0)
    for k in range(1, 7):
        add_image("phase_2_b%d.png" % k, 120, 210, glucose_bottle, level=1.0 - k * 0.15)
    add_image("phase_2_Mask_panel.png", *trays.size("phase_2_Mask_panel.png"), mask_panel)
    add_image("phase_2_Mask_use.png", *reach.SIZES["phase_2_Mask_use.png"], mask_use)


_reg()
