"""Phase 4 (newborn care): eye dropper, drop bottle with its medicine and bulb, drops,
sore-eye overlays, tissue and nose spots, powder, thermometer and band-aid."""
import math

from registry import add_image
from style import (OUTLINE, WHITE, CREAM, PINK, PINK_DARK, ROSE, RED, YELLOW, GOLD, MINT, MINT_DARK,
                   GREEN, SKY, BLUE, BLUE_DARK, LAVENDER, PURPLE, ORANGE, PEACH, STEEL, GREY, GLASS, NAVY,
                   paint, rrect, ellipse, circle, smooth, poly, line, shine, shaded, heart_path, card,
                   drop_path, darker, lighter, vgrad, text)
import reach
import trays
import art_tools2
import art_tools3

DEPENDS_ON = ("style.py", "reach.py", "trays.py", "art_tools2.py", "art_tools3.py")

MEDICINE = (0.45, 0.75, 1.0)
DROPPER = "phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png"


def dropper(c, cx, cy, s, ang=-0.6):
    """Glass pipette with a rubber bulb; tip to the lower left."""
    c.save()
    c.translate(cx, cy)
    c.rotate(ang)
    c.scale(s, s)
    poly(c, [(-10, 20), (10, 20), (3, 70), (-3, 70)])
    paint(c, GLASS, OUTLINE, 4)
    rrect(c, -12, -30, 24, 54, 8)
    paint(c, GLASS, OUTLINE, 4.5)
    rrect(c, -8, -6, 16, 28, 6)
    paint(c, MEDICINE, None, alpha=0.8)
    smooth(c, [(-14, -28), (-18, -56), (0, -74), (18, -56), (14, -28)], True)
    paint(c, shaded(ROSE, -74, -28), OUTLINE, 5)
    shine(c, -6, -56, 4, 8, 0, 0.6)
    c.restore()


def dropper_tray(cv):
    # also the dropper the finger carries: its tip, low on the left, is its working point
    trays.tile(cv, DROPPER, lighter(SKY, 0.55), 28, 140, 140,
               lambda c, w, h: dropper(c, w / 2, h / 2 + 3, 1.0, 0.62))


def drop_glass(cv):
    """Eye-drop bottle held tip down; its medicine and bulb are child sprites."""
    c = cv.ctx
    w, h = cv.w, cv.h
    poly(c, [(w / 2 - 8, h - 40), (w / 2 + 8, h - 40), (w / 2 + 3, h - 4), (w / 2 - 3, h - 4)])
    paint(c, WHITE, OUTLINE, 4)
    rrect(c, 4, 38, w - 8, h - 78, 14)
    paint(c, GLASS, OUTLINE, 4.5)
    rrect(c, 10, 76, w - 20, 30, 6)
    paint(c, WHITE, OUTLINE, 2.5)
    heart_path(c, w / 2, 91, 7)
    paint(c, ROSE, None)


def medicine(cv):
    c = cv.ctx
    rrect(c, 2, 2, cv.w - 4, cv.h - 4, 10)
    paint(c, MEDICINE, None, alpha=0.55)


def bulb(cv, pushed):
    c = cv.ctx
    w = cv.w
    h = 40 if not pushed else 30
    top = 4 + (40 - h)
    smooth(c, [(8, top + h), (4, top + h * 0.4), (w / 2, top), (w - 4, top + h * 0.4), (w - 8, top + h)], True)
    paint(c, shaded(ROSE, top, top + h), OUTLINE, 4.5)
    rrect(c, 6, 40, w - 12, 10, 4)
    paint(c, darker(ROSE, 0.15), OUTLINE, 3)


def drops(cv):
    """The drop falling from the bottle's tip into the eye. The game puts this picture's
    bottom edge on the eye with the bottle over its upper part, so the drops sit at the
    bottom, just below the tip. Near white with a dark rim and a glint: it shows on the
    blue iris behind it."""
    c = cv.ctx
    w, h = cv.w, cv.h
    drop_path(c, w / 2, h - 40, 18)
    paint(c, (0.9, 0.98, 1.0), NAVY, 5)
    shine(c, w / 2 - 6, h - 46, 5, 8, 0, 1.0)
    drop_path(c, w / 2, h - 11, 8)
    paint(c, (0.9, 0.98, 1.0), NAVY, 4)


def sore_eye(cv):
    """Puffy, teary rim around the eye; the drops take it away."""
    c = cv.ctx
    cx, cy = cv.w / 2, cv.h / 2
    ellipse(c, cx, cy, cv.w / 2 - 4, cv.h / 2 - 4)
    c.set_source_rgba(1.0, 0.45, 0.5, 0.45)
    c.set_line_width(10)
    c.stroke()
    for k in range(5):
        a = math.pi * (0.1 + k * 0.2)
        circle(c, cx + (cv.w / 2 - 8) * math.cos(a), cy + (cv.h / 2 - 8) * math.sin(a), 4)
        c.set_source_rgba(1.0, 0.55, 0.55, 0.7)
        c.fill()
    drop_path(c, cx + cv.w / 2 - 14, cy + cv.h / 2 - 18, 6)
    paint(c, lighter(MEDICINE, 0.3), OUTLINE, 2, alpha=0.9)


def nose_spot(cv):
    c = cv.ctx
    smooth(c, [(4, cv.h / 2), (cv.w / 2, 3), (cv.w - 4, cv.h / 2), (cv.w / 2, cv.h - 3)], True)
    paint(c, (0.72, 0.88, 0.45), darker(GREEN, 0.2), 2.5, alpha=0.9)


def tissue_box(cv):
    trays.tile(cv, "phase_4_Selected_Fruit_Final_9_0003_Tissue_Papper.png", lighter(MINT, 0.5), 26, 140, 130,
               tissue_box_icon)


def tissue_box_icon(c, w, h):
    rrect(c, 20, h * 0.42, w - 40, h * 0.42, 12)
    paint(c, shaded(SKY, h * 0.42, h * 0.84), OUTLINE, 5)
    for x in (w * 0.3, w * 0.5, w * 0.7):
        heart_path(c, x, h * 0.66, 8)
        paint(c, WHITE, None)
    smooth(c, [(w * 0.35, h * 0.45), (w * 0.4, h * 0.18), (w * 0.55, h * 0.12), (w * 0.62, h * 0.3),
               (w * 0.66, h * 0.45)], True)
    paint(c, WHITE, OUTLINE, 4.5)


def tissue(cv):
    """The tissue held by its lower-left corner: the game centres this picture on the
    finger on the nose, and the nose spots lie just below; the cloth hangs up and to the
    right of the finger, so the child sees the spots fade while rubbing."""
    c = cv.ctx
    w, h = cv.w, cv.h
    cx, cy = w / 2, h / 2
    smooth(c, [(cx - 6, cy + 1), (cx + 2, cy - 22), (cx + 14, h - 76), (w - 10, 6), (w - 4, cy - 14),
               (w - 14, cy + 1), (cx + 18, cy - 4)], True, 0.7)
    paint(c, WHITE, OUTLINE, 4.5)
    line(c, [(cx + 12, cy - 18), (w - 18, cy - 28)], lighter(SKY, 0.2), 3)
    line(c, [(cx + 18, 16), (w - 20, 12)], lighter(SKY, 0.2), 3)


def powder_bottle(c, cx, cy, w, h):
    rrect(c, cx - w / 2, cy - h / 2 + h * 0.2, w, h * 0.8, w * 0.3)
    paint(c, shaded(lighter(PINK, 0.2), cy - h / 2, cy + h / 2), OUTLINE, 5)
    rrect(c, cx - w * 0.32, cy - h / 2, w * 0.64, h * 0.24, 10)
    paint(c, WHITE, OUTLINE, 5)
    for k in range(3):
        circle(c, cx - w * 0.14 + k * w * 0.14, cy - h / 2 + h * 0.08, 2.5)
        paint(c, OUTLINE, None)
    rrect(c, cx - w * 0.34, cy - h * 0.02, w * 0.68, h * 0.3, 8)
    paint(c, WHITE, None)
    from style import star_path
    star_path(c, cx, cy + h * 0.13, w * 0.14, w * 0.06)
    paint(c, GOLD, None)


def powder_tray(cv):
    trays.tile(cv, "phase_4_Selected_Fruit_Final_9_0002_Powder.png", lighter(PINK, 0.55), 26, 100, 130,
               lambda c, w, h: powder_bottle(c, w / 2, h / 2 - 6, w * 0.5, h * 0.7))


def powder_use(cv):
    """Held tipped over, shaker cap to the lower left: the game puffs the cloud there,
    30 left of and 40 below the finger."""
    c = cv.ctx
    c.save()
    c.translate(cv.w / 2 + 4, cv.h / 2 - 4)
    c.rotate(math.radians(-144))
    powder_bottle(c, 0, 0, 40, 100)
    c.restore()


def thermo_tray(cv):
    trays.tile(cv, "phase_4_Selected_Fruit_Final_9_0001_Themometer.png", lighter(YELLOW, 0.5), 26, 130, 110,
               lambda c, w, h: art_tools2.ir_thermometer(c, w / 2 + 4, h / 2 - 12, 0.55, SKY))


# Parked at (489, 659) at scale 0.8, with its sensor on the working point beside the
# forehead, the gun would cover the baby's right eye at about (500, 634): it is drawn
# turned, rising to the upper right over the brow, its handle short of the eye. The
# picture is tall enough to hold it.
THERMO_TURN = math.radians(-35)
THERMO_SCALE = 0.62


def thermo_use(cv):
    c = cv.ctx
    mx, my = reach.working_point_px("phase_4_Thermometert.png", cv.w, cv.h)
    sx, sy = -92 * THERMO_SCALE, -33 * THERMO_SCALE  # the sensor's face, from the gun's origin
    ca, sa = math.cos(THERMO_TURN), math.sin(THERMO_TURN)
    ox, oy = mx - (sx * ca - sy * sa), my - (sx * sa + sy * ca)
    c.save()
    c.translate(ox, oy)
    c.rotate(THERMO_TURN)
    art_tools2.ir_thermometer(c, 0, 0, THERMO_SCALE, SKY)
    c.restore()


def bandaid_panel(cv):
    def icon(c, w, h):
        art_tools3.band_aid(c, w / 2, h / 2 - 6, w * 0.74, h * 0.3, -0.45)
        art_tools3.band_aid(c, w / 2, h / 2 - 6, w * 0.74, h * 0.3, 0.45)
    trays.tile(cv, "phase_4_Selected_Fruit_Final_9_0000_Bain_aid_panel.png", lighter(PEACH, 0.5), 26, 140, 120, icon)


def bandaid_use(cv):
    art_tools3.band_aid(cv.ctx, cv.w / 2, cv.h / 2, cv.w - 8, cv.h - 8)


def _reg():
    add_image(DROPPER, *trays.size(DROPPER), dropper_tray)
    add_image("phase_4_Glass.png", *reach.SIZES["phase_4_Glass.png"], drop_glass)
    add_image("phase_4_Medicine.png", 40, 54, medicine)
    add_image("phase_4_Normal.png", 52, 130, bulb, pushed=False)
    add_image("phase_4_Push.png", 52, 130, bulb, pushed=True)
    add_image("phase_4_Drops.png", 52, 170, drops)
    add_image("phase_4_L.png", 110, 94, sore_eye)
    add_image("phase_4_R.png", 110, 94, sore_eye)
    add_image("s1.png", 28, 22, nose_spot)
    add_image("phase_4_Selected_Fruit_Final_9_0003_Tissue_Papper.png",
              *trays.size("phase_4_Selected_Fruit_Final_9_0003_Tissue_Papper.png"), tissue_box)
    add_image("phase_4_Tissue.png", *reach.SIZES["phase_4_Tissue.png"], tissue)
    add_image("phase_4_Selected_Fruit_Final_9_0002_Powder.png", *trays.size("phase_4_Selected_Fruit_Final_9_0002_Powder.png"),
              powder_tray)
    add_image("phase_4_Powder_Bottle.png", *reach.SIZES["phase_4_Powder_Bottle.png"], powder_use)
    add_image("phase_4_Selected_Fruit_Final_9_0001_Themometer.png",
              *trays.size("phase_4_Selected_Fruit_Final_9_0001_Themometer.png"), thermo_tray)
    add_image("phase_4_Thermometert.png", *reach.SIZES["phase_4_Thermometert.png"], thermo_use)
    add_image("phase_4_Selected_Fruit_Final_9_0000_Bain_aid_panel.png",
              *trays.size("phase_4_Selected_Fruit_Final_9_0000_Bain_aid_panel.png"), bandaid_panel)
    add_image("phase_4_Band_Aid.png", *reach.SIZES["phase_4_Band_Aid.png"], bandaid_use)


_reg()
