"""Where a finger has to go to bring each tool onto its target.

The game draws a held tool at the finger plus a fixed offset and tests the tool's
bounding box against a small target rectangle; some tools are dropped or cancelled when
the finger leaves an allowed range. The image sizes below are chosen so that a natural
drag reaches every target, and `table()` records, for each tool, the finger point that
puts the tool's working part (chest piece, electrode, muzzle, ...) on its target.

Units: design points, y up. Offsets and working points are relative to the sprite centre.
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
    "phase_2_Needle_use.png": (140, 280),
    "phase_2_Mask_use.png": (1300, 400),
    "phase_3_plucker_Bottom.png": (110, 80),
    "phase_3_plucker2_Bottom.png": (110, 80),
    "phase_3_ct_Top.png": (150, 150),
    "phase_3_ct_Bottom.png": (150, 150),
    "phase_3_Band_Aid.png": (112, 52),
    "phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png": (140, 140),
    "phase_4_Glass.png": (52, 140),
    "phase_4_Tissue.png": (92, 80),
    "phase_4_Powder_Bottle.png": (92, 140),
    "phase_4_Thermometert.png": (200, 220),
    "phase_4_Band_Aid.png": (120, 56),
}

# offset: sprite centre = finger + offset; allowed: finger bounds while dragging
# (xmax/ymax are the drop-out or cancel limits); working: the part that should land on
# the target; finger: an explicit finger point where the working part cannot be put on
# the target inside the allowed range.
TOOLS = [
    dict(phase=1, tool="stethoscope", image="phase_1_Stethoscope_use.png", scale=(1, 1), offset=(-280, 0),
         target=(459, 470), target_size=(0.1, 0.1), allowed=dict(xmax=550), working=(262, 80)),
    dict(phase=1, tool="syringe", image="phase_1_Glass.png", scale=(1, 1), offset=(0, 0),
         target=(255, 310), target_size=(5, 5), allowed={}, working=(0, 0)),
    dict(phase=1, tool="gel bottle", image="phase_1_Cream_Bottle_use.png", scale=(1, 1), offset=(0, 0),
         target=(361, 398), target_size=(0.1, 0.1), allowed={}, working=(0, -60)),
    # The probe hangs 100 below the finger and is dropped above y 450: coming up from the
    # tray, its top edge meets the belly first, and the scene changes at once.
    dict(phase=1, tool="probe", image="phase_1_Bionuclear_use.png", scale=(1, 1), offset=(-40, -100),
         target=(359, 315), target_size=(1, 1), allowed=dict(ymax=450), working=(0, -60), finger=(399, 360)),
    # The scanner's target lies low; its tall picture (head at the finger) covers it from the chest.
    dict(phase=1, tool="scanner", image="phase_1_Scanner_use.png", scale=(1, 1), offset=(100, -200),
         target=(519, 100), target_size=(1, 1), allowed=dict(ymax=600), working=(-100, 200), finger=(399, 350)),
    dict(phase=2, tool="blood pressure cuff", image="phase_2_Body.png", scale=(1, 1), offset=(0, 0),
         target=(442, 435), target_size=(0.1, 0.1), allowed={}, working=(35, 30)),
    dict(phase=2, tool="ECG wire", image="phase_2_Wire.png", scale=(1, 1), offset=(-200, 0),
         target=(361, 428), target_size=(0.1, 0.1), allowed=dict(xmax=478.9), working=(195, 55)),
    dict(phase=2, tool="thermometer", image="phase_2_Thermometert.png", scale=(1, 1), offset=(0, 0),
         target=(370, 823), target_size=(0.1, 0.1), allowed={}, working=(-70, 60)),
    # The needle tip shown is (150, -220) from the finger and the drag is cancelled once the
    # tip has risen to y 250; the test is on the invisible tube under the finger.
    dict(phase=2, tool="drip needle", image="phase_2_Needle_use.png", scale=(1, 1), offset=(0, 0),
         target=(600, 291), target_size=(0.1, 0.1), allowed=dict(ymax=469.9), working=(0, 0)),
    dict(phase=2, tool="oxygen mask", image="phase_2_Mask_use.png", scale=(1, 1), offset=(550, -100),
         target=(358, 730), target_size=(0.1, 0.1), allowed={}, working=(-568, 110)),
    dict(phase=3, tool="clamp 1", image="phase_3_plucker_Bottom.png", scale=(1, 1), offset=(0, 0),
         target=(325, 405), target_size=(1, 1), allowed={}, working=(0, 0)),
    dict(phase=3, tool="clamp 2", image="phase_3_plucker2_Bottom.png", scale=(1, 1), offset=(0, 0),
         target=(495, 265), target_size=(1, 1), allowed={}, working=(0, 0)),
    dict(phase=3, tool="scissors", image="phase_3_ct_Top.png", scale=(1, 1), offset=(0, 0),
         target=(355, 318), target_size=(1, 1), allowed={}, working=(0, 0)),
    dict(phase=3, tool="band-aid", image="phase_3_Band_Aid.png", scale=(1, 1), offset=(0, 0),
         target=(428, 415), target_size=(0.5, 0.5), allowed={}, working=(0, 0)),
    dict(phase=4, tool="eye dropper", image="phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png",
         scale=(0.7, 0.7), offset=(0, 0), target=(288, 702), target_size=(0.1, 0.1), allowed={},
         working=(-25, -40)),
    dict(phase=4, tool="drop bottle (right eye)", image="phase_4_Glass.png", scale=(1, 1), offset=(0, 0),
         target=(493, 702), target_size=(0.1, 0.1), allowed={}, working=(0, -50)),
    dict(phase=4, tool="tissue", image="phase_4_Tissue.png", scale=(1.35, 1.35), offset=(0, 0),
         target=(394, 553), target_size=(0.1, 0.1), allowed={}, working=(0, 0)),
    dict(phase=4, tool="powder", image="phase_4_Powder_Bottle.png", scale=(0.8, 0.8), offset=(0, 0),
         target=(394, 360), target_size=(0.1, 0.2), allowed={}, working=(0, 30)),
    dict(phase=4, tool="thermometer", image="phase_4_Thermometert.png", scale=(0.8, 0.8), offset=(0, 0),
         target=(397, 720), target_size=(0.1, 0.1), allowed={}, working=(-56, 48)),
    dict(phase=4, tool="band-aid", image="phase_4_Band_Aid.png", scale=(0.8, 0.8), offset=(0, 0),
         target=(398, 319), target_size=(0.1, 0.1), allowed={}, working=(0, 0)),
]

# Tray tools as placed at rest: (image, x, y, scale x, scale y). Touch tests of one phase
# run independently, so two trays that overlap would both be picked by one touch.
TRAYS = {
    1: [("phase_1_Stethoscop.png", 90, 180, 1, 1), ("Injection.png", 255, 180, 1, 1),
        ("phase_1_Cream_Bottle.png", 401, 180, 1, 1), ("phase_1_Bionuclear.png", 585, 168, 1, 1),
        ("phase_1_Scanner.png", 700, 175, 1.2, 1.2)],
    2: [("phase_2_Blood_Pressure_Check_Machine.png", 75, 161, 0.7, 0.7), ("phase_2_ECG_Machine.png", 222, 143, 0.8, 0.8),
        ("phase_2_Thermometert.png", 348, 162, 0.6, 0.6), ("phase_2_Needle_panel.png", 494, 140, 0.9, 1.1),
        ("phase_2_Mask_panel.png", 668, 161, 0.8, 0.8)],
    # phase 3 trays pulse up to 1.1
    3: [("phase_3_Plincer_1.png", 90, 190, 1.1, 1.1), ("phase_3_Plincer_2.png", 250, 190, 1.1, 1.1),
        ("phase_3_Scissor.png", 420, 190, 1.1, 1.1), ("phase_3_phase_3_Bain_Aid.png", 540, 180, 1.1, 1.1),
        ("phase_3_panel_Towel.png", 685, 180, 1.1, 1.1)],
    4: [("phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png", 77, 163, 0.7, 0.7),
        ("phase_4_Selected_Fruit_Final_9_0003_Tissue_Papper.png", 221, 157, 0.8, 0.8),
        ("phase_4_Selected_Fruit_Final_9_0002_Powder.png", 367, 157, 0.7, 1),
        ("phase_4_Selected_Fruit_Final_9_0001_Themometer.png", 516, 155, 0.85, 1.1),
        ("phase_4_Selected_Fruit_Final_9_0000_Bain_aid_panel.png", 675, 160, 0.8, 0.8)],
}


def _tool(image):
    for t in TOOLS:
        if t["image"] == image:
            return t
    raise KeyError(image)


def working_point_px(image, w, h):
    """Image coordinates (y down) of the tool's working part, drawn at its natural size."""
    wx, wy = _tool(image)["working"]
    sx, sy = _tool(image)["scale"]
    return w / 2 + wx / sx, h / 2 - wy / sy


def finger_for(t):
    if "finger" in t:
        return tuple(t["finger"])
    return (t["target"][0] - t["offset"][0] - t["working"][0],
            t["target"][1] - t["offset"][1] - t["working"][1])


def box_at(t, finger, size):
    w, h = size[0] * t["scale"][0], size[1] * t["scale"][1]
    cx, cy = finger[0] + t["offset"][0], finger[1] + t["offset"][1]
    return (cx - w / 2, cy - h / 2, w, h)


def covers(box, t):
    x, y, w, h = box
    tx, ty = t["target"]
    tw, th = t["target_size"]
    return x <= tx + tw and tx <= x + w and y <= ty + th and ty <= y + h


def allowed(t, finger):
    a = t["allowed"]
    return finger[0] <= a.get("xmax", 1e9) and finger[1] <= a.get("ymax", 1e9)


def table():
    rows = []
    for t in TOOLS:
        f = finger_for(t)
        size = SIZES[t["image"]]
        box = box_at(t, f, size)
        rows.append(dict(phase=t["phase"], tool=t["tool"], image=t["image"], scale=list(t["scale"]),
                         offset=list(t["offset"]), target=list(t["target"]), target_size=list(t["target_size"]),
                         allowed=t["allowed"], finger=list(f), box_at_finger=[round(v, 2) for v in box],
                         reaches=covers(box, t) and allowed(t, f)))
    trays = {str(p): [dict(image=i, x=x, y=y, sx=sx, sy=sy) for i, x, y, sx, sy in v] for p, v in TRAYS.items()}
    return {"tools": rows, "trays": trays,
            "note": "design points, y up; finger = where the finger goes so the held tool meets its target"}
