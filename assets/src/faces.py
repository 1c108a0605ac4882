"""Face features shared by the mother and the baby: eyes, lids, brows and mouth frames.

Both puppets use the same drawing so their expressions read alike; only sizes and
colours differ. Every function draws centred on (cx, cy) in image coordinates.
"""
import math

from style import (OUTLINE, WHITE, LIP, MOUTH_IN, TONGUE, paint, ellipse, circle, smooth,
                   line, shine, mix, darker, lighter, shaded_at)


def eye_white(ctx, cx, cy, rx, ry, lw):
    ellipse(ctx, cx, cy, rx, ry)
    paint(ctx, WHITE, OUTLINE, lw)


def eyeball(ctx, cx, cy, r, iris, lw, glossy=False):
    """Iris, pupil and two catchlights; glossy: an iris lit from below and a soft gleam."""
    circle(ctx, cx, cy, r)
    fill = iris
    if glossy:
        from style import rgrad
        fill = rgrad(cx, cy + r * 0.35, r * 1.1, lighter(iris, 0.45), darker(iris, 0.2))
    paint(ctx, fill, OUTLINE, lw * 0.6)
    circle(ctx, cx, cy, r * 0.55)
    ctx.set_source_rgb(*darker(iris, 0.75 if glossy else 0.7))
    ctx.fill()
    circle(ctx, cx - r * 0.32, cy - r * 0.36, r * 0.3 if glossy else r * 0.28)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    circle(ctx, cx + r * 0.3, cy + r * 0.3, r * 0.12)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    if glossy:
        ellipse(ctx, cx + r * 0.05, cy + r * 0.62, r * 0.5, r * 0.16)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.fill()


# How far the upper lid has come down, per frame. Frame 5 is the face at rest between
# expressions (blinks end there and hold), so 1 to 5 stay open and relaxed and the closing
# happens from 6 to 10.
LID = {1: 0.0, 2: 0.03, 3: 0.06, 4: 0.09, 5: 0.12, 6: 0.3, 7: 0.5, 8: 0.68, 9: 0.85, 10: 1.0}


def lid_fraction(frame, table=LID):
    """How much of the eye the lid covers: 1 open ... 10 closed; 11-14 reopen; 15 squeezed."""
    if 1 <= frame <= 10:
        return table[frame]
    if 11 <= frame <= 14:
        return table[{11: 7, 12: 5, 13: 3, 14: 2}[frame]]
    return 1.0


def _lid_edge(cx, cy, rx, ry, f):
    """y of the lid's lower edge at x: the eye's upper rim let down, flattening and then
    bowing downwards as the lid closes."""
    mid = cy - ry + f * 1.85 * ry
    bend = 1 - 1.5 * f
    return lambda x: mid + ry * (1 - math.sqrt(max(0.0, 1 - ((x - cx) / rx) ** 2))) * bend


def eyelid(ctx, cx, cy, rx, ry, frame, skin, lw, lashes=True, side=1, table=LID):
    """Skin lid over an eye white of radii (rx, ry) centred at (cx, cy).

    The lid comes down from the top; frame 1 shows only the lash line on the upper rim.
    """
    f = lid_fraction(frame, table)
    pad = lw * 0.9 + 1.5
    ex, ey = rx + pad, ry + pad
    top = cy - ey
    if frame == 15:
        # Squeezed shut: the lid fully covers the eye, with a tight crease '>' or '<'.
        ellipse(ctx, cx, cy, ex, ey)
        paint(ctx, skin, None)
        pts = [(cx - rx * 0.8 * side, cy - ry * 0.55), (cx + rx * 0.55 * side, cy), (cx - rx * 0.8 * side, cy + ry * 0.55)]
        line(ctx, pts, OUTLINE, lw * 1.1)
        for k in (-1, 1):
            line(ctx, [(cx + rx * 0.75 * side, cy + k * ry * 0.75), (cx + rx * 1.05 * side, cy + k * ry * 1.05)],
                 OUTLINE, lw * 0.6)
        return
    if f < 0.02:
        # open: a lash line along the upper rim
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(rx, ry)
        ctx.arc(0, 0, 1, math.pi * 1.08, math.pi * 1.92)
        ctx.restore()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(lw * 1.6)
        ctx.stroke()
        y_l = cy - ry * 0.55
    elif f >= 0.999:
        # closed: lid over the whole eye, the lashes a soft downward curve
        ellipse(ctx, cx, cy, ex, ey)
        paint(ctx, skin, None)
        pts = [(cx - rx, cy + ry * 0.1), (cx, cy + ry * 0.55), (cx + rx, cy + ry * 0.1)]
        line(ctx, pts, OUTLINE, lw * 1.4, curve=True)
        y_l = cy + ry * 0.4
    else:
        edge = _lid_edge(cx, cy, rx, ry, f)
        xs = [cx - rx + 2 * rx * i / 32 for i in range(33)]
        ctx.save()
        ellipse(ctx, cx, cy, ex, ey)
        ctx.clip()
        ctx.move_to(cx - ex - 2, top - 2)
        ctx.line_to(cx + ex + 2, top - 2)
        ctx.line_to(cx + ex + 2, edge(cx + rx))
        for x in reversed(xs):
            ctx.line_to(x, edge(x))
        ctx.line_to(cx - ex - 2, edge(cx - rx))
        ctx.close_path()
        ctx.set_source_rgb(*skin)
        ctx.fill()
        ctx.restore()
        # the lash line runs along the edge and meets the eye's outline at both ends
        ctx.save()
        ellipse(ctx, cx, cy, rx + lw * 0.5, ry + lw * 0.5)
        ctx.clip()
        ctx.move_to(xs[0], edge(xs[0]))
        for x in xs[1:]:
            ctx.line_to(x, edge(x))
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(lw * 1.4)
        ctx.stroke()
        ctx.restore()
        y_l = edge(cx + rx * 0.9)
    if lashes:
        # two short outer lashes
        x0 = cx + side * rx * 0.9
        line(ctx, [(x0, y_l - ry * 0.05), (x0 + side * rx * 0.3, y_l - ry * 0.28)], OUTLINE, lw * 0.9)
        line(ctx, [(x0 - side * rx * 0.12, y_l - ry * 0.2), (x0 + side * rx * 0.12, y_l - ry * 0.5)], OUTLINE, lw * 0.9)


def puppet_eyelid(cv, pos, prefix, face_image, face_h, skin, rx, ry, frame, lw, side, table=LID):
    """A puppet's eyelid frame, drawn over the eye white it covers (the lid sprite sits
    offset from it) in the face's own shade at the eye's height, so a closed lid matches
    the face. prefix: "m" for the mother, "b" for the baby."""
    white = f"{prefix}white_part_{'L' if side < 0 else 'R'}.png"
    lid = f"{prefix}eye_ani_{'L' if side < 0 else 'R'}_1.png"
    wx, wy = pos[white]
    lx, ly = pos[lid]
    top, bottom = pos[face_image][1] + face_h / 2 - 4, pos[face_image][1] - face_h / 2 + 4
    eyelid(cv.ctx, cv.w / 2 + (wx - lx), cv.h / 2 - (wy - ly), rx, ry, frame,
           shaded_at(skin, (top - wy) / (top - bottom)), lw, side=side, table=table)


def brow(ctx, cx, cy, w, h, color, lw, side=1):
    pts = [(cx - w / 2, cy + h * 0.35), (cx - w * 0.1 * side, cy - h * 0.35), (cx + w / 2, cy + h * 0.1)]
    line(ctx, pts, OUTLINE, h * 0.62 + lw, curve=True)
    line(ctx, pts, color, h * 0.62, curve=True)


def _open_mouth(ctx, pts, lw, teeth=True, tongue=True):
    smooth(ctx, pts, True, 0.9)
    paint(ctx, MOUTH_IN, None)
    ctx.save()
    smooth(ctx, pts, True, 0.9)
    ctx.clip()
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    if tongue:
        ellipse(ctx, (x0 + x1) / 2, y1 - (y1 - y0) * 0.05, (x1 - x0) * 0.3, (y1 - y0) * 0.38)
        paint(ctx, TONGUE, None)
    if teeth:
        ctx.rectangle(x0, y0 - 2, x1 - x0, (y1 - y0) * 0.2 + 2)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    ctx.restore()
    smooth(ctx, pts, True, 0.9)
    paint(ctx, None, OUTLINE, lw)


def mouth(ctx, cx, cy, w, h, frame, lw, lip=LIP, open_smile=False):
    """Mouth frames 1-17.

    14 neutral; 15-17 a growing smile (with open_smile, 15 already shows its teeth); 5 sad;
    6 hurt; 7-10 a yawn opening; 1-4 talking shapes; 11-13 a closing yawn; each fits in w x h.
    """
    hw, hh = w / 2, h / 2
    if frame == 14:
        line(ctx, [(cx - hw * 0.45, cy - hh * 0.05), (cx, cy + hh * 0.18), (cx + hw * 0.45, cy - hh * 0.05)],
             OUTLINE, lw * 1.2, curve=True)
        return
    if frame in (15, 16, 17):
        k = frame - 14            # 1..3
        width = hw * (0.55 + 0.13 * k)
        depth = hh * (0.25 + 0.22 * k)
        lift = hh * (0.1 + 0.05 * k)
        if k == 1 and not open_smile:
            line(ctx, [(cx - width, cy - lift), (cx, cy + depth), (cx + width, cy - lift)],
                 OUTLINE, lw * 1.3, curve=True)
            for s in (-1, 1):
                line(ctx, [(cx + s * width * 0.95, cy - lift * 1.6), (cx + s * width * 1.08, cy - lift * 0.4)],
                     OUTLINE, lw * 0.8)
            return
        top = cy - lift * (1.1 if k == 3 else 0.6)
        pts = [(cx - width, top - lift * 0.3), (cx - width * 0.5, top), (cx, top + hh * 0.05),
               (cx + width * 0.5, top), (cx + width, top - lift * 0.3),
               (cx + width * 0.6, cy + depth * 0.7), (cx, cy + depth), (cx - width * 0.6, cy + depth * 0.7)]
        _open_mouth(ctx, pts, lw * 1.1, teeth=True, tongue=(k == 3))
        return
    if frame == 5:  # sad: a frown
        line(ctx, [(cx - hw * 0.45, cy + hh * 0.3), (cx, cy - hh * 0.12), (cx + hw * 0.45, cy + hh * 0.3)],
             OUTLINE, lw * 1.3, curve=True)
        return
    if frame == 6:  # hurt: a tight wavy grimace with clenched teeth
        pts = [(cx - hw * 0.6, cy), (cx - hw * 0.3, cy - hh * 0.3), (cx, cy - hh * 0.2),
               (cx + hw * 0.3, cy - hh * 0.3), (cx + hw * 0.6, cy),
               (cx + hw * 0.3, cy + hh * 0.28), (cx, cy + hh * 0.2), (cx - hw * 0.3, cy + hh * 0.28)]
        smooth(ctx, pts, True, 0.8)
        paint(ctx, WHITE, OUTLINE, lw)
        line(ctx, [(cx - hw * 0.55, cy), (cx + hw * 0.55, cy)], OUTLINE, lw * 0.6)
        for t in (-0.3, 0.0, 0.3):
            line(ctx, [(cx + hw * t, cy - hh * 0.22), (cx + hw * t, cy + hh * 0.2)], OUTLINE, lw * 0.5)
        return
    if frame in (7, 8, 9, 10, 11, 12, 13):
        # yawn: an upright oval that opens 7..10 and closes 11..13
        k = {7: 1, 8: 2, 9: 3, 10: 4, 11: 3, 12: 2, 13: 1}[frame]
        rx = hw * (0.18 + 0.07 * k)
        ry = hh * (0.2 + 0.17 * k)
        pts = [(cx + rx * math.cos(a), cy + ry * 0.15 + ry * math.sin(a))
               for a in [i * math.pi / 4 for i in range(8)]]
        _open_mouth(ctx, pts, lw * 1.1, teeth=False, tongue=k >= 2)
        return
    # 1-4: talking shapes
    shapes = {1: (0.22, 0.3), 2: (0.4, 0.22), 3: (0.3, 0.45), 4: (0.5, 0.3)}
    sx, sy = shapes.get(frame, (0.3, 0.3))
    rx, ry = hw * sx, hh * sy
    pts = [(cx + rx * math.cos(a), cy + ry * math.sin(a)) for a in [i * math.pi / 4 for i in range(8)]]
    _open_mouth(ctx, pts, lw, teeth=frame in (2, 4), tongue=frame in (3, 4))


def blush(ctx, cx, cy, rx, ry, alpha=0.45):
    ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source_rgba(1.0, 0.55, 0.6, alpha)
    ctx.fill()
