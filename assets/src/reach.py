"""What the art decides about reaching a target: how big each held picture is and where its
working part sits on it.

The game draws a held tool at the finger plus a grip and tests the tool's bounding box
against a small target rectangle; some tools are dropped or cancelled when the finger
leaves an allowed range. Those rules have one source, the game's tool tables (read with
`mivolune --dump-tools`); tests/assets puts them together with the sizes and working
points below and checks that a natural drag reaches every target.

Units: points, y up, relative to the picture's centre.
"""

# In-use images whose size decides reach (the tray pictures only need to be big targets).
SIZES = {
    "phase_1_Stethoscope_use.png": (600, 320),
    "phase_1_Glass.png": (46, 120),
    "phase_1_Cream_Bottle_use.png": (110, 230),
    "phase_1_Bionuclear_use.png": (110, 150),
    "phase_1_Scanner_use.png": (320, 500),
    "phase_2_Body.png": (240, 180),
    "phase_2_Wire.png": (460, 200),
    "phase_2_Thermometert.png": (200, 220),
    "phase_2_Needle_use.png": (124, 76),
    "phase_2_Mask_use.png": (1300, 400),
    "phase_3_plucker_Bottom.png": (116, 62),
    "phase_3_plucker2_Bottom.png": (116, 62),
    "phase_3_ct_Top.png": (136, 138),
    "phase_3_ct_Bottom.png": (112, 138),
    "phase_3_Band_Aid.png": (112, 52),
    "phase_4_Glass.png": (52, 140),
    "phase_4_Tissue.png": (92, 80),
    "phase_4_Powder_Bottle.png": (92, 140),
    "phase_4_Thermometert.png": (200, 300),
    "phase_4_Band_Aid.png": (120, 56),
}

# Where each held picture's working part (chest piece, electrode, muzzle, ...) sits,
# relative to the picture's centre, in its own points (before the drag's scale); a natural
# drag brings that part onto the target.
WORKING = {
    "phase_1_Stethoscope_use.png": (262, 80),
    "phase_1_Glass.png": (0, 0),
    "phase_1_Cream_Bottle_use.png": (0, -60),
    "phase_1_Bionuclear_use.png": (0, -60),
    "phase_1_Scanner_use.png": (-100, 200),
    "phase_2_Body.png": (32, 33),
    "phase_2_Wire.png": (195, 55),
    "phase_2_Thermometert.png": (-70, 60),
    "phase_2_Needle_use.png": (0, 0),
    "phase_2_Mask_use.png": (-568, 110),
    "phase_3_plucker_Bottom.png": (0, 0),
    "phase_3_plucker2_Bottom.png": (0, 0),
    "phase_3_ct_Top.png": (0, 0),
    "phase_3_Band_Aid.png": (0, 0),
    "phase_3_use_Towel.png": (0, 0),  # never dragged: laid on with its centre on the target
    "phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png": (-27 / 0.7, -49 / 0.7),  # the tip, on its tray card
    "phase_4_Glass.png": (0, -50),
    "phase_4_Tissue.png": (0, 0),
    "phase_4_Powder_Bottle.png": (-30 / 0.8, -40 / 0.8),  # the cap, where the cloud puffs out
    "phase_4_Thermometert.png": (-70, 60),
    "phase_4_Band_Aid.png": (0, 0),
}

# A finger point of its own where bringing the working part straight onto the target
# would leave the drag's allowed range: the probe hangs below the finger and is dropped
# above y 450, so its top edge meets the belly first (and the scene changes at once); the
# scanner's target lies low and its tall picture covers it from the chest.
FINGER = {
    "phase_1_Bionuclear_use.png": (399, 360),
    "phase_1_Scanner_use.png": (399, 350),
}


def working_point_px(image, w, h):
    """Image coordinates (y down) of the picture's working part, drawn at its natural size."""
    wx, wy = WORKING[image]
    return w / 2 + wx, h / 2 - wy


def table():
    import trays  # the tray rows are the art's too; only this table needs them
    return {"sizes": {k: list(v) for k, v in SIZES.items()},
            "working": {k: list(v) for k, v in WORKING.items()},
            "finger": {k: list(v) for k, v in FINGER.items()},
            "trays": trays.table(),
            "note": "the art's side of reaching: held picture sizes and working points (points, y up, "
                    "from the picture's centre); the game's side comes from mivolune --dump-tools"}
