"""Pictures seen through the magnifier: the blood sample with its cells and germs, and the
sonography of the baby in the womb. Both are 768 x 1024 so the lens shows what lies
under the finger."""
import math
import random

from registry import add_image
from style import (OUTLINE, WHITE, PINK, ROSE, RED, BLOOD, YELLOW, GERM, GREEN, PURPLE, ORANGE, MINT_DARK,
                   paint, ellipse, circle, smooth, line, shine, shaded, darker, lighter, vgrad, rgrad, mix)

DEPENDS_ON = ("style.py",)

PLASMA = (1.0, 0.86, 0.78)


def blood_bg(cv):
    c = cv.ctx
    c.rectangle(0, 0, cv.w, cv.h)
    c.set_source(vgrad(0, cv.h, (1.0, 0.9, 0.84), (1.0, 0.8, 0.74)))
    c.fill()
    rnd = random.Random(7)
    for _ in range(70):
        x, y, r = rnd.uniform(0, cv.w), rnd.uniform(0, cv.h), rnd.uniform(18, 34)
        cell_shape(c, x, y, r, rnd.uniform(0, 3.1), faint=True)
    for _ in range(120):
        circle(c, rnd.uniform(0, cv.w), rnd.uniform(0, cv.h), rnd.uniform(2, 5))
        c.set_source_rgba(1, 1, 1, 0.5)
        c.fill()
    germ_trails(c, rnd)


# Where the germs hide (design points, y up), and the lens's view of the picture: the
# picture point under the lens is 21 below the finger.
GERM_SPOTS = {1: (257, 700), 2: (552, 600), 3: (422, 278), 4: (163, 391)}
LENS_VIEW_DY = 21


def germ_trails(c, rnd):
    """Slime trails in each germ's colour, thickening towards it: whatever the lens shows
    of one, the child can follow it to its germ."""
    for k, (gx, gy) in GERM_SPOTS.items():
        x0, y0 = gx, 1024 - (gy - LENS_VIEW_DY)
        col = GERM_COLORS[k]
        for t in range(4):
            ang = t * math.pi / 2 + rnd.uniform(-0.5, 0.5) + k
            wig = rnd.uniform(-0.012, 0.012)
            for i in range(10):
                d = 80 + i * 24
                a = ang + wig * d
                x, y = x0 + d * math.cos(a), y0 + d * math.sin(a)
                circle(c, x, y, 8 - i * 0.45)
                c.set_source_rgba(*col, 0.7 - i * 0.04)
                c.fill()


def cell_shape(c, x, y, r, rot, faint=False):
    """A red blood cell: a soft disc with a paler dimple."""
    col = mix(RED, PINK, 0.55) if faint else RED
    ellipse(c, x, y, r, r * 0.9, rot)
    if faint:
        c.set_source_rgba(*col, 0.45)
        c.fill()
    else:
        paint(c, shaded(col, y - r, y + r), OUTLINE, 4)
    ellipse(c, x + r * 0.05, y + r * 0.05, r * 0.45, r * 0.36, rot)
    c.set_source_rgba(*lighter(col, 0.35), 0.7 if faint else 1.0)
    c.fill()
    if not faint:
        shine(c, x - r * 0.4, y - r * 0.45, r * 0.25, r * 0.1, -0.6, 0.6)


def cell(cv, k):
    rnd = random.Random(100 + k)
    cell_shape(cv.ctx, cv.w / 2, cv.h / 2, cv.w / 2 - 8, rnd.uniform(0, 3.1))


# Deep, saturated colours: every germ stands apart from the red and pink cells.
GERM_COLORS = {1: darker(GERM, 0.12), 2: darker(PURPLE, 0.1), 3: (0.95, 0.5, 0.1), 4: (0.15, 0.65, 0.7)}


def germ(cv, k, frame):
    """A wriggly germ with a cheeky face, in a deep colour with a thick outline and a dark
    halo, so it stands out on the pink blood at a glance; the two frames swap arm and eye
    positions."""
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    col = GERM_COLORS[k]
    r = cv.w / 2 - 24
    wob = 1 if frame == 0 else -1
    circle(c, cx, cy, r + 14)
    c.set_source(rgrad(cx, cy, r + 14, darker(col, 0.5), darker(col, 0.5), 0.45, 0.0))
    c.fill()
    n = 7 + k % 3
    for i in range(n):
        a = i * 2 * math.pi / n + wob * 0.18
        x1, y1 = cx + r * 1.0 * math.cos(a), cy + r * 1.0 * math.sin(a)
        x2 = cx + (r + 16) * math.cos(a + wob * 0.25)
        y2 = cy + (r + 16) * math.sin(a + wob * 0.25)
        line(c, [(x1, y1), (x2, y2)], OUTLINE, 12)
        line(c, [(x1, y1), (x2, y2)], col, 6)
        circle(c, x2, y2, 7)
        paint(c, col, OUTLINE, 4)
    pts = []
    for i in range(12):
        a = i * math.pi / 6
        rr = r * (1 + 0.1 * math.sin(i * 3 + frame * 1.5 + k))
        pts.append((cx + rr * math.cos(a), cy + rr * 0.92 * math.sin(a)))
    smooth(c, pts, True)
    paint(c, shaded(col, cy - r, cy + r), OUTLINE, 7)
    for i in range(4):
        a = i * 1.7 + k
        circle(c, cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.09)
        c.set_source_rgba(*darker(col, 0.3), 1)
        c.fill()
    # cheeky eyes and grin
    lx = wob * 3
    for s in (-1, 1):
        circle(c, cx + s * r * 0.3 + lx, cy - r * 0.18, r * 0.22)
        paint(c, WHITE, OUTLINE, 4)
        circle(c, cx + s * r * 0.3 + lx * 2, cy - r * 0.16, r * 0.1)
        paint(c, OUTLINE, None)
    line(c, [(cx - r * 0.5, cy - r * 0.5), (cx - r * 0.12, cy - r * 0.38)], OUTLINE, 5)
    line(c, [(cx + r * 0.5, cy - r * 0.5), (cx + r * 0.12, cy - r * 0.38)], OUTLINE, 5)
    c.move_to(cx - r * 0.38, cy + r * 0.2)
    c.curve_to(cx - r * 0.1, cy + r * (0.55 if frame == 0 else 0.45), cx + r * 0.1, cy + r * (0.55 if frame == 0 else 0.45),
               cx + r * 0.38, cy + r * 0.2)
    c.close_path()
    paint(c, (0.6, 0.2, 0.3), OUTLINE, 4)


# Warm ultrasound colours: a child knows the golden baby picture of a scan.
SONO_DARK = (0.09, 0.05, 0.03)
SONO_FAN = (0.33, 0.2, 0.1)
SONO_BABY = (1.0, 0.82, 0.58)
SONO_LINE = (0.45, 0.22, 0.08)


def sonography(cv):
    """Ultrasound picture: a warm fan on black and, in the dark womb, a bright golden baby
    curled up with a face, an ear, a thumb at its mouth, feet and the cord, so that every
    window the lens opens shows something a child knows."""
    c = cv.ctx
    w, h = cv.w, cv.h
    c.set_source_rgb(0, 0, 0)
    c.paint()
    ax, ay = w / 2, 40

    def fan():
        c.move_to(ax, ay)
        c.arc(ax, ay, 980, math.pi * 0.5 - 0.62, math.pi * 0.5 + 0.62)
        c.close_path()
    fan()
    c.set_source(rgrad(ax, ay, 980, lighter(SONO_FAN, 0.1), darker(SONO_FAN, 0.35)))
    c.fill()
    rnd = random.Random(3)
    c.save()
    fan()
    c.clip()
    for _ in range(2600):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        circle(c, x, y, rnd.uniform(0.8, 2.6))
        c.set_source_rgba(*lighter(SONO_FAN, rnd.uniform(0.2, 0.6)), 0.4)
        c.fill()
    # the womb: a dark sac inside a bright wall
    ex, ey, erx, ery = w / 2, h * 0.55, 300, 330
    ellipse(c, ex, ey, erx + 28, ery + 28)
    c.set_source_rgba(*lighter(SONO_BABY, 0.2), 0.75)
    c.fill()
    ellipse(c, ex, ey, erx, ery)
    c.set_source(rgrad(ex, ey, ery, (0.14, 0.08, 0.05), SONO_DARK))
    c.fill()

    def part(draw, lw=6):
        """A bright body part with a glowing rim and a dark outline."""
        draw()
        c.set_source_rgba(*lighter(SONO_BABY, 0.5), 0.35)
        c.set_line_width(lw + 16)
        c.stroke_preserve()
        c.set_source(rgrad(ex - 80, ey - 160, 420, lighter(SONO_BABY, 0.35), darker(SONO_BABY, 0.12)))
        c.fill_preserve()
        c.set_source_rgb(*SONO_LINE)
        c.set_line_width(lw)
        c.stroke()

    hx, hy, hr = ex - 55, ey - 120, 100  # head, facing left
    # the cord from the belly, behind the body
    line(c, [(ex + 40, ey + 80), (ex - 40, ey + 170), (ex - 130, ey + 150), (ex - 190, ey + 230)], SONO_LINE, 26,
         curve=True)
    line(c, [(ex + 40, ey + 80), (ex - 40, ey + 170), (ex - 130, ey + 150), (ex - 190, ey + 230)],
         lighter(SONO_BABY, 0.1), 16, curve=True)
    part(lambda: ellipse(c, ex + 45, ey + 75, 135, 155, 0.5))               # body
    part(lambda: ellipse(c, ex + 150, ey + 205, 78, 42, -0.4))              # leg
    part(lambda: ellipse(c, ex + 70, ey + 250, 40, 26, 0.2), 5)            # foot
    for k in range(5):                                                       # toes
        circle(c, ex + 40 + k * 14, ey + 272 + abs(k - 2) * 2, 7)
        paint(c, SONO_BABY, SONO_LINE, 3)
    part(lambda: circle(c, hx, hy, hr))                                      # head
    # a sleeping face turned to the child, drawn bold: it fills the lens and reads at once
    for sx in (-1, 1):
        ellipse(c, hx + sx * 99, hy + 6, 17, 27)                             # ears
        paint(c, lighter(SONO_BABY, 0.15), SONO_LINE, 6)
        line(c, [(hx + sx * 50, hy - 6), (hx + sx * 36, hy + 8), (hx + sx * 16, hy - 4)], SONO_LINE, 9,
             curve=True)                                                     # closed eyes
        for k in range(3):
            lx = hx + sx * (46 - k * 12)
            line(c, [(lx, hy + 4 - abs(k - 1) * 2), (lx + sx * 3, hy + 15)], SONO_LINE, 4)
        line(c, [(hx + sx * 56, hy - 34), (hx + sx * 36, hy - 44), (hx + sx * 16, hy - 36)], SONO_LINE, 6,
             curve=True)                                                     # brows
        ellipse(c, hx + sx * 58, hy + 36, 20, 13)                            # cheeks
        c.set_source_rgba(1.0, 0.55, 0.45, 0.55)
        c.fill()
    line(c, [(hx - 10, hy + 22), (hx, hy + 32), (hx + 10, hy + 22)], SONO_LINE, 6, curve=True)  # nose
    line(c, [(hx - 24, hy + 52), (hx, hy + 66), (hx + 24, hy + 52)], SONO_LINE, 8, curve=True)  # smile
    # hair swirl
    line(c, [(hx - 6, hy - 98), (hx + 14, hy - 84), (hx + 2, hy - 70)], SONO_LINE, 5, curve=True)
    # arm with the thumb at the mouth
    part(lambda: ellipse(c, ex - 60, ey + 20, 80, 34, -0.7), 5)
    part(lambda: circle(c, hx - 58, hy + 100, 28), 5)                        # hand
    for k in range(3):                                                       # fingers
        line(c, [(hx - 78 + k * 14, hy + 84), (hx - 82 + k * 14, hy + 72)], SONO_LINE, 4)
    part(lambda: ellipse(c, hx - 82, hy + 80, 11, 18, 0.6), 4)              # thumb
    # the heartbeat the screen shows, and a little spine of dots down the back
    from style import heart_path
    heart_path(c, ex + 30, ey + 40, 26)
    paint(c, (1.0, 0.35, 0.45), WHITE, 4)
    for k in range(7):
        circle(c, ex + 150 - k * 6, ey - 20 + k * 30, 6)
        c.set_source_rgba(*SONO_LINE, 0.7)
        c.fill()
    c.restore()
    # scale marks on the side, like the machine's screen
    for k in range(12):
        line(c, [(40, 120 + k * 70), (60 if k % 2 else 72, 120 + k * 70)], (0.8, 0.75, 0.68), 3)


def _reg():
    add_image("BLOOD _ZoomView-_Background_I_Pad_Size_new.png", 768, 1024, blood_bg)
    for k in range(1, 10):
        add_image("Bluad_(%d).png" % k, 84, 84, cell, k=k)
    for k in range(1, 5):
        add_image("Guams_(%d)..png" % k, 150, 150, germ, k=k, frame=0)
        add_image("Guams_(%d).png" % k, 150, 150, germ, k=k, frame=1)
    add_image("phase_1_tomy bg.png", 768, 1024, sonography)


_reg()
