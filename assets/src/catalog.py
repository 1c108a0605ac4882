"""Imports every recipe module, which registers its assets by name."""
import art_ui        # noqa: F401  buttons, title, panels, hint hand, magnifier glass
import art_rooms     # noqa: F401  backgrounds, chairs, trays, bed, stand
import art_mom       # noqa: F401  the mother puppet's parts
import art_baby      # noqa: F401  the baby puppet's parts
import art_tools1    # noqa: F401  phase 1: check-up tools and their animations
import art_tools2    # noqa: F401  phase 2: monitoring tools
import art_tools3    # noqa: F401  phase 3: delivery tools
import art_tools4    # noqa: F401  phase 4: newborn care tools
import art_zoom      # noqa: F401  blood sample and sonography pictures
import art_particles  # noqa: F401 particle textures
import particles     # noqa: F401  particle descriptions
import sounds        # noqa: F401  voice lines, effects, music
