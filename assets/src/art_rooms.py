"""Rooms: backgrounds, chairs, trays, the bed and the drip stand.

Backgrounds are 768 x 1024 (the design space). The tall-phone variants are 768 x 1200:
the same room with more wall and floor, so they still fill the window when the game
places them 44 or 88 points higher.
"""
import math

from registry import add_image
import trays
from style import (OUTLINE, WHITE, CREAM, PINK, PINK_DARK, ROSE, YELLOW, GOLD, MINT, MINT_DARK, GREEN,
                   SKY, BLUE, LAVENDER, PURPLE, PEACH, WOOD, WOOD_DARK, GREY, STEEL, NAVY, ORANGE,
                   paint, rrect, ellipse, circle, smooth, poly, line, shine, shaded, heart_path, star_path,
                   sparkle, darker, lighter, vgrad, mix)

DEPENDS_ON = ("style.py", "trays.py")

THEMES = {
    # wall, wall pattern, floor, accent
    "home": ((1.0, 0.9, 0.82), (1.0, 0.82, 0.75), WOOD, ROSE),
    "select": ((0.86, 0.93, 1.0), (0.78, 0.88, 1.0), (0.95, 0.85, 0.65), BLUE),
    "check": ((0.84, 0.96, 0.92), (0.76, 0.92, 0.86), (0.82, 0.86, 0.95), MINT_DARK),
    "monitor": ((0.92, 0.88, 1.0), (0.86, 0.8, 0.98), (0.86, 0.84, 0.92), PURPLE),
    "delivery": ((0.86, 0.94, 1.0), (0.8, 0.9, 1.0), (0.85, 0.9, 0.86), BLUE),
    "nursery": ((1.0, 0.93, 0.84), (1.0, 0.87, 0.8), (0.98, 0.86, 0.7), PINK_DARK),
}


class Room:
    """Draw in design coordinates (y up, 768 x 1024) on a canvas that may be taller."""

    def __init__(self, cv):
        self.cv, self.c = cv, cv.ctx
        self.dy = (cv.h - 1024) / 2

    def X(self, x):
        return x

    def Y(self, y):
        return self.cv.h - (y + self.dy)


def room(cv, theme, floor_y=300, window=True, deco=()):
    r = Room(cv)
    c = r.c
    wall, pattern, floor, accent = THEMES[theme]
    c.rectangle(0, 0, cv.w, cv.h)
    c.set_source(vgrad(0, cv.h, lighter(wall, 0.2), wall))
    c.fill()
    # wallpaper: soft dots in rows
    for j in range(-2, 28):
        for i in range(12):
            x = i * 70 + (35 if j % 2 else 0)
            y = floor_y + 40 + j * 50
            circle(c, x, r.Y(y), 7)
            c.set_source_rgba(*pattern, 1)
            c.fill()
    # skirting and floor
    fy = r.Y(floor_y)
    c.rectangle(0, fy, cv.w, cv.h - fy)
    c.set_source(vgrad(fy, cv.h, floor, darker(floor, 0.12)))
    c.fill()
    for k in range(1, 9):
        yy = fy + k * k * 9
        if yy < cv.h:
            line(c, [(0, yy), (cv.w, yy)], darker(floor, 0.15), 2)
    c.rectangle(0, fy - 22, cv.w, 24)
    paint(c, lighter(accent, 0.45), OUTLINE, 4)
    if window:
        wx, wy, ww, wh = 520, r.Y(900), 200, 200
        rrect(c, wx, wy, ww, wh, 24)
        paint(c, vgrad(wy, wy + wh, (0.7, 0.88, 1.0), (0.9, 0.97, 1.0)), OUTLINE, 6)
        for k in range(3):
            ellipse(c, wx + 60 + k * 40, wy + 150 - (k % 2) * 16, 34, 18)
            c.set_source_rgba(1, 1, 1, 0.95)
            c.fill()
        circle(c, wx + 150, wy + 50, 24)
        paint(c, YELLOW, None)
        line(c, [(wx + ww / 2, wy), (wx + ww / 2, wy + wh)], OUTLINE, 6)
        line(c, [(wx, wy + wh / 2), (wx + ww, wy + wh / 2)], OUTLINE, 6)
        # curtains
        for s, x0 in ((1, wx - 24), (-1, wx + ww + 24)):
            smooth(c, [(x0, wy - 20), (x0 + s * 46, wy - 20), (x0 + s * 30, wy + wh * 0.5), (x0 + s * 44, wy + wh + 20),
                       (x0, wy + wh + 20)], True, 0.6)
            paint(c, shaded(lighter(accent, 0.35), wy, wy + wh), OUTLINE, 5)
        rrect(c, wx - 40, wy - 30, ww + 80, 16, 8)
        paint(c, WOOD_DARK, OUTLINE, 4)
    for d in deco:
        d(r)
    return r


def poster_heart(r, x=130, y=860):
    c = r.c
    rrect(c, x - 80, r.Y(y) - 90, 160, 180, 18)
    paint(c, WHITE, OUTLINE, 5)
    heart_path(c, x, r.Y(y) - 15, 42)
    paint(c, ROSE, OUTLINE, 5)
    line(c, [(x - 60, r.Y(y) + 50), (x - 25, r.Y(y) + 50), (x - 12, r.Y(y) + 30), (x + 2, r.Y(y) + 70),
             (x + 14, r.Y(y) + 50), (x + 60, r.Y(y) + 50)], ROSE, 5)


def poster_baby(r, x=130, y=860):
    c = r.c
    rrect(c, x - 75, r.Y(y) - 85, 150, 170, 18)
    paint(c, lighter(YELLOW, 0.5), OUTLINE, 5)
    circle(c, x, r.Y(y) - 10, 45)
    paint(c, (1.0, 0.86, 0.76), OUTLINE, 5)
    for s in (-1, 1):
        circle(c, x + s * 16, r.Y(y) - 16, 5)
        paint(c, OUTLINE, None)
    line(c, [(x - 12, r.Y(y) + 8), (x, r.Y(y) + 16), (x + 12, r.Y(y) + 8)], OUTLINE, 4, curve=True)
    star_path(c, x - 45, r.Y(y) + 55, 16, 7)
    paint(c, GOLD, OUTLINE, 3)
    star_path(c, x + 45, r.Y(y) + 55, 16, 7)
    paint(c, GOLD, OUTLINE, 3)


def arched_window(r, x=640, y=712):
    """A small arched window with a flower pot on its sill: plainly part of the wall."""
    c = r.c
    w, h = 124, 160
    left, top = x - w / 2, r.Y(y) - h / 2

    def arch():
        c.new_sub_path()
        c.arc(x, top + w / 2, w / 2, math.pi, 0)
        c.line_to(left + w, top + h)
        c.line_to(left, top + h)
        c.close_path()

    arch()
    paint(c, vgrad(top, top + h, (0.7, 0.88, 1.0), (0.92, 0.98, 1.0)), None)
    c.save()
    arch()
    c.clip()
    for k, (cx, cy) in enumerate(((x - 28, top + 104), (x + 20, top + 120))):
        ellipse(c, cx, cy, 30 - k * 6, 14 - k * 3)
        c.set_source_rgba(1, 1, 1, 0.95)
        c.fill()
    # a green hill through the glass
    ellipse(c, x + 20, top + h + 10, 110, 40)
    paint(c, lighter(GREEN, 0.35), None)
    c.restore()
    line(c, [(x, top), (x, top + h)], WHITE, 7)
    line(c, [(left, top + 84), (left + w, top + 84)], WHITE, 7)
    arch()
    paint(c, None, WHITE, 12)
    arch()
    paint(c, None, OUTLINE, 4)
    # sill with a pot of flowers
    rrect(c, left - 14, top + h - 4, w + 28, 16, 6)
    paint(c, WHITE, OUTLINE, 4)
    line(c, [(x + 34, top + h - 6), (x + 34, top + h - 46)], MINT_DARK, 4)
    for dx, dy, col in ((-12, -44, PINK), (10, -52, YELLOW), (0, -60, ROSE)):
        circle(c, x + 34 + dx * 0.6, top + h + dy, 8)
        paint(c, col, OUTLINE, 2.5)
    poly(c, [(x + 18, top + h - 24), (x + 50, top + h - 24), (x + 45, top + h - 4), (x + 23, top + h - 4)])
    paint(c, lighter(ORANGE, 0.2), OUTLINE, 3)


def hung_picture(r, x=95, y=690):
    """A little landscape in a wooden frame, hung from a nail: wall decoration."""
    c = r.c
    w, h = 118, 96
    left, top = x - w / 2, r.Y(y) - h / 2
    line(c, [(left + 20, top + 4), (x, top - 30), (left + w - 20, top + 4)], OUTLINE, 2.5)
    circle(c, x, top - 30, 4)
    paint(c, GREY, OUTLINE, 2)
    rrect(c, left, top, w, h, 8)
    paint(c, WOOD, OUTLINE, 4)
    c.rectangle(left + 12, top + 12, w - 24, h - 24)
    paint(c, vgrad(top + 12, top + h - 12, (0.72, 0.88, 1.0), (0.92, 0.97, 1.0)), None)
    c.save()
    c.rectangle(left + 12, top + 12, w - 24, h - 24)
    c.clip()
    circle(c, left + w - 34, top + 32, 10)
    paint(c, YELLOW, None)
    ellipse(c, x - 18, top + h - 6, 60, 26)
    paint(c, lighter(GREEN, 0.3), None)
    ellipse(c, x + 34, top + h - 8, 50, 20)
    paint(c, GREEN, None)
    c.restore()
    line(c, [(x - 22, top + h - 26), (x - 22, top + h - 42)], WOOD_DARK, 4)
    circle(c, x - 22, top + h - 48, 11)
    paint(c, MINT_DARK, None)
    c.rectangle(left + 12, top + 12, w - 24, h - 24)
    paint(c, None, darker(WOOD, 0.25), 2.5)


def clock(r, x=400, y=940, size=46):
    c = r.c
    k = size / 46
    circle(c, x, r.Y(y), size)
    paint(c, WHITE, OUTLINE, 6)
    for i in range(12):
        a = i * math.pi / 6
        circle(c, x + 34 * k * math.cos(a), r.Y(y) + 34 * k * math.sin(a), 3)
        paint(c, OUTLINE, None)
    line(c, [(x, r.Y(y)), (x, r.Y(y) - 28 * k)], OUTLINE, 5)
    line(c, [(x, r.Y(y)), (x + 20 * k, r.Y(y) + 8 * k)], OUTLINE, 5)


def cross_sign(r, x=110, y=940, size=50):
    c = r.c
    k = size / 50
    circle(c, x, r.Y(y), size)
    paint(c, WHITE, OUTLINE, 5)
    rrect(c, x - 14 * k, r.Y(y) - 36 * k, 28 * k, 72 * k, 6 * k)
    paint(c, ROSE, None)
    rrect(c, x - 36 * k, r.Y(y) - 14 * k, 72 * k, 28 * k, 6 * k)
    paint(c, ROSE, None)


def stars_mobile(r, x=640, y=960):
    c = r.c
    line(c, [(x - 90, r.Y(y)), (x + 90, r.Y(y))], WOOD_DARK, 6)
    for k, dx in enumerate((-80, -25, 30, 85)):
        yy = y - 60 - (k % 2) * 30
        line(c, [(x + dx, r.Y(y)), (x + dx, r.Y(yy))], OUTLINE, 2)
        if k % 2:
            star_path(c, x + dx, r.Y(yy) + 16, 20, 9)
            paint(c, YELLOW, OUTLINE, 4)
        else:
            c.new_sub_path()
            c.arc(x + dx, r.Y(yy) + 16, 18, 0.6, 5.3)
            c.arc_negative(x + dx + 9, r.Y(yy) + 12, 14, 5.0, 1.0)
            c.close_path()
            paint(c, lighter(SKY, 0.2), OUTLINE, 4)


def lamp(r, x=384, y=1000):
    c = r.c
    line(c, [(x, r.Y(y + 40)), (x, r.Y(y - 20))], OUTLINE, 5)
    c.move_to(x - 90, r.Y(y - 70))
    c.line_to(x - 40, r.Y(y - 15))
    c.line_to(x + 40, r.Y(y - 15))
    c.line_to(x + 90, r.Y(y - 70))
    c.close_path()
    paint(c, shaded(lighter(SKY, 0.3), r.Y(y), r.Y(y - 70)), OUTLINE, 5)


def shelf_toys(r, x=140, y=700):
    c = r.c
    rrect(c, x - 100, r.Y(y), 200, 18, 6)
    paint(c, WOOD, OUTLINE, 4)
    circle(c, x - 50, r.Y(y) - 30, 30)
    paint(c, PINK, OUTLINE, 4)
    rrect(c, x, r.Y(y) - 56, 56, 56, 8)
    paint(c, SKY, OUTLINE, 4)
    c.move_to(x + 8, r.Y(y) - 16)
    c.set_font_size(34)
    c.set_source_rgb(1, 1, 1)
    c.show_text("A")


CORNER_SIGN = (722, 982)


def bg(cv, theme):
    decos = {
        # the clock on the wall right of the mother, under the window's curtain
        "home": (lambda r: hung_picture(r, 95, 690), lambda r: clock(r, 700, 590)),
        "select": (lambda r: arched_window(r, 645, 712), lambda r: star_field(r)),
        # signs and the clock in the top right corner, above the curtain rod: clear of the
        # mother's head, the corner menu on the left and the open progress panel's close
        # button at (634, 892)
        "check": (poster_heart, lambda r: cross_sign(r, CORNER_SIGN[0], CORNER_SIGN[1], 32)),
        "monitor": (lambda r: poster_heart(r, 110, 880), lambda r: clock(r, CORNER_SIGN[0], CORNER_SIGN[1], 32)),
        "delivery": (lambda r: lamp(r, 384, 1024), lambda r: cross_sign(r, CORNER_SIGN[0], CORNER_SIGN[1], 32)),
        "nursery": (lambda r: stars_mobile(r, 200, 990), lambda r: poster_baby(r, 660, 880)),
    }[theme]
    window = theme not in ("select",)
    # the phase selection floor lies under the lowest card, even while it hops and wobbles
    room(cv, theme, 300 if theme != "select" else 120, window, decos)


def star_field(r):
    c = r.c
    for i in range(18):
        x = 40 + (i * 137) % 700
        y = 200 + (i * 311) % 780
        star_path(c, x, r.Y(y), 14 + (i % 3) * 5, 6 + (i % 3) * 2)
        c.set_source_rgba(1, 1, 1, 0.7)
        c.fill()


def armchair(cv, color):
    c = cv.ctx
    w, h = cv.w, cv.h
    # back
    rrect(c, 70, 20, w - 140, h * 0.72, 90)
    paint(c, shaded(color, 20, h * 0.75), OUTLINE, 6)
    rrect(c, 110, 60, w - 220, h * 0.55, 70)
    paint(c, lighter(color, 0.12), darker(color, 0.1), 4)
    for k in range(3):
        circle(c, w * (0.3 + 0.2 * k), h * 0.28, 7)
        paint(c, darker(color, 0.15), None)
    # seat
    rrect(c, 60, h * 0.62, w - 120, h * 0.26, 40)
    paint(c, shaded(lighter(color, 0.08), h * 0.62, h * 0.9), OUTLINE, 6)
    # arms
    for x in (10, w - 110):
        rrect(c, x, h * 0.42, 100, h * 0.5, 46)
        paint(c, shaded(darker(color, 0.05), h * 0.42, h * 0.92), OUTLINE, 6)
    # feet
    for x in (110, w - 140):
        rrect(c, x, h - 40, 30, 36, 8)
        paint(c, WOOD_DARK, OUTLINE, 5)


def small_chair(cv):
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, 50, 10, w - 100, h * 0.6, 80)
    paint(c, shaded(PINK, 10, h * 0.6), OUTLINE, 6)
    rrect(c, 30, h * 0.5, w - 60, h * 0.3, 40)
    paint(c, shaded(lighter(PINK, 0.1), h * 0.5, h * 0.8), OUTLINE, 6)
    for x in (70, w - 100):
        rrect(c, x, h * 0.78, 30, h * 0.2, 8)
        paint(c, WOOD_DARK, OUTLINE, 5)


def delivery_cot(cv):
    """A padded hospital cot, seen from the front, where the newborn lies."""
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, 40, 30, w - 80, h * 0.45, 60)
    paint(c, shaded(lighter(SKY, 0.2), 30, h * 0.5), OUTLINE, 6)
    rrect(c, 20, h * 0.35, w - 40, h * 0.5, 50)
    paint(c, shaded(WHITE, h * 0.35, h * 0.85), OUTLINE, 6)
    for k in range(6):
        circle(c, 80 + k * (w - 160) / 5, h * 0.6, 8)
        paint(c, lighter(SKY, 0.1), None)
    rrect(c, 0, h * 0.82, w, 40, 20)
    paint(c, STEEL, OUTLINE, 5)
    for x in (60, w - 90):
        rrect(c, x, h * 0.86, 30, h * 0.14 - 4, 6)
        paint(c, GREY, OUTLINE, 5)


def bed(cv):
    """The newborn's bed, seen from above: pillow, sheet and wooden rim."""
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, 10, 10, w - 20, h - 20, 60)
    paint(c, shaded(WOOD, 10, h), OUTLINE, 7)
    rrect(c, 40, 40, w - 80, h - 80, 44)
    paint(c, shaded(lighter(SKY, 0.45), 40, h), OUTLINE, 5)
    for i in range(6):
        for j in range(7):
            star_path(c, 90 + i * 110, 90 + j * 80, 10, 4)
            c.set_source_rgba(1, 1, 1, 0.8)
            c.fill()
    rrect(c, w / 2 - 230, 60, 460, 170, 70)
    paint(c, shaded(WHITE, 60, 230), OUTLINE, 6)


def tray(cv, color, phase, slots=()):
    """The tray; `slots` are cards of the phase's row drawn on it, (x, colour) on screen,
    for tools whose own picture carries none."""
    c = cv.ctx
    w, h = cv.w, cv.h
    rrect(c, 8, 24, w - 16, h - 30, 40)
    paint(c, shaded(darker(color, 0.08), 24, h), OUTLINE, 6)
    rrect(c, 26, 14, w - 52, h - 44, 32)
    paint(c, shaded(lighter(color, 0.35), 14, h - 30), OUTLINE, 5)
    shine(c, 120, 40, 80, 10, 0, 0.4)
    for x, col in slots:
        trays.slot(c, phase, x, col)


def drip_stand(cv):
    """Drip pole with a hook arm reaching left to where the bottle hangs."""
    c = cv.ctx
    X = lambda x: x - 580
    Y = lambda y: cv.h / 2 - (y - 453)
    line(c, [(X(790), Y(700)), (X(790), Y(60))], OUTLINE, 20)
    line(c, [(X(790), Y(700)), (X(790), Y(60))], STEEL, 11)
    line(c, [(X(790), Y(660)), (X(640), Y(660)), (X(618), Y(640)), (X(618), Y(600))], OUTLINE, 16)
    line(c, [(X(790), Y(660)), (X(640), Y(660)), (X(618), Y(640)), (X(618), Y(600))], STEEL, 8)
    circle(c, X(790), Y(704), 12)
    paint(c, GREY, OUTLINE, 5)
    for dx in (-70, 0, 70):
        line(c, [(X(790), Y(60)), (X(790 + dx), Y(30))], OUTLINE, 14)
        line(c, [(X(790), Y(60)), (X(790 + dx), Y(30))], STEEL, 7)
        circle(c, X(790 + dx), Y(24), 11)
        paint(c, NAVY, OUTLINE, 4)


def _reg():
    for name, theme in (("mainbg-Ipad.png", "home"), ("bg.png", "select"), ("phase_1_ipad.png", "check"),
                        ("phase_2_Ipad.png", "monitor"), ("phase_3_Ipad.png", "delivery"),
                        ("phase_4_Ipad.png", "nursery")):
        add_image(name, 768, 1024, bg, theme=theme)
    for name, theme in (("phase_1_Iphone.png", "check"), ("phase_2_Iphone.png", "monitor"),
                        ("phase_3_Iphone.png", "delivery"), ("phase_4_Iphone.png", "nursery")):
        add_image(name, 768, 1200, bg, theme=theme)
    add_image("phase_1_Chair.png", 620, 660, armchair, color=(0.55, 0.78, 0.92))
    add_image("phase_2_Chair.png", 620, 660, armchair, color=(0.72, 0.62, 0.9))
    add_image("phase_3_Chair.png", 640, 560, delivery_cot)
    add_image("chair1.png", 520, 420, small_chair)
    add_image("phase_4_Bed.png", 700, 640, bed)
    add_image("phase_1_Tray.png", 768, 200, tray, color=SKY, phase=1)
    # the thermometer's card is the tray's
    add_image("phase_2_Tray.png", 768, 200, tray, color=LAVENDER, phase=2,
              slots=tuple((x, lighter(PINK, 0.6)) for x in trays.SLOTS[2]))
    add_image("phase_3_Tray.png", 768, 200, tray, color=MINT, phase=3)
    add_image("phase_4_Tray.png", 768, 200, tray, color=PEACH, phase=4)
    add_image("phase_2_Bottle_Stand.png", 440, 880, drip_stand)


_reg()
