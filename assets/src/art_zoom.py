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


GERM_COLORS = {1: GERM, 2: PURPLE, 3: ORANGE, 4: (0.3, 0.75, 0.75)}


def germ(cv, k, frame):
    """A wriggly germ with a cheeky face; the two frames swap arm and eye positions."""
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    col = GERM_COLORS[k]
    r = cv.w / 2 - 22
    wob = 1 if frame == 0 else -1
    n = 7 + k % 3
    for i in range(n):
        a = i * 2 * math.pi / n + wob * 0.18
        x1, y1 = cx + r * 1.0 * math.cos(a), cy + r * 1.0 * math.sin(a)
        x2 = cx + (r + 16) * math.cos(a + wob * 0.25)
        y2 = cy + (r + 16) * math.sin(a + wob * 0.25)
        line(c, [(x1, y1), (x2, y2)], OUTLINE, 9)
        line(c, [(x1, y1), (x2, y2)], col, 4)
        circle(c, x2, y2, 5)
        paint(c, col, OUTLINE, 3)
    pts = []
    for i in range(12):
        a = i * math.pi / 6
        rr = r * (1 + 0.1 * math.sin(i * 3 + frame * 1.5 + k))
        pts.append((cx + rr * math.cos(a), cy + rr * 0.92 * math.sin(a)))
    smooth(c, pts, True)
    paint(c, shaded(col, cy - r, cy + r), OUTLINE, 5)
    for i in range(4):
        a = i * 1.7 + k
        circle(c, cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.09)
        c.set_source_rgba(*darker(col, 0.2), 1)
        c.fill()
    # cheeky eyes and grin
    lx = wob * 3
    for s in (-1, 1):
        circle(c, cx + s * r * 0.3 + lx, cy - r * 0.18, r * 0.2)
        paint(c, WHITE, OUTLINE, 3)
        circle(c, cx + s * r * 0.3 + lx * 2, cy - r * 0.16, r * 0.09)
        paint(c, OUTLINE, None)
    c.move_to(cx - r * 0.35, cy + r * 0.22)
    c.curve_to(cx - r * 0.1, cy + r * (0.5 if frame == 0 else 0.4), cx + r * 0.1, cy + r * (0.5 if frame == 0 else 0.4),
               cx + r * 0.35, cy + r * 0.22)
    c.close_path()
    paint(c, (0.6, 0.2, 0.3), OUTLINE, 3)


def sonography(cv):
    """Ultrasound picture: a grey fan on black with the baby curled up inside the womb."""
    c = cv.ctx
    w, h = cv.w, cv.h
    c.set_source_rgb(0, 0, 0)
    c.paint()
    ax, ay = w / 2, 40
    c.move_to(ax, ay)
    c.arc(ax, ay, 980, math.pi * 0.5 - 0.62, math.pi * 0.5 + 0.62)
    c.close_path()
    c.set_source(rgrad(ax, ay, 980, (0.22, 0.24, 0.26), (0.12, 0.13, 0.15)))
    c.fill()
    rnd = random.Random(3)
    c.save()
    c.move_to(ax, ay)
    c.arc(ax, ay, 980, math.pi * 0.5 - 0.62, math.pi * 0.5 + 0.62)
    c.close_path()
    c.clip()
    for _ in range(2600):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        v = rnd.uniform(0.3, 0.7)
        circle(c, x, y, rnd.uniform(0.8, 2.6))
        c.set_source_rgba(v, v, v * 1.05, 0.35)
        c.fill()
    # the womb: a dark sac with a bright wall
    ex, ey, erx, ery = w / 2, h * 0.55, 300, 330
    ellipse(c, ex, ey, erx + 26, ery + 26)
    c.set_source_rgba(0.75, 0.75, 0.78, 0.55)
    c.fill()
    ellipse(c, ex, ey, erx, ery)
    c.set_source_rgba(0.03, 0.03, 0.05, 1)
    c.fill()
    # baby, curled: head, body, a little arm and leg, in soft bright grey
    g = (0.85, 0.86, 0.9)
    c.set_source_rgba(*g, 0.92)
    circle(c, ex - 60, ey - 110, 105)
    c.fill()
    c.set_source_rgba(*g, 0.92)
    ellipse(c, ex + 40, ey + 80, 130, 150, 0.5)
    c.fill()
    ellipse(c, ex + 120, ey + 210, 70, 40, -0.4)
    c.fill()
    ellipse(c, ex - 40, ey + 40, 50, 28, 0.8)
    c.fill()
    # face in profile: closed eye, nose and smile
    c.set_source_rgba(0.15, 0.15, 0.18, 1)
    c.set_line_width(7)
    c.arc(ex - 100, ey - 120, 18, 0.2, math.pi - 0.2)
    c.stroke()
    c.arc(ex - 95, ey - 70, 24, 0.3, math.pi - 0.5)
    c.stroke()
    ellipse(c, ex - 60, ey - 110, 105, 105)
    c.set_source_rgba(1, 1, 1, 0.25)
    c.set_line_width(4)
    c.stroke()
    # a little heart over the baby's chest, the way screens show the heartbeat
    from style import heart_path
    heart_path(c, ex + 20, ey + 30, 24)
    c.set_source_rgba(1.0, 0.45, 0.55, 0.9)
    c.fill()
    c.restore()
    # scale marks on the side, like the machine's screen
    for k in range(12):
        line(c, [(40, 120 + k * 70), (60 if k % 2 else 72, 120 + k * 70)], (0.7, 0.7, 0.7), 3)


def _reg():
    add_image("BLOOD _ZoomView-_Background_I_Pad_Size_new.png", 768, 1024, blood_bg)
    for k in range(1, 10):
        add_image("Bluad_(%d).png" % k, 84, 84, cell, k=k)
    for k in range(1, 5):
        add_image("Guams_(%d)..png" % k, 110, 110, germ, k=k, frame=0)
        add_image("Guams_(%d).png" % k, 110, 110, germ, k=k, frame=1)
    add_image("phase_1_tomy bg.png", 768, 1024, sonography)


_reg()
