"""Tray rows: on each care phase's tray the tools stand on cards of one size, on one
baseline, whatever each tool's place and scale in the game's tool table.

A tray picture is the card with a clear margin, centred where the game puts the sprite;
the card sits off the picture's centre by as much as the tool's place differs from the
row, and everything is drawn in screen points and then undone by the tool's scale, so a
card drawn at 0.6 or at 1.2 looks like its neighbours. The trays themselves lie at
(385, 145), 768 x 200.
"""
import math

from style import card

# phase: the row on screen (card width, bottom, top) and each tray picture's place and
# scale (x, y, sx, sy) from the game's tool table.
ROWS = {
    1: ((100, 132, 234), {
        "phase_1_Stethoscop.png": (90, 180, 1.0, 1.0),
        "Injection.png": (255, 180, 1.0, 1.0),
        "phase_1_Cream_Bottle.png": (401, 180, 1.0, 1.0),
        "phase_1_Bionuclear.png": (585, 168, 1.0, 1.0),
        "phase_1_Scanner.png": (700, 175, 1.2, 1.2),
    }),
    # the thermometer (x 348) has its card on the tray: see SLOTS
    2: ((104, 100, 202), {
        "phase_2_Blood_Pressure_Check_Machine.png": (75, 161, 0.7, 0.7),
        "phase_2_ECG_Machine.png": (222, 143, 0.8, 0.8),
        "phase_2_Needle_panel.png": (494, 140, 0.9, 1.1),
        "phase_2_Mask_panel.png": (668, 161, 0.8, 0.8),
    }),
    # narrow: the tool that is next pulses to 1.1 and must stay clear of its neighbours
    3: ((96, 134, 228), {
        "phase_3_Plincer_1.png": (90, 190, 1.0, 1.0),
        "phase_3_Plincer_2.png": (250, 190, 1.0, 1.0),
        "phase_3_Scissor.png": (420, 190, 1.0, 1.0),
        "phase_3_phase_3_Bain_Aid.png": (540, 180, 1.0, 1.0),
        "phase_3_panel_Towel.png": (685, 180, 1.0, 1.0),
    }),
    # narrow: the dropper comes back at scale 1 instead of 0.7, and must fit there too
    4: ((96, 110, 206), {
        "phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png": (77, 163, 0.7, 0.7),
        "phase_4_Selected_Fruit_Final_9_0003_Tissue_Papper.png": (221, 157, 0.8, 0.8),
        "phase_4_Selected_Fruit_Final_9_0002_Powder.png": (367, 157, 0.7, 1.0),
        "phase_4_Selected_Fruit_Final_9_0001_Themometer.png": (516, 155, 0.85, 1.1),
        "phase_4_Selected_Fruit_Final_9_0000_Bain_aid_panel.png": (675, 160, 0.8, 0.8),
    }),
}
# cards the tray draws itself, at these x, for tools whose picture is also the one held
SLOTS = {2: (348,)}
TRAY_AT = (385, 145)
MARGIN = 6   # clear picture edge around the card, on screen
SHADOW = 5   # the card's shadow below it


def _find(name):
    for row, places in ROWS.values():
        if name in places:
            return row, places[name]
    raise KeyError(name)


def size(name):
    """The picture's size in its own points."""
    (w, bottom, top), (_, y, sx, sy) = _find(name)
    half_h = max(top + MARGIN - y, y - (bottom - MARGIN - SHADOW))
    return math.ceil((w + 2 * MARGIN) / sx), math.ceil(2 * half_h / sy)


def tile(cv, name, color, radius, old_w, old_h, icon):
    """Draws the card where the row wants it and the icon on it. `icon(c, w, h)` is drawn
    as for an old_w x old_h picture with its card inset by 6 and 8 points."""
    (w, bottom, top), (_, y, sx, sy) = _find(name)
    c = cv.ctx
    c.save()
    c.translate(cv.w / 2, cv.h / 2)
    c.scale(1 / sx, 1 / sy)  # screen points from the sprite's place, y down
    card_top, h = y - top, top - bottom
    card(c, -w / 2, card_top, w, h, color, radius)
    k = min(w / (old_w - 12), h / (old_h - 20))
    c.translate(0, card_top + h / 2)
    c.scale(k, k)
    c.translate(-old_w / 2, -(8 + (old_h - 20) / 2))
    icon(c, old_w, old_h)
    c.restore()


def slot(c, phase, x, color, radius=24):
    """A card drawn on the tray picture itself, under a tool whose picture has none."""
    (w, bottom, top), _ = ROWS[phase]
    tx, ty = TRAY_AT
    card(c, x - tx + 384 - w / 2, 100 - (top - ty), w, top - bottom, color, radius)


def table():
    """The rows as the game must place them, for the check against its tool table."""
    return {"places": {n: list(p) for _, places in ROWS.values() for n, p in places.items()},
            "slots": {str(k): list(v) for k, v in SLOTS.items()}}
