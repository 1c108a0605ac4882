"""Sound helpers: speech through festival, effects through sox, MP3 through lame.

Every step is deterministic (sox -R seeds its noise and dither). Levels: voices are
normalised loudest, effects a little lower, ambient loops and music well below, and no
file peaks above -1 dBFS after encoding.
"""
import os
import re
import shutil
import subprocess

RATE = 44100

# peak targets in dBFS by role
PEAK = {"voice": -1.5, "effect": -5.0, "ambience": -14.0, "music": -6.0}
# continuous sounds carry far more energy per peak than beeps and drips
DRONE_PEAK = -19.0


def run(cmd, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(cmd), r.stderr.decode(errors="replace")[-800:]))
    return r


def sox(*args):
    """sox -R (repeatable) with mono 44.1 kHz 16-bit output conventions left to the caller."""
    return run(["sox", "-R", "-V1"] + [str(a) for a in args])


def synth(path, dur, *synth_args, effects=()):
    """One synthesised segment: sox -n path synth dur <synth_args> <effects>."""
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, path, "synth", dur, *synth_args, *effects)
    return path


def silence(path, dur):
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, path, "trim", 0, dur)
    return path


def concat(path, parts):
    sox(*parts, path)
    return path


def mix(path, parts, delays=None):
    """Mix parts, each delayed by its start time (seconds)."""
    if delays is None:
        delays = [0] * len(parts)
    tmp = []
    for i, (p, d) in enumerate(zip(parts, delays)):
        if d:
            q = p + ".d%d.wav" % i
            sox(p, q, "pad", d, 0)
            tmp.append(q)
        else:
            tmp.append(p)
    if len(tmp) == 1:
        shutil.copy(tmp[0], path)
    else:
        sox("-m", *tmp, path)
    return path


def duration(path):
    r = run(["soxi", "-D", path])
    return float(r.stdout.decode().strip())


def peak_db(path):
    r = run(["sox", path, "-n", "stat"])
    m = re.search(r"Maximum amplitude:\s+([-\d.]+)", r.stderr.decode())
    mn = re.search(r"Minimum amplitude:\s+([-\d.]+)", r.stderr.decode())
    p = max(abs(float(m.group(1))), abs(float(mn.group(1))))
    import math
    return 20 * math.log10(max(p, 1e-9))


def finish(wav, mp3, work, role, loop=False, fade=0.004, peak=None):
    """Normalise, fade the ends (loops: to zero so they join without a click), encode.

    Returns the manifest fields (duration, role, loop).
    """
    target = PEAK[role] if peak is None else peak
    dur = duration(wav)
    norm = os.path.join(work, "norm.wav")
    f = min(fade, dur / 4)
    sox(wav, "-r", RATE, "-c", 1, "-b", 16, norm, "norm", target, "fade", "t", f, dur, f)
    for attempt in range(4):
        tmp = mp3 + ".enc"
        run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "112", "--resample", "44.1", norm, tmp])
        dec = os.path.join(work, "dec.wav")
        sox("-t", "mp3", tmp, dec)
        if peak_db(dec) <= -1.05:
            os.replace(tmp, mp3)
            break
        # MP3 can overshoot the PCM peak; lower and try again
        quieter = os.path.join(work, "q%d.wav" % attempt)
        sox(norm, quieter, "gain", -1.0)
        norm = quieter
    else:
        raise RuntimeError("could not keep %s under -1 dBFS" % mp3)
    return {"duration": round(dur, 3), "role": role, "loop": loop}


# ---- speech ------------------------------------------------------------------------

FESTIVAL_VOICE = "voice_cmu_us_slt_arctic_hts"
HTS_VOICE_FILE = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice"


def young_voice(path, f0_ratio, alpha):
    """Writes a copy of the HTS voice that speaks higher and younger.

    Pitch-shifting the finished speech (sox pitch) raises its formants with it, and a
    recogniser, like a child, no longer makes out the words. The voice model instead is
    changed at its source: every log-F0 mean is raised by log(f0_ratio), so the melody
    goes up and the vocal tract stays, and the spectral warping constant alpha is raised a
    little, which shortens the tract as a child's is shorter.
    """
    import math
    import struct
    with open(HTS_VOICE_FILE, "rb") as f:
        data = f.read()
    start = data.index(b"[DATA]\n") + len(b"[DATA]\n")
    head, body = data[:start].decode("ascii"), bytearray(data[start:])
    fields = dict(l.split(":", 1) for l in head.splitlines() if ":" in l)
    first, last = (int(v) for v in fields["STREAM_PDF[LF0]"].split("-"))
    states = int(fields["NUM_STATES"])
    # per pdf: means and variances of each window, then the voiced weight (MSD stream)
    per_pdf = int(fields["VECTOR_LENGTH[LF0]"]) * int(fields["NUM_WINDOWS[LF0]"]) * 2 + 1
    counts = struct.unpack_from("<%di" % states, body, first)
    at = first + 4 * states
    if at + sum(counts) * per_pdf * 4 != last + 1:
        raise RuntimeError("%s: unexpected log-F0 layout" % HTS_VOICE_FILE)
    shift = math.log(f0_ratio)
    for k in range(sum(counts)):
        o = at + k * per_pdf * 4  # the static log-F0 mean comes first
        struct.pack_into("<f", body, o, struct.unpack_from("<f", body, o)[0] + shift)
    old = "OPTION[MCP]:ALPHA="
    line = next(l for l in head.splitlines() if l.startswith(old))
    head = head.replace(line, old + "%.3f" % alpha)
    with open(path, "wb") as f:
        f.write(head.encode("ascii") + bytes(body))
    return path


def speak(text, wav, work, voice_file=None, espeak_voice="en-us+f3"):
    """Festival's HTS female voice, or the voice model in `voice_file`; espeak-ng when
    festival or the voice is missing."""
    txt = os.path.join(work, "line.txt")
    with open(txt, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    raw = os.path.join(work, "raw.wav")
    cmd = ["text2wave", "-eval", "(%s)" % FESTIVAL_VOICE]
    if voice_file:
        cmd += ["-eval", "(set! hts_engine_params (cons (list \"-m\" \"%s\") (cdr hts_engine_params)))" % voice_file]
    try:
        run(cmd + [txt, "-o", raw])
        if os.path.getsize(raw) < 2000:
            raise RuntimeError("festival produced no audio")
    except (RuntimeError, FileNotFoundError):
        run(["espeak-ng", "-v", espeak_voice, "-s", "150", "-w", raw, text])
    sox(raw, "-r", RATE, "-c", 1, "-b", 16, wav)
    return wav
