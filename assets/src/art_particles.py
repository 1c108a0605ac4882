"""Particle textures. Soft white-ish shapes: the emitters tint them."""
import math

from registry import add_image
from style import (OUTLINE, WHITE, paint, ellipse, circle, smooth, heart_path, star_path, drop_path, sparkle,
                   rgrad)

DEPENDS_ON = ("style.py",)

TEXTURES = {}


def tex(name, w, h):
    def deco(f):
        TEXTURES[name] = f
        add_image(name, w, h, f)
        return f
    return deco


@tex("particle_heart.png", 48, 48)
def heart(cv):
    c = cv.ctx
    heart_path(c, 24, 25, 19)
    paint(c, WHITE, (0.75, 0.75, 0.8), 2.5)


@tex("particle_star.png", 48, 48)
def star(cv):
    c = cv.ctx
    star_path(c, 24, 25, 21, 9)
    paint(c, WHITE, (0.8, 0.8, 0.8), 2)


@tex("particle_spark.png", 32, 32)
def spark(cv):
    c = cv.ctx
    circle(c, 16, 16, 15)
    c.set_source(rgrad(16, 16, 15, (1, 1, 1), (1, 1, 1), 0.9, 0.0))
    c.fill()
    sparkle(c, 16, 16, 14, WHITE, 1.0)


@tex("particle_cloud.png", 64, 64)
def cloud(cv):
    c = cv.ctx
    puffs = ((24, 34, 16), (38, 30, 18), (32, 42, 15), (44, 40, 12))
    # a lilac shade under the puffs, so white powder still reads on the white diaper
    for x, y, r in puffs:
        circle(c, x + 1.5, y + 2.5, r)
        c.set_source(rgrad(x + 1.5, y + 2.5, r, (0.72, 0.68, 0.88), (0.72, 0.68, 0.88), 0.0, 0.7))
        c.fill()
    for x, y, r in puffs:
        circle(c, x, y, r - 2)
        c.set_source(rgrad(x, y, r - 2, (1, 1, 1), (1, 1, 1), 0.95, 0.35))
        c.fill()


@tex("particle_tear.png", 24, 36)
def tear(cv):
    c = cv.ctx
    drop_path(c, 12, 23, 9)
    paint(c, WHITE, (0.7, 0.8, 0.9), 2)


@tex("particle_splat.png", 40, 40)
def splat(cv):
    c = cv.ctx
    pts = []
    for i in range(14):
        a = i * math.pi / 7
        r = 17 if i % 2 == 0 else 10
        pts.append((20 + r * math.cos(a), 20 + r * math.sin(a)))
    smooth(c, pts, True, 0.6)
    paint(c, WHITE, (0.75, 0.8, 0.75), 2)


@tex("particle_ring.png", 40, 40)
def ring(cv):
    c = cv.ctx
    circle(c, 20, 20, 14)
    c.set_source_rgba(1, 1, 1, 1)
    c.set_line_width(6)
    c.stroke()


@tex("particle_dot.png", 20, 20)
def dot(cv):
    c = cv.ctx
    circle(c, 10, 10, 9)
    c.set_source(rgrad(10, 10, 9, (1, 1, 1), (1, 1, 1), 1.0, 0.0))
    c.fill()
