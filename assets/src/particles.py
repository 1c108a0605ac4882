"""The game's particle descriptions (particle-editor property lists).

Bursts (a finite duration) are used where the game adds a new emitter for each event;
continuous ones (duration -1) for ambient effects that stay on screen.
"""
from registry import add_plist

DEPENDS_ON = ("plist_writer.py",)

GRAVITY, RADIAL = 0, 1
ALPHA = (770, 771)      # src alpha, one minus src alpha
ADD = (770, 1)          # src alpha, one: glowing sparkles


def emitter(texture, max_particles, duration, life, life_var, speed, speed_var, angle, angle_var,
            start_color, finish_color, start_size, finish_size, gravity=(0, 0), source=(0, 0),
            source_var=(0, 0), start_size_var=0, finish_size_var=0, start_color_var=(0, 0, 0, 0),
            finish_color_var=(0, 0, 0, 0), rotation=(0, 0, 0, 0), radial_accel=(0, 0), tangential_accel=(0, 0),
            blend=ALPHA, emitter_type=GRAVITY, radius=(0, 0, 0), rotate_per_second=(0, 0)):
    rs, rsv, re, rev = rotation
    d = {
        "configName": texture.replace(".png", ""),
        "emitterType": emitter_type,
        "maxParticles": max_particles,
        "duration": float(duration),
        "particleLifespan": float(life),
        "particleLifespanVariance": float(life_var),
        "speed": float(speed),
        "speedVariance": float(speed_var),
        "angle": float(angle),
        "angleVariance": float(angle_var),
        "gravityx": float(gravity[0]),
        "gravityy": float(gravity[1]),
        "sourcePositionx": float(source[0]),
        "sourcePositiony": float(source[1]),
        "sourcePositionVariancex": float(source_var[0]),
        "sourcePositionVariancey": float(source_var[1]),
        "startParticleSize": float(start_size),
        "startParticleSizeVariance": float(start_size_var),
        "finishParticleSize": float(finish_size),
        "finishParticleSizeVariance": float(finish_size_var),
        "rotationStart": float(rs),
        "rotationStartVariance": float(rsv),
        "rotationEnd": float(re),
        "rotationEndVariance": float(rev),
        "radialAcceleration": float(radial_accel[0]),
        "radialAccelVariance": float(radial_accel[1]),
        "tangentialAcceleration": float(tangential_accel[0]),
        "tangentialAccelVariance": float(tangential_accel[1]),
        "maxRadius": float(radius[0]),
        "maxRadiusVariance": float(radius[1]),
        "minRadius": float(radius[2]),
        "rotatePerSecond": float(rotate_per_second[0]),
        "rotatePerSecondVariance": float(rotate_per_second[1]),
        "blendFuncSource": blend[0],
        "blendFuncDestination": blend[1],
        "textureFileName": texture,
    }
    for prefix, col, var in (("startColor", start_color, start_color_var),
                             ("finishColor", finish_color, finish_color_var)):
        for i, ch in enumerate(("Red", "Green", "Blue", "Alpha")):
            d[prefix + ch] = float(col[i])
            d[prefix + "Variance" + ch] = float(var[i])
    return d


def _e(**kw):
    return lambda: emitter(**kw)


PINKISH = (1.0, 0.45, 0.6, 1.0)
GOLDEN = (1.0, 0.85, 0.3, 1.0)
FADE = lambda c: (c[0], c[1], c[2], 0.0)  # noqa: E731

DESCRIPTIONS = {
    # a burst of hearts rising from where a tool reached its target
    "heartparticle.plist": _e(texture="particle_heart.png", max_particles=24, duration=0.35, life=1.1, life_var=0.3,
                              speed=170, speed_var=60, angle=90, angle_var=70, gravity=(0, -120),
                              start_color=PINKISH, finish_color=FADE(PINKISH), start_color_var=(0, 0.15, 0.1, 0),
                              start_size=44, start_size_var=12, finish_size=22, rotation=(0, 25, 0, 40)),
    # star burst when a tool is finished
    "tool6.plist": _e(texture="particle_star.png", max_particles=30, duration=0.3, life=1.0, life_var=0.3,
                      speed=240, speed_var=80, angle=90, angle_var=180, gravity=(0, -200),
                      start_color=GOLDEN, finish_color=(1.0, 0.6, 0.3, 0.0), start_color_var=(0, 0.1, 0.3, 0),
                      start_size=40, start_size_var=12, finish_size=14, rotation=(0, 90, 360, 90)),
    # completion: stars flung out from the middle of the screen in a widening, turning ring,
    # big enough to see round a blanket or a board; over in about three seconds
    "screen_Complete.plist": _e(texture="particle_star.png", max_particles=200, duration=1.2, life=1.6, life_var=0.3,
                                speed=0, speed_var=0, angle=90, angle_var=180, emitter_type=RADIAL,
                                radius=(160, 120, 660), rotate_per_second=(50, 30), source=(384, 512),
                                start_color=(1, 0.85, 0.3, 1), finish_color=(1, 0.55, 0.75, 0.25),
                                start_color_var=(0, 0.15, 0.5, 0), start_size=66, start_size_var=20, finish_size=30,
                                finish_size_var=8, rotation=(0, 180, 360, 180)),
    # countdown while the result board shows: sparks circling once per 5 s like a clock hand
    "timer_particle.plist": _e(texture="particle_spark.png", max_particles=80, duration=5.0, life=1.2, life_var=0.2,
                               speed=0, speed_var=0, angle=90, angle_var=0, emitter_type=RADIAL,
                               radius=(250, 6, 240), rotate_per_second=(-72, 0),
                               start_color=GOLDEN, finish_color=(1.0, 0.5, 0.3, 0.0),
                               start_size=30, start_size_var=6, finish_size=10,
                               source=(384, 512)),
    # burst on the chosen phase button
    "levelselection.plist": _e(texture="particle_star.png", max_particles=40, duration=0.4, life=0.9, life_var=0.3,
                               speed=260, speed_var=90, angle=90, angle_var=180, gravity=(0, -150),
                               start_color=(0.5, 0.8, 1.0, 1.0), finish_color=(1.0, 1.0, 1.0, 0.0),
                               start_color_var=(0.4, 0.2, 0.0, 0), start_size=30, start_size_var=12,
                               finish_size=12, rotation=(0, 90, 360, 90)),
    # green splats when a germ is tapped away
    "jermsparticle.plist": _e(texture="particle_splat.png", max_particles=26, duration=0.2, life=0.8, life_var=0.2,
                              speed=220, speed_var=70, angle=90, angle_var=180, gravity=(0, -300),
                              start_color=(0.5, 0.85, 0.2, 1.0), finish_color=(0.7, 1.0, 0.4, 0.0),
                              start_color_var=(0.1, 0.1, 0.1, 0), start_size=28, start_size_var=10, finish_size=8,
                              rotation=(0, 180, 0, 180)),
    # celebration when every germ is gone
    "zoomveiwcompletion.plist": _e(texture="particle_star.png", max_particles=80, duration=1.0, life=1.4,
                                   life_var=0.4, speed=320, speed_var=120, angle=90, angle_var=180,
                                   gravity=(0, -250), source=(384, 512),
                                   start_color=(1, 0.8, 0.3, 1), finish_color=(1, 0.4, 0.6, 0.0),
                                   start_color_var=(0, 0.2, 0.4, 0), start_size=40, start_size_var=14,
                                   finish_size=14, rotation=(0, 180, 360, 180)),
    # ambient sparkles drifting up on the title screen (placed by the game at the desk)
    "idelparticl.plist": _e(texture="particle_spark.png", max_particles=30, duration=-1, life=3.0, life_var=1.0,
                            speed=40, speed_var=15, angle=90, angle_var=30, gravity=(0, 6),
                            source=(421, 194), source_var=(330, 30),
                            start_color=(1.0, 0.85, 0.35, 0.9), finish_color=(1.0, 0.6, 0.75, 0.0),
                            start_color_var=(0, 0.15, 0.3, 0.1), start_size=22, start_size_var=8, finish_size=8),
    # ambient sparkles floating over the check-up rooms; stays where its description puts it
    "idel4.plist": _e(texture="particle_spark.png", max_particles=26, duration=-1, life=4.0, life_var=1.5,
                      speed=18, speed_var=10, angle=90, angle_var=60, gravity=(0, 4),
                      source=(384, 600), source_var=(380, 380),
                      start_color=(1.0, 0.88, 0.45, 0.75), finish_color=(1.0, 0.7, 0.8, 0.0),
                      start_color_var=(0, 0.12, 0.3, 0.2), start_size=20, start_size_var=8, finish_size=6),
    # tears running down from the eyes
    "wash (12).plist": _e(texture="particle_tear.png", max_particles=14, duration=-1, life=0.9, life_var=0.2,
                          speed=40, speed_var=15, angle=270, angle_var=20, gravity=(0, -380),
                          start_color=(0.55, 0.8, 1.0, 0.95), finish_color=(0.7, 0.9, 1.0, 0.0),
                          start_size=18, start_size_var=5, finish_size=12, source_var=(6, 2)),
    # crying drops spraying sideways, cartoon style
    "cryingpara1.plist": _e(texture="particle_tear.png", max_particles=24, duration=-1, life=0.8, life_var=0.2,
                            speed=160, speed_var=40, angle=90, angle_var=50, gravity=(0, -500),
                            start_color=(0.5, 0.78, 1.0, 1.0), finish_color=(0.6, 0.85, 1.0, 0.0),
                            start_size=20, start_size_var=6, finish_size=10),
    # a puff of baby powder
    "babyPowder.plist": _e(texture="particle_cloud.png", max_particles=20, duration=0.3, life=1.2, life_var=0.3,
                           speed=70, speed_var=30, angle=90, angle_var=120, gravity=(0, 20),
                           start_color=(1.0, 1.0, 1.0, 0.9), finish_color=(1.0, 0.95, 0.97, 0.0),
                           start_size=40, start_size_var=14, finish_size=90, finish_size_var=20,
                           source_var=(10, 6), rotation=(0, 180, 0, 180)),
}

for _name, _f in DESCRIPTIONS.items():
    add_plist(_name, _f)
