"""Scene layouts for the previews: where the game puts each picture (design points, y up).

`*_use` scenes show the tools where the game leaves them on their targets, with the
target points marked, to judge whether the pictures line up with the puppets. The trays
and the targets come from the game's own tool tables (`mivolune --dump-tools FILE`, then
`preview.py --tools FILE`); without them the rooms are drawn without trays and marks.
"""
import json

import registry
import art_mom
import art_baby
from preview import puppet

_TOOLS = {}  # phase -> the tools of `mivolune --dump-tools`


def load_tools(path):
    with open(path) as f:
        for p in json.load(f)["phases"]:
            _TOOLS[p["phase"]] = p["tools"]


def marks(s, phase):
    for t in _TOOLS.get(phase, []):
        s.mark(t["target"][0], t["target"][1])


def child(s, parent, px, py, name, lx, ly, scale=1.0):
    """A child sprite at (lx, ly) in its parent's space (origin: parent's lower-left)."""
    w, h = registry.size_of(parent)
    s.sprite(name, px - w / 2 + lx, py - h / 2 + ly, scale)


def corner(s):
    s.sprite("menu.png", 75, 950, 0.77)
    s.sprite("pop-up-button.png", 95, 350)


def title(s):
    s.sprite("mainbg-Ipad.png", 384, 512)
    s.sprite("chair1.png", 326, 251)
    puppet(s, art_mom.RIG, 18, -155)
    s.sprite("panel.png", 381, 132)
    s.sprite("phon1.png", 169, 195)
    s.sprite("phon.png", 139, 255)
    s.sprite("play_bag.png", 427, 307 - registry.size_of("play_bag.png")[1] / 2)
    s.sprite("popup.png", 403, 978)
    s.sprite("bay_item.png", 175, 958)
    s.sprite("baby.png", 420, 931)
    s.sprite("body1.png", 578, 900)
    s.sprite("face.png", 587, 942)
    s.sprite("soundon.png", 90, 550, 1, 0.8)
    s.sprite("title_new.png", 314, 888)


def select(s):
    s.sprite("bg.png", 384, 512)
    s.sprite("phase1.png", 248, 679)
    s.sprite("phase2.png", 539, 492, alpha=150 / 255)
    s.sprite("phase3.png", 287, 260, alpha=150 / 255)
    s.sprite("back.png", 127, 923, 1, 0.8)
    s.sprite("body1.png", 583, 874)
    s.sprite("face.png", 590, 912)


def trays(s, phase):
    for t in _TOOLS.get(phase, []):
        r = t["tray"]
        s.sprite(r["image"], r["x"], r["y"], r["sx"], r["sy"])


def phase1(s):
    s.sprite("phase_1_ipad.png", 384, 512)
    s.sprite("phase_1_Chair.png", 350, 525)
    puppet(s, art_mom.RIG, 38, -15)
    s.sprite("phase_1_Tray.png", 385, 145)
    trays(s, 1)
    corner(s)


def phase1_use(s):
    s.sprite("phase_1_ipad.png", 384, 512)
    s.sprite("phase_1_Chair.png", 350, 525)
    puppet(s, art_mom.RIG, 38, -15)
    s.sprite("phase_1_Selected_Fruit_Final_9_0000_Tube_Ani_3.png", 38 + 390, -15 + 310)
    s.sprite("phase_1_Tray.png", 385, 145)
    s.sprite("phase_1_Stethoscope_use.png", 203, 372)
    s.sprite("phase_1_Cream_Bottle_use.png", 395, 415)
    s.sprite("h1.png", 700, 505)
    s.sprite("phase_1_moni_3.png", 700, 365)
    s.sprite("phase_1_Scanner_use.png", 519 - 20, 150)
    # the syringe in the arm: barrel rotated 120 degrees with its parts
    bx, by = 163, 471
    s.sprite_group("phase_1_Glass.png", bx, by, 120, [
        ("phase_1_Handle.png", 23, -5), ("phase_1_Top.png", 23, 13), ("phase_1_Water.png", 23, 60),
        ("phase_1_number.png", 23, 60), ("phase_1_Needle.png", 23, 130)])
    s.sprite("phase_1_Blue_Tray-copy.png", 402, 212)
    s.sprite("phase_1_bld_anim3.png", 410, 215)
    marks(s, 1)


def phase2(s):
    s.sprite("phase_2_Ipad.png", 384, 512)
    s.sprite("phase_2_Chair.png", 300, 525)
    puppet(s, art_mom.RIG, 10, -35)
    s.sprite("phase_2_Bottle_Stand.png", 800, 453)
    s.sprite("nb1.png", 618, 470)
    s.sprite("phase_2_Tray.png", 385, 145)
    trays(s, 2)
    corner(s)


def phase2_use(s):
    s.sprite("phase_2_Ipad.png", 384, 512)
    s.sprite("phase_2_Chair.png", 300, 525)
    puppet(s, art_mom.RIG, 10, -35)
    s.sprite("phase_2_Bottle_Stand.png", 800, 453)
    s.sprite("phase_2_b3.png", 618, 470)
    s.sprite("phase_2_Tray.png", 385, 145)
    s.sprite("phase_2_Body.png", 520, 399)
    child(s, "phase_2_Body.png", 520, 399, "phase_2_Selected_Fruit_Final_9_0001_Vector-Smart-Object.png", 270, 90)
    child(s, "phase_2_Body.png", 520, 399, "phase_2_Arrow.png", 35, 110)
    s.sprite("phase_2_Wire.png", 166, 373)
    s.sprite("phase_2_M2.png", 700, 444)
    s.sprite("phase_2_Laser.png", 398, 820)
    s.sprite("phase_2_Thermometert.png", 474, 765)
    s.sprite("phase_2_Display.png", 392, 931)
    child(s, "phase_2_Display.png", 392, 931, "tFinal.png", 110, 50)
    s.sprite("phase_2_Needle_use.png", 580, 331)
    s.sprite("phase_2_Mask_use.png", 938, 550)
    marks(s, 2)


def phase3(s):
    s.sprite("phase_3_Ipad.png", 384, 512)
    s.sprite("phase_3_Chair.png", 350, 525)
    s.sprite("phase_3_Hand.png", 642, 504)
    puppet(s, art_baby.RIG, 40, 40, {"blips_17.png": "blips_5.png"})
    s.sprite("phase_3_Full.png", 40 + 360, 40 + 239)
    s.sprite("phase_3_Tray.png", 385, 145)
    trays(s, 3)
    corner(s)


def phase3_use(s):
    s.sprite("phase_3_Ipad.png", 384, 512)
    s.sprite("phase_3_Chair.png", 350, 525)
    s.sprite("phase_3_Hand.png", 642, 504)
    puppet(s, art_baby.RIG, 40, 40)
    s.sprite("phase_3_Full.png", 40 + 360, 40 + 239)
    s.sprite("phase_3_Tray.png", 385, 145)
    for a, b, p in (("phase_3_pl1_Top.png", "phase_3_plucker_Bottom.png", (325, 405)),
                    ("phase_3_pl_Top.png", "phase_3_plucker2_Bottom.png", (495, 265)),
                    ("phase_3_ct_Bottom.png", "phase_3_ct_Top.png", (355, 318))):
        s.sprite(a, *p)
        s.sprite(b, *p)
    s.sprite("phase_3_Band_Aid.png", 40 + 388, 40 + 376)
    marks(s, 3)


def phase3_wrap(s):
    s.sprite("phase_3_Ipad.png", 384, 512)
    s.sprite("phase_3_Chair.png", 350, 525)
    puppet(s, art_baby.RIG, 40, 40, {"blips_17.png": "blips_16.png"})
    s.sprite("phase_3_Band_Aid.png", 40 + 388, 40 + 376)
    s.sprite("phase_3_use_Towel.png", 428, 530)
    s.sprite("Blancat_Use_Part_5.png", 439, 576)
    s.sprite("Blancat_Use_Part_2.png", 291, 581)
    s.sprite("b6.png", 420, 580)


def phase4(s):
    s.sprite("phase_4_Ipad.png", 384, 512)
    s.sprite("phase_4_Bed.png", 442, 554)
    bx, by = 10, -55
    puppet(s, art_baby.RIG, bx, by, {"blips_17.png": "blips_5.png"})
    s.sprite("phase_4_L.png", bx + 287, by + 677)
    s.sprite("phase_4_R.png", bx + 483, by + 677)
    s.sprite("s1.png", bx + 374, by + 596)
    s.sprite("s1.png", bx + 394, by + 596)
    s.sprite("phase_4_Tray.png", 385, 145)
    trays(s, 4)
    corner(s)


def phase4_use(s):
    s.sprite("phase_4_Ipad.png", 384, 512)
    s.sprite("phase_4_Bed.png", 442, 554)
    bx, by = 10, -55
    puppet(s, art_baby.RIG, bx, by)
    s.sprite("phase_4_Drops.png", bx + 283, by + 746)
    s.sprite("phase_4_Glass.png", 288, 713)
    child(s, "phase_4_Glass.png", 288, 713, "phase_4_Medicine.png", 26, 60)
    child(s, "phase_4_Glass.png", 288, 713, "phase_4_Normal.png", 26, 70)
    s.sprite("phase_4_Tissue.png", 394, 553, 1.35)
    s.sprite("phase_4_Powder_Bottle.png", 394, 360, 0.8)
    s.sprite("phase_2_Laser.png", 405, 706)
    s.sprite("phase_4_Thermometert.png", 489, 659, 0.8)
    s.sprite("phase_2_Display.png", 382, 867)
    child(s, "phase_2_Display.png", 382, 867, "t5.png", 100, 50)
    s.sprite("phase_3_Band_Aid.png", bx + 388, by + 376)
    s.sprite("phase_4_Tray.png", 385, 145)
    marks(s, 4)


SCENES = {"title": title, "select": select, "phase1": phase1, "phase1_use": phase1_use, "phase2": phase2,
          "phase2_use": phase2_use, "phase3": phase3, "phase3_use": phase3_use, "phase3_wrap": phase3_wrap,
          "phase4": phase4, "phase4_use": phase4_use}
