"""Writes a cairo surface as a straight-alpha PNG whose clear pixels carry the colour of the
shape beside them.

Cairo stores clear pixels as (0, 0, 0, 0). The game draws sprites with straight alpha and
linear filtering, so a scaled or rotated sprite would blend that black into its edges and
show a dark ring. Here the colour of the nearest drawn pixels is spread into the clear ones
(their alpha stays 0), so filtering near an edge only ever mixes in the edge's own colour.
"""
import struct
import zlib

import numpy as np

BLEED_PASSES = 6


def straight_rgba(surface):
    """The surface's pixels as an h x w x 4 uint8 array of un-premultiplied RGBA."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    bgra = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride // 4, 4)[:, :w]
    a = bgra[..., 3].astype(np.int32)
    out = np.empty((h, w, 4), np.uint8)
    safe = np.maximum(a, 1)
    for dst, src in ((0, 2), (1, 1), (2, 0)):
        # cairo's own rounding when it writes a PNG
        c = (bgra[..., src].astype(np.int32) * 255 + safe // 2) // safe
        out[..., dst] = np.where(a > 0, np.minimum(c, 255), 0)
    out[..., 3] = a
    return out


def bleed(rgba, passes=BLEED_PASSES):
    """Fills the colour of clear pixels from their drawn neighbours, a ring per pass."""
    h, w = rgba.shape[:2]
    rgb = rgba[..., :3].astype(np.int64)
    # Faint edge pixels carry rounded colours: weigh neighbours by how opaque they are.
    weight = rgba[..., 3].astype(np.int64)
    for _ in range(passes):
        clear = weight == 0
        if not clear.any() or clear.all():
            break
        pw = np.pad(weight, 1)
        pc = np.pad(rgb * weight[..., None], ((1, 1), (1, 1), (0, 0)))
        sw = np.zeros((h, w), np.int64)
        sc = np.zeros((h, w, 3), np.int64)
        for dy in (0, 1, 2):
            for dx in (0, 1, 2):
                if dy == 1 and dx == 1:
                    continue
                sw += pw[dy:dy + h, dx:dx + w]
                sc += pc[dy:dy + h, dx:dx + w]
        fill = clear & (sw > 0)
        rgb[fill] = (sc[fill] + sw[fill][:, None] // 2) // sw[fill][:, None]
        weight = np.where(fill, 255, weight)
    out = rgba.copy()
    out[..., :3] = rgb.astype(np.uint8)
    return out


def box_filtered(rgba, factor):
    """Each factor x factor block averaged into one pixel, rounded to nearest: the picture
    at 1/factor of its pixels per point, as linear sampling shows the full one there."""
    h, w = rgba.shape[:2]
    if h % factor or w % factor:
        raise ValueError("%d x %d pixels do not divide by %d" % (w, h, factor))
    blocks = rgba.reshape(h // factor, factor, w // factor, factor, 4).astype(np.uint32)
    n = factor * factor
    return ((blocks.sum(axis=(1, 3)) + n // 2) // n).astype(np.uint8)


def write_png(path, rgba):
    h, w = rgba.shape[:2]
    # 'Up' filter on every row: flat art compresses well and the bytes stay fixed.
    rows = rgba.reshape(h, w * 4)
    up = rows.copy()
    up[1:] = rows[1:] - rows[:-1]  # uint8 wraps modulo 256, as the filter wants
    raw = np.empty((h, w * 4 + 1), np.uint8)
    raw[:, 0] = 2
    raw[0, 0] = 0
    raw[0, 1:] = rows[0]
    raw[1:, 1:] = up[1:]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw.tobytes(), 9)))
        f.write(chunk(b"IEND", b""))


def save(surface, path):
    write_png(path, bleed(straight_rgba(surface)))
