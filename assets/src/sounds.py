"""Voice lines, effects and music, each made from its recipe below.

Voice lines say the text of their file name. The names carry the game's spelling
("temprature", "jerms", "banded"); VOICES gives festival the words it should say so the
line sounds right. The mother speaks in festival's voice as it is; the narrator, a child,
in the same voice model made younger (audio.young_voice): higher, with a shorter vocal
tract, and every word still clear (tests/assets/check_voices.py runs a recogniser over it).
"""
import math
import os

from registry import add_sound
import audio
from audio import synth, silence, concat, mix, sox, finish

DEPENDS_ON = ("audio.py",)

MOTHER, NARRATOR = "mother", "narrator"

# file name -> (who, what festival says)
VOICES = {
    "i need some check up.mp3": (MOTHER, "I need some check up."),
    "check my heart beats.mp3": (MOTHER, "Check my heart beats."),
    "ahha injection i hate then.mp3": (MOTHER, "Ah ha, an injection! I hate them."),
    "i'm expecting a baby.mp3": (MOTHER, "I'm expecting a baby!"),
    "it's so cute.mp3": (MOTHER, "It's so cute!"),
    "oh i want to see the doctor.mp3": (MOTHER, "Oh, I want to see the doctor."),
    "oh time for oxygen.mp3": (MOTHER, "Oh, time for oxygen."),
    "aww i have delivered a baby boy.mp3": (MOTHER, "Aww, I have delivered a baby boy!"),
    "check the blood pressure.mp3": (MOTHER, "Check the blood pressure."),
    "check the temprature.mp3": (NARRATOR, "Check the temperature."),
    "mivolune hall.mp3": (NARRATOR, "Mivolune Hall!"),  # festival says mih-vuh-LOON
    "apply the gel.mp3": (NARRATOR, "Apply the gel."),
    "time for sonography.mp3": (NARRATOR, "Time for sonography!"),
    "get read of the jerms.mp3": (NARRATOR, "Get rid of the germs!"),
    "7 germs.mp3": (NARRATOR, "Germs!"),
    "cover the baby with the blenket.mp3": (NARRATOR, "Cover the baby with the blanket."),
    "put on a banded.mp3": (NARRATOR, "Put on a band-aid."),
    "put on the banded.mp3": (NARRATOR, "Put on the band-aid."),
    "put on the clips and cut the amblical code.mp3": (NARRATOR, "Put on the clips, and cut the umbilical cord."),
    "put the eye drops.mp3": (NARRATOR, "Put the eye drops."),
    "apply some emptyseptic powder.mp3": (NARRATOR, "Apply some antiseptic powder."),
    "the baby needs basic treatment.mp3": (NARRATOR, "The baby needs basic treatment."),
    "TISSUE.mp3": (NARRATOR, "Tissue!"),
}


# The narrator's voice: the mother's 180 Hz raised to about 240 Hz, and the warping
# constant from 0.45 to 0.495, formants about 12 % higher (a shorter vocal tract). Chosen
# from the middle of the range where the recogniser hears every line (ratio 1.3 to 1.35,
# alpha 0.49 to 0.5, tempo 0.97 to 1.0), so a small change elsewhere keeps it clear.
NARRATOR_F0_RATIO = 1.32
NARRATOR_ALPHA = 0.495


def voice(mp3, work, who, text):
    model = None
    if who == NARRATOR:
        model = audio.young_voice(os.path.join(work, "young.htsvoice"), NARRATOR_F0_RATIO, NARRATOR_ALPHA)
    raw = audio.speak(text, os.path.join(work, "speech.wav"), work, model, "en-us+f4")
    out = os.path.join(work, "voice.wav")
    # a touch slower for young listeners, gentle compression so it carries over music
    tempo = 0.97 if who == MOTHER else 0.985
    sox(raw, out, "tempo", "-s", tempo, "compand", "0.01,0.2", "6:-70,-70,-40,-24,-20,-11,0,-5", -2, -90, 0.05,
        "pad", 0.05, 0.12)
    info = finish(out, mp3, work, "voice")
    info["speaker"] = who
    info["text"] = text
    return info


# ---- effects -------------------------------------------------------------------------

def P(work, name):
    return os.path.join(work, name + ".wav")


def env(path, src, attack, total, release):
    sox(src, path, "fade", "q", attack, total, release)
    return path


def tone(work, name, dur, synth_args, gain=0, fade_in=0.005, fade_out=None, extra=()):
    fo = dur * 0.8 if fade_out is None else fade_out
    return synth(P(work, name), dur, *synth_args.split(), effects=["fade", "q", fade_in, dur, fo, "gain", gain, *extra])


def noise(work, name, dur, color="pinknoise", band=None, gain=0, fade_in=0.01, fade_out=None):
    fo = dur * 0.7 if fade_out is None else fade_out
    fx = []
    if band:
        fx += ["bandpass", band[0], "%sq" % band[1]]
    fx += ["fade", "q", fade_in, dur, fo, "gain", gain]
    return synth(P(work, name), dur, color, effects=fx)


def lead(work, name, src, t=0.02):
    """A little silence before a sound that opens a loop, so the loop starts quiet."""
    out = P(work, name)
    sox(src, out, "pad", t, 0)
    return out


def loop_pad(work, name, src, length):
    """Pad or trim a segment to exactly `length` seconds, for whole-cycle loops."""
    out = P(work, name)
    d = audio.duration(src)
    if d < length:
        sox(src, out, "pad", 0, length - d)
    else:
        sox(src, out, "trim", 0, length)
    return out


def fx_heartbeat(mp3, work):
    """Heart monitor: lub-dub with a soft monitor beep, 75 beats a minute; loops."""
    lub = tone(work, "lub", 0.16, "sine 62", 0, 0.004, 0.14, ("lowpass", 200))
    dub = tone(work, "dub", 0.13, "sine 52", -3, 0.004, 0.11, ("lowpass", 200))
    beep = tone(work, "beep", 0.09, "sine 1046", -16, 0.005, 0.05)
    beat = mix(P(work, "beat"), [lub, dub, beep], [0, 0.22, 0.02])
    one = loop_pad(work, "one", beat, 0.8)
    wav = concat(P(work, "hb"), [one, one])
    return finish(wav, mp3, work, "ambience", loop=True)


def fx_ecg_beep(mp3, work):
    beep = tone(work, "b", 0.11, "sine 988", 0, 0.004, 0.06)
    wav = loop_pad(work, "ecg", lead(work, "bl", beep), 0.75)
    return finish(wav, mp3, work, "ambience", loop=True)


def fx_clock(mp3, work):
    tick = noise(work, "tick", 0.03, "whitenoise", (3000, 2), 0, 0.001, 0.028)
    tock = noise(work, "tock", 0.03, "whitenoise", (1800, 2), -2, 0.001, 0.028)
    a = loop_pad(work, "a", lead(work, "ta", tick), 0.5)
    b = loop_pad(work, "b", lead(work, "tb", tock), 0.5)
    wav = concat(P(work, "clock"), [a, b])
    return finish(wav, mp3, work, "effect", loop=True)


def fx_cry(mp3, work):
    """A newborn's 'waah ... waah' with a breath between; loops."""
    parts = []
    for k, (f0, f1, d) in enumerate(((430, 560, 0.85), (470, 600, 0.7), (420, 520, 0.95))):
        w = synth(P(work, "w%d" % k), d, "sawtooth", "%d-%d" % (f0, f1), "sine", "mix", "%d-%d" % (f0 * 2, f1 * 2 - 60),
                  effects=["bandpass", 1300, "1.2q", "tremolo", 7, 35, "fade", "q", 0.08, d, 0.3, "gain", 8])
        parts.append(w)
        parts.append(silence(P(work, "g%d" % k), 0.28 if k < 2 else 0.45))
    breath = noise(work, "br", 0.25, "pinknoise", (900, 1), -20, 0.05, 0.15)
    parts.insert(4, breath)
    wav = concat(P(work, "cry"), parts)
    return finish(wav, mp3, work, "effect", loop=True)


def fx_pump(mp3, work):
    """Squeezing the bulb: three puffs of air and the cuff hissing; loops."""
    parts = []
    for k in range(3):
        parts.append(noise(work, "p%d" % k, 0.32, "brownnoise", (700, 1.5), 6, 0.02, 0.22))
        parts.append(silence(P(work, "s%d" % k), 0.28))
    wav = concat(P(work, "pump"), parts)
    return finish(wav, mp3, work, "effect", loop=True)


def chime(work, name, notes, step, dur=0.45, gain=0, wave="sine"):
    """Arpeggio of bell-like notes (fundamental plus a soft octave)."""
    parts, delays = [], []
    for i, f in enumerate(notes):
        n = synth(P(work, "%s%d" % (name, i)), dur, wave, f, "sine", "mix", f * 2,
                  effects=["fade", "q", 0.003, dur, dur * 0.95, "gain", gain - 3])
        parts.append(n)
        delays.append(i * step)
    return mix(P(work, name), parts, delays)


def fx_sparkle(mp3, work, low=False):
    notes = [1319, 1568, 2093, 2637] if not low else [1047, 1319, 1568, 2093, 2637]
    c = chime(work, "sp", notes, 0.07, 0.5)
    wav = P(work, "spk")
    sox(c, wav, "echo", 0.8, 0.7, 60, 0.3)
    return finish(wav, mp3, work, "effect")


def fx_click(mp3, work, f0, f1, dur=0.06):
    n = synth(P(work, "c"), dur, "sine", "%d-%d" % (f0, f1), effects=["fade", "q", 0.002, dur, dur * 0.8])
    wav = loop_pad(work, "cl", n, dur + 0.05)
    return finish(wav, mp3, work, "effect")


def fx_pop(mp3, work, bright=False):
    a = synth(P(work, "a"), 0.09, "sine", "300-900" if not bright else "600-1600",
              effects=["fade", "q", 0.002, 0.09, 0.07])
    b = noise(work, "b", 0.05, "whitenoise", (2500, 1), -12, 0.001, 0.04)
    c = chime(work, "c", [1568 if bright else 1047], 0.1, 0.35, -6)
    wav = mix(P(work, "pop"), [a, b, c], [0, 0, 0.06])
    return finish(wav, mp3, work, "effect")


def fx_whoosh(mp3, work, dur=0.7):
    n = noise(work, "n", dur, "pinknoise", (1400, 0.8), 0, dur * 0.45, dur * 0.45)
    s = synth(P(work, "s"), dur, "sine", "220-660", effects=["fade", "q", dur * 0.4, dur, dur * 0.5, "gain", -14])
    wav = mix(P(work, "w"), [n, s])
    return finish(wav, mp3, work, "effect")


def fx_bubbles(mp3, work, up=True, dur=1.4, loop=False, role="effect"):
    """Liquid moving in a tube: a run of little bubble blips."""
    parts, delays = [], []
    k = 0
    t = 0.0
    while t < dur - 0.12:
        f = 500 + ((k * 137) % 300) + (k * 12 if up else -k * 8)
        parts.append(synth(P(work, "b%d" % k), 0.08, "sine", "%d-%d" % (f, f * 1.6),
                           effects=["fade", "q", 0.002, 0.08, 0.06, "gain", -4]))
        delays.append(t)
        t += 0.09 + ((k * 53) % 5) * 0.018
        k += 1
    bed = noise(work, "bed", dur, "brownnoise", (400, 1), -16, 0.05, 0.2)
    wav = mix(P(work, "bub"), [bed] + parts, [0] + delays)
    if loop:
        wav = loop_pad(work, "bl", wav, dur)
    return finish(wav, mp3, work, role, loop=loop)


def fx_drip(mp3, work, loop):
    """Drops falling into the drip chamber; the loop is two drops a second."""
    parts, delays = [], []
    times = (0.1, 0.6, 1.1, 1.6) if loop else (0.05, 0.45, 0.8, 1.1, 1.35, 1.55)
    for i, t in enumerate(times):
        f = 1400 - (i % 3) * 120
        parts.append(synth(P(work, "d%d" % i), 0.12, "sine", "%d-%d" % (f, f // 2),
                           effects=["fade", "q", 0.002, 0.12, 0.1]))
        delays.append(t)
    total = 2.0
    bed = noise(work, "bed", total, "brownnoise", (300, 1), -22, 0.02 if loop else 0.1, 0.02 if loop else 0.5)
    wav = mix(P(work, "drip"), [bed] + parts, [0] + delays)
    wav = loop_pad(work, "dl", wav, total)
    return finish(wav, mp3, work, "ambience" if loop else "effect", loop=loop)


def fx_hum(mp3, work):
    """Sonography machine: a soft electric hum with a slow pulse; whole cycles in 2 s."""
    hum = synth(P(work, "hum"), 2.0, "sine", 110, "sine", "mix", 220, "sine", "mix", 330,
                effects=["tremolo", 1.5, 30, "gain", -6])
    air = noise(work, "air", 2.0, "pinknoise", (2000, 0.7), -24, 0.02, 0.02)
    wav = mix(P(work, "h"), [hum, air])
    return finish(wav, mp3, work, "ambience", loop=True, fade=0.01, peak=audio.DRONE_PEAK)


def fx_reading(mp3, work):
    """Thermometer reading: quick soft beeps; loops."""
    b = tone(work, "b", 0.07, "sine 1760", 0, 0.003, 0.04)
    one = loop_pad(work, "one", lead(work, "bl", b), 0.3)
    wav = concat(P(work, "r"), [one, one, one, one])
    return finish(wav, mp3, work, "ambience", loop=True, peak=-15.0)


def fx_machine_on(mp3, work, notes=(880, 1320), step=0.15, wave="sine"):
    """A thermometer switching on: a rising pair of beeps (the mother's), or a quicker,
    softer chirp of three (the baby's)."""
    parts, delays = [], []
    for i, f in enumerate(notes):
        d = 0.16 if i == len(notes) - 1 else 0.11
        parts.append(tone(work, "n%d" % i, d, "%s %d" % (wave, f), 0, 0.003, d * 0.55))
        delays.append(i * step)
    wav = mix(P(work, "on"), parts, delays)
    return finish(wav, mp3, work, "effect")


def fx_ding(mp3, work):
    wav = chime(work, "d", [1568, 2093], 0.22, 0.7)
    return finish(wav, mp3, work, "effect")


def fx_puncture(mp3, work):
    a = synth(P(work, "a"), 0.07, "sine", "1200-250", effects=["fade", "q", 0.001, 0.07, 0.05])
    b = noise(work, "b", 0.03, "whitenoise", (4000, 1), -6, 0.001, 0.02)
    wav = mix(P(work, "p"), [a, b])
    wav = loop_pad(work, "pl", wav, 0.25)
    return finish(wav, mp3, work, "effect")


def fx_squeeze(mp3, work):
    """Gel squeezed from the tube: a squelchy slide and a small plop."""
    a = synth(P(work, "a"), 0.45, "square", "180-90", effects=["lowpass", 700, "tremolo", 22, 60,
                                                              "fade", "q", 0.03, 0.45, 0.25, "gain", -6])
    b = noise(work, "b", 0.4, "brownnoise", (600, 1.2), -4, 0.05, 0.3)
    c = synth(P(work, "c"), 0.1, "sine", "400-160", effects=["fade", "q", 0.002, 0.1, 0.08])
    wav = mix(P(work, "sq"), [a, b, c], [0, 0, 0.42])
    return finish(wav, mp3, work, "effect")


def fx_snip(mp3, work, times=(0.0,)):
    parts, delays = [], []
    for i, t in enumerate(times):
        parts.append(noise(work, "s%d" % i, 0.06, "whitenoise", (5000, 1.5), 0, 0.001, 0.05))
        parts.append(synth(P(work, "m%d" % i), 0.05, "sine", "2500-1800", effects=["fade", "q", 0.001, 0.05, 0.04,
                                                                                    "gain", -8]))
        delays += [t, t]
    wav = mix(P(work, "snip"), parts, delays)
    wav = loop_pad(work, "sl", wav, times[-1] + 0.15)
    return finish(wav, mp3, work, "effect")


def fx_pat(mp3, work, peel=False):
    """Band-aid pressed on: a soft pat and a happy little chime; with `peel`, the backing
    is torn off first and the chime climbs a note higher."""
    a = tone(work, "a", 0.12, "sine 120", 0, 0.002, 0.1, ("lowpass", 400))
    if not peel:
        b = chime(work, "b", [1047, 1568], 0.08, 0.4, -6)
        wav = mix(P(work, "pat"), [a, b], [0, 0.08])
    else:
        rip = noise(work, "rip", 0.22, "whitenoise", (3200, 0.9), -8, 0.04, 0.08)
        b = chime(work, "b", [1175, 1568, 2093], 0.07, 0.4, -6)
        wav = mix(P(work, "pat"), [rip, a, b], [0, 0.26, 0.32])
    return finish(wav, mp3, work, "effect")


def fx_magic(mp3, work):
    notes = [784, 988, 1175, 1568, 1976, 2349]
    c = chime(work, "m", notes, 0.11, 0.6, 0, "sine")
    wav = P(work, "mg")
    sox(c, wav, "tremolo", 9, 30, "echo", 0.8, 0.6, 80, 0.35)
    return finish(wav, mp3, work, "effect")


def fx_discover(mp3, work):
    wav = chime(work, "d", [659, 784, 1047], 0.16, 0.6)
    return finish(wav, mp3, work, "effect")


def fx_wipe(mp3, work):
    parts, delays = [], []
    for i in range(3):
        parts.append(noise(work, "w%d" % i, 0.22, "pinknoise", (2500, 1), 0, 0.06, 0.14))
        delays.append(i * 0.26)
    sniff = noise(work, "sn", 0.3, "pinknoise", (1200, 2), -6, 0.15, 0.1)
    wav = mix(P(work, "wipe"), parts + [sniff], delays + [0.85])
    return finish(wav, mp3, work, "effect")


def fx_breath(mp3, work):
    """Oxygen through the mask: a slow breath in and out."""
    a = noise(work, "in", 0.9, "pinknoise", (900, 0.8), 0, 0.45, 0.35)
    b = noise(work, "out", 1.0, "pinknoise", (600, 0.8), -2, 0.3, 0.6)
    wav = concat(P(work, "br"), [a, b])
    return finish(wav, mp3, work, "effect")


def fx_mask(mp3, work):
    a = synth(P(work, "a"), 0.15, "sine", "260-90", effects=["fade", "q", 0.003, 0.15, 0.12])
    b = noise(work, "b", 0.5, "pinknoise", (1800, 1), -8, 0.05, 0.35)
    wav = mix(P(work, "m"), [a, b], [0, 0.08])
    return finish(wav, mp3, work, "effect")


def fx_puff(mp3, work):
    wav = noise(work, "p", 0.35, "pinknoise", (1500, 0.7), 0, 0.02, 0.28)
    return finish(wav, mp3, work, "effect")


def fx_drop(mp3, work):
    a = synth(P(work, "a"), 0.12, "sine", "1600-500", effects=["fade", "q", 0.001, 0.12, 0.1])
    b = synth(P(work, "b"), 0.08, "sine", "900-1300", effects=["fade", "q", 0.001, 0.08, 0.07, "gain", -8])
    wav = mix(P(work, "d"), [a, b], [0, 0.1])
    return finish(wav, mp3, work, "effect")


# ---- music ---------------------------------------------------------------------------

NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(n):
    """'C5', 'F#4', 'Bb3' -> Hz."""
    name, octave = n[:-1], int(n[-1])
    semis = NOTE[name[0]] + (1 if "#" in name else 0) - (1 if "b" in name[1:] else 0)
    return 440.0 * 2 ** ((semis + (octave - 4) * 12) / 12.0)


def track(work, name, notes, beat, wave="pluck", gain=0, decay=0.9):
    """notes: list of (note or None, beats). Plucked notes, each ringing its length."""
    parts = []
    for i, (n, b) in enumerate(notes):
        d = b * beat
        p = P(work, "%s%03d" % (name, i))
        if n is None:
            silence(p, d)
        else:
            chord = n if isinstance(n, tuple) else (n,)
            synth_args = []
            for k, m in enumerate(chord):
                # further tones are mixed into the one channel, not given channels of their own
                synth_args += [wave] + (["mix"] if k else []) + ["%.2f" % freq(m)]
            synth(p, d, *synth_args, effects=["fade", "q", 0.005, d, d * decay, "gain", gain - 3 * (len(chord) - 1)])
        parts.append(p)
    return concat(P(work, name), parts)


def warm_loop(work, name, wav, length):
    """A little room around a loop whose echo wraps: the piece runs twice through the
    reverb and the second pass is kept, so its opening already carries the end's tail."""
    two = concat(P(work, name + "2"), [wav, wav])
    wet = P(work, name + "r")
    sox(two, wet, "reverb", 35, 60, 60, 0, 12, -5, "channels", 1)
    out = P(work, name + "w")
    sox(wet, out, "trim", length, length)
    return out


def bass_line(roots, fifths=True):
    """Two notes a bar: each bar's root, then its fifth (or the root again)."""
    out = []
    for r in roots:
        out += [(r, 2), (_fifth(r) if fifths else r, 2)]
    return out


def _fifth(n):
    names = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
    name, octave = n[:-1], int(n[-1])
    k = names.index(name) + 7
    return names[k % 12] + str(octave + k // 12)


def music_main(mp3, work):
    """Title music: a gentle, bouncy tune in C at 104 bpm, 32 bars (74 s) so it does not
    wear on a parent: the tune, a brighter answer with a soft shaker, a bridge through F,
    G and A minor, and the tune on a music box; loops."""
    beat = 60 / 104.0
    tune = [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1), ("A5", 1), ("G5", 1), ("E5", 2),
            ("F5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("D5", 2), (None, 2),
            ("E5", 1), ("G5", 1), ("C6", 1), ("B5", 1), ("A5", 1), ("C6", 1), ("A5", 2),
            ("G5", 1), ("E5", 1), ("F5", 1), ("D5", 1), ("C5", 3), (None, 1)]
    answer = [("E5", 1), ("G5", 0.5), ("A5", 0.5), ("C6", 1), ("G5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("D5", 1),
              ("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1), ("G5", 3), (None, 1),
              ("E5", 1), ("G5", 1), ("C6", 1), ("D6", 1), ("E6", 1), ("D6", 1), ("C6", 2),
              ("A5", 1), ("G5", 1), ("F5", 1), ("D5", 1), ("C5", 3), (None, 1)]
    bridge = [("A5", 1), ("C6", 1), ("A5", 1), ("F5", 1), ("G5", 1), ("B5", 1), ("D6", 2),
              ("G5", 1), ("E5", 1), ("B4", 1), ("E5", 1), ("A5", 3), (None, 1),
              ("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1), ("B5", 1), ("A5", 1), ("G5", 2),
              ("F5", 1), ("E5", 1), ("D5", 1), ("F5", 1), ("G5", 2), (None, 2)]
    tune_chords = ["C", "Am", "F", "G", "C", "F", "Dm", "C"]
    answer_chords = ["C", "Am", "F", "G", "C", "Em", "Dm", "C"]
    bridge_chords = ["F", "G", "Em", "Am", "F", "G", "Dm", "G"]
    triads = {"C": ("C4", "E4", "G4"), "Am": ("A3", "C4", "E4"), "F": ("F3", "A3", "C4"), "G": ("G3", "B3", "D4"),
              "Dm": ("F3", "A3", "D4"), "Em": ("E3", "G3", "B3")}
    roots = {"C": "C3", "Am": "A2", "F": "F2", "G": "G2", "Dm": "D3", "Em": "E3"}
    chords = tune_chords + answer_chords + bridge_chords + tune_chords
    bars = len(chords)

    lead = track(work, "mel", tune + answer + bridge, beat, "pluck", 0, 0.95)
    box = track(work, "box", tune, beat, "sine", -4, 0.7)  # the music box: the tune once more
    box_oct = track(work, "boxo", [((n[:-1] + str(int(n[-1]) + 1)) if n else None, b) for n, b in tune], beat,
                    "sine", -14, 0.5)
    melody = concat(P(work, "melody"), [lead, mix(P(work, "mbox"), [box, box_oct])])
    bass = track(work, "bass", bass_line([roots[c] for c in chords]), beat, "pluck", -5, 0.9)
    pad = track(work, "pad", [(triads[c], 4) for c in chords], beat, "triangle", -17, 0.6)
    shaker = []
    for bar in range(bars):
        on = 8 <= bar < 24  # the answer and the bridge only
        for k in range(4):
            shaker.append(("A6" if on and k % 2 == 1 else None, 1))
    hat = track(work, "hat", shaker, beat, "sine", -32, 0.98)
    wav = mix(P(work, "main"), [melody, bass, pad, hat])
    length = bars * 4 * beat
    wav = loop_pad(work, "mainl", wav, length)
    wav = warm_loop(work, "mainw", wav, length)
    return finish(wav, mp3, work, "music", loop=True, fade=0.01)


def music_level(mp3, work):
    """Magnifier music: a curious, tiptoeing tune in F at 120 bpm, 32 bars (64 s): the
    tune, a wondering answer in D minor, the tune on a soft flute, the answer again."""
    beat = 0.5
    tune = [("F5", 0.5), ("A5", 0.5), ("C6", 1), ("A5", 0.5), ("G5", 0.5), ("F5", 1),
            ("G5", 0.5), ("A5", 0.5), ("Bb5", 1), ("A5", 0.5), ("G5", 0.5), ("E5", 1),
            ("F5", 0.5), ("A5", 0.5), ("C6", 1), ("D6", 0.5), ("C6", 0.5), ("A5", 1),
            ("G5", 0.5), ("E5", 0.5), ("C5", 1), ("F5", 2)] * 2
    answer = [("D5", 0.5), ("F5", 0.5), ("A5", 1), ("F5", 0.5), ("D5", 0.5), ("A4", 1),
              ("Bb4", 0.5), ("D5", 0.5), ("F5", 1), ("E5", 0.5), ("D5", 0.5), ("C5", 1),
              ("A4", 0.5), ("C5", 0.5), ("F5", 1), ("G5", 0.5), ("A5", 0.5), ("Bb5", 1),
              ("A5", 0.5), ("G5", 0.5), ("E5", 1), ("C5", 2)] * 2
    tune_bass = ["F2", "C3", "F2", "C3", "C3", "G2", "C3", "G2", "D3", "A2", "Bb2", "F2", "C3", "G2", "F2", "F2"] * 2
    answer_bass = ["D3", "A2", "D3", "A2", "Bb2", "F2", "Bb2", "F2", "F2", "C3", "G2", "D3", "C3", "G2", "C3", "C3"] * 2
    lead = track(work, "mel", tune + answer, beat, "pluck", 0, 0.9)
    flute = track(work, "fl", tune, beat, "triangle", -3, 0.6)
    again = track(work, "mel2", answer, beat, "pluck", 0, 0.9)
    melody = concat(P(work, "melody"), [lead, flute, again])
    bass = track(work, "bass", [(n, 1) for n in tune_bass + answer_bass] * 2, beat, "pluck", -5, 0.7)
    wav = mix(P(work, "lvl"), [melody, bass])
    length = 128 * beat
    wav = loop_pad(work, "lvll", wav, length)
    wav = warm_loop(work, "lvlw", wav, length)
    return finish(wav, mp3, work, "music", loop=True, fade=0.01)


EFFECTS = {
    "heart beat machine.mp3": (fx_heartbeat, {}),
    "9.ECG Beep.mp3": (fx_ecg_beep, {}),
    "11.Clock.mp3": (fx_clock, {}),
    "1.Baby Cry_1.mp3": (fx_cry, {}),
    "1.Blood Pressure Pump.mp3": (fx_pump, {}),
    "particle 1.mp3": (fx_sparkle, {"low": True}),
    "particle 2.mp3": (fx_sparkle, {}),
    "Select Button.mp3": (fx_click, {"f0": 700, "f1": 1200}),
    "OTHER BUTTON.mp3": (fx_click, {"f0": 900, "f1": 600}),
    "other button.mp3": (fx_click, {"f0": 600, "f1": 400, "dur": 0.08}),
    "ribbon tap.mp3": (fx_pop, {"bright": True}),
    "10.Card Board Pop up.mp3": (fx_pop, {}),
    "2.ECG Window Slide In.mp3": (fx_whoosh, {}),
    "2.Injection Blood In.mp3": (fx_bubbles, {"up": False, "dur": 1.2}),
    "3.Injection Blood Out.mp3": (fx_bubbles, {"up": True, "dur": 1.0}),
    "4.Blood Inspection.mp3": (fx_discover, {}),
    "4.Cleaning Nose.mp3": (fx_wipe, {}),
    "4.Temperature Machine On.mp3": (fx_machine_on, {}),
    "6.Temperature Machine On.mp3": (fx_machine_on, {"notes": (1319, 1568, 2093), "step": 0.09,
                                                      "wave": "triangle"}),
    "5.Temerature Reading In progress.mp3": (fx_reading, {}),
    "6.Temperature Reading finish.mp3": (fx_ding, {}),
    "5.Tube Squeeze.mp3": (fx_squeeze, {}),
    "7.Niddle Puncture.mp3": (fx_puncture, {}),
    "7.Sonography machine Running.mp3": (fx_hum, {}),
    "8.Glucos Bottle Draining.mp3": (fx_drip, {"loop": False}),
    "8.Glucos Bottle Draining_2.mp3": (fx_drip, {"loop": True}),
    "9.Band-aid on Navel.mp3": (fx_pat, {}),
    "15.Band-aid on Navel.mp3": (fx_pat, {"peel": True}),
    "9.Mask On face.mp3": (fx_mask, {}),
    "10.Oxygen Breath.mp3": (fx_breath, {}),
    "13.Baby Navel Pick .mp3": (fx_click, {"f0": 500, "f1": 1000, "dur": 0.09}),
    "14.Navel Cut.mp3": (fx_snip, {"times": (0.0, 0.18)}),
    "scossor sin 4.mp3": (fx_snip, {"times": (0.0, 0.2, 0.4)}),
    "16.Baby In Towel magical.mp3": (fx_magic, {}),
    "powder.mp3": (fx_puff, {}),
    "eye drop.mp3": (fx_drop, {}),
    "MAIN SCREEN.mp3": (music_main, {}),
    "LEVEL SCREEN.mp3": (music_level, {}),
}

for _name, (_who, _text) in VOICES.items():
    add_sound(_name, voice, who=_who, text=_text)
for _name, (_f, _kw) in EFFECTS.items():
    add_sound(_name, _f, **_kw)
