"""Shared palette and drawing helpers: every picture in the game is drawn with these,
so the whole game keeps one flat, rounded, outlined look.

Coordinates are cairo's (origin top-left, y down) in design points; a canvas made at a
content scale has that many pixels per point, so every picture draws the same at any scale.
"""
import math

import cairo

# Soft palette. Outlines are a warm dark plum rather than black: readable, never harsh.
OUTLINE = (0.23, 0.16, 0.24)
WHITE = (1.0, 1.0, 1.0)
CREAM = (1.0, 0.97, 0.9)
SKIN = (1.0, 0.84, 0.72)
SKIN_SHADE = (0.96, 0.72, 0.6)
BABY_SKIN = (1.0, 0.86, 0.76)
BLUSH = (1.0, 0.6, 0.62)
LIP = (0.9, 0.38, 0.45)
MOUTH_IN = (0.62, 0.2, 0.28)
TONGUE = (1.0, 0.55, 0.58)
HAIR = (0.55, 0.3, 0.2)
HAIR_DARK = (0.42, 0.22, 0.15)
BABY_HAIR = (0.85, 0.62, 0.35)
PINK = (1.0, 0.7, 0.78)
PINK_DARK = (0.93, 0.45, 0.6)
ROSE = (0.95, 0.35, 0.45)
RED = (0.9, 0.25, 0.3)
BLOOD = (0.8, 0.12, 0.2)
PEACH = (1.0, 0.8, 0.62)
ORANGE = (1.0, 0.62, 0.3)
YELLOW = (1.0, 0.86, 0.35)
GOLD = (0.98, 0.75, 0.2)
MINT = (0.6, 0.9, 0.8)
MINT_DARK = (0.3, 0.72, 0.62)
GREEN = (0.45, 0.8, 0.4)
GERM = (0.55, 0.82, 0.25)
SKY = (0.62, 0.82, 0.98)
BLUE = (0.35, 0.6, 0.92)
BLUE_DARK = (0.2, 0.38, 0.7)
NAVY = (0.16, 0.22, 0.4)
LAVENDER = (0.78, 0.7, 0.95)
PURPLE = (0.58, 0.45, 0.85)
GREY = (0.78, 0.8, 0.85)
GREY_DARK = (0.5, 0.53, 0.6)
STEEL = (0.72, 0.76, 0.82)
WOOD = (0.85, 0.62, 0.42)
WOOD_DARK = (0.66, 0.44, 0.28)
SCREEN = (0.14, 0.2, 0.28)
SCREEN_GREEN = (0.45, 1.0, 0.6)
GLASS = (0.85, 0.95, 1.0)

LW = 5.0  # default outline width for large shapes


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


def lighter(c, t=0.35):
    return mix(c, WHITE, t)


def darker(c, t=0.25):
    return mix(c, (0, 0, 0), t)


class Canvas:
    """An ARGB image of w x h points, `scale` pixels per point, with a cairo context that
    draws in points."""

    def __init__(self, w, h, scale=1):
        self.w, self.h = int(w), int(h)
        self.scale = scale
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w * scale, self.h * scale)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(scale, scale)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def save(self, path):
        self.surface.flush()
        self.surface.write_to_png(path)


# ---- paths -------------------------------------------------------------------------

def rrect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry, rot=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def smooth(ctx, pts, closed=True, tension=1.0):
    """Catmull-Rom spline through pts as cubic beziers: blobby organic outlines."""
    n = len(pts)
    if n < 2:
        return
    ctx.move_to(*pts[0])
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        ctx.close_path()


def poly(ctx, pts, closed=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if closed:
        ctx.close_path()


def star_path(ctx, cx, cy, r_out, r_in, n=5, rot=-math.pi / 2, round_tips=True):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if round_tips:
        smooth(ctx, pts, True, 0.35)
    else:
        poly(ctx, pts)


def heart_path(ctx, cx, cy, s):
    """Heart of width ~2s centred on (cx, cy)."""
    ctx.move_to(cx, cy + s * 0.95)
    ctx.curve_to(cx - s * 1.25, cy + s * 0.1, cx - s * 1.0, cy - s * 1.05, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 1.0, cy - s * 1.05, cx + s * 1.25, cy + s * 0.1, cx, cy + s * 0.95)
    ctx.close_path()


def drop_path(ctx, cx, cy, r):
    """Tear drop with its round part centred on (cx, cy) and its tip up."""
    ctx.move_to(cx, cy - r * 2.1)
    ctx.curve_to(cx + r * 0.5, cy - r * 1.3, cx + r, cy - r * 0.6, cx + r, cy)
    ctx.arc(cx, cy, r, 0, math.pi)
    ctx.curve_to(cx - r, cy - r * 0.6, cx - r * 0.5, cy - r * 1.3, cx, cy - r * 2.1)
    ctx.close_path()


# ---- painting ----------------------------------------------------------------------

def paint(ctx, fill=None, stroke=OUTLINE, lw=LW, alpha=1.0):
    if fill is not None:
        if isinstance(fill, cairo.Pattern):
            ctx.set_source(fill)
        else:
            ctx.set_source_rgba(*fill, alpha)
        if stroke is not None and lw > 0:
            ctx.fill_preserve()
        else:
            ctx.fill()
    if stroke is not None and lw > 0:
        ctx.set_source_rgba(*stroke, 1.0)
        ctx.set_line_width(lw)
        ctx.stroke()
    ctx.new_path()


def vgrad(y0, y1, c0, c1, a0=1.0, a1=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *c0, a0)
    g.add_color_stop_rgba(1, *c1, a1)
    return g


def hgrad(x0, x1, c0, c1):
    g = cairo.LinearGradient(x0, 0, x1, 0)
    g.add_color_stop_rgb(0, *c0)
    g.add_color_stop_rgb(1, *c1)
    return g


def rgrad(cx, cy, r, c0, c1, a0=1.0, a1=1.0):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, *c0, a0)
    g.add_color_stop_rgba(1, *c1, a1)
    return g


def shaded(c, y0, y1):
    """The flat style's only shading: a gentle top-light gradient of one colour."""
    return vgrad(y0, y1, lighter(c, 0.18), darker(c, 0.06))


def shaded_at(c, t):
    """The colour of `shaded(c, ...)` at fraction t from its top: for parts laid over it."""
    return mix(lighter(c, 0.18), darker(c, 0.06), t)


def shine(ctx, cx, cy, rx, ry, rot=-0.5, alpha=0.45):
    ellipse(ctx, cx, cy, rx, ry, rot)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


def line(ctx, pts, color=OUTLINE, lw=LW, curve=False):
    if curve and len(pts) > 2:
        smooth(ctx, pts, False)
    else:
        poly(ctx, pts, False)
    ctx.set_source_rgb(*color)
    ctx.set_line_width(lw)
    ctx.stroke()


def heartbeat_trace(x0, x1, yb, beats, shift=0.0, upto=1.0, n=60):
    """Points of an ECG trace from x0 to x1 on the baseline yb: `beats` heartbeats across
    (a small bump, the tall spike and its dip), moved on by `shift` of a beat, drawn up to
    `upto` of the width."""
    pts = []
    for i in range(n + 1):
        t = i / n
        if t > upto:
            break
        ph = (t * beats + shift) % 1
        y = yb
        if 0.4 < ph < 0.45:
            y = yb - 8
        elif 0.48 < ph < 0.52:
            y = yb - 34
        elif 0.52 <= ph < 0.56:
            y = yb + 12
        pts.append((x0 + (x1 - x0) * t, y))
    return pts


def text(ctx, s, cx, cy, size, color=WHITE, outline=OUTLINE, lw=6, bold=True, font="DejaVu Sans"):
    """Centred text with an outline (used sparingly: the players cannot read yet)."""
    ctx.select_font_face(font, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, tw, th, _, _ = ctx.text_extents(s)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(s)
    if outline is not None:
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    ctx.set_source_rgb(*color)
    ctx.fill()
    ctx.new_path()


def shadow(ctx, cx, cy, rx, ry, alpha=0.18):
    ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source_rgba(0.2, 0.1, 0.2, alpha)
    ctx.fill()


def sparkle(ctx, cx, cy, r, color=WHITE, alpha=1.0):
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy)
    ctx.curve_to(cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r)
    ctx.curve_to(cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy)
    ctx.curve_to(cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r)
    ctx.close_path()
    ctx.set_source_rgba(*color, alpha)
    ctx.fill()


# ---- recurring objects --------------------------------------------------------------

def badge(ctx, cx, cy, r, color, lw=LW):
    """Round button face: the base of every icon button."""
    circle(ctx, cx, cy + r * 0.08, r)
    ctx.set_source_rgba(*darker(color, 0.3), 1)
    ctx.fill()
    circle(ctx, cx, cy, r)
    paint(ctx, shaded(color, cy - r, cy + r), OUTLINE, lw)
    shine(ctx, cx - r * 0.35, cy - r * 0.5, r * 0.35, r * 0.16, -0.5, 0.5)


def card(ctx, x, y, w, h, color=CREAM, r=22, lw=LW):
    """Rounded tray card that holds a tool, so every tray tool is an obvious big target."""
    rrect(ctx, x, y + 5, w, h, r)
    ctx.set_source_rgba(*darker(color, 0.25), 1)
    ctx.fill()
    rrect(ctx, x, y, w, h, r)
    paint(ctx, shaded(color, y, y + h), OUTLINE, lw)


def tick_mark(ctx, cx, cy, s, color=WHITE, lw=None):
    lw = lw or s * 0.28
    pts = [(cx - s * 0.55, cy), (cx - s * 0.12, cy + s * 0.42), (cx + s * 0.6, cy - s * 0.45)]
    line(ctx, pts, OUTLINE, lw + 6)
    line(ctx, pts, color, lw)
