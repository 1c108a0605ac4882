#!/usr/bin/env python3
"""Generates every image, sound and particle description of the game into one folder.

    python3 assets/generate.py --out build/assets [--jobs N] [--force] [--scale S] [--no-sounds]
                               [--verbose | --quiet] [NAME ...]

Writes the files under their exact names plus manifest.json (name, kind, size in points and
content scale, or duration) and reach.json (the art's side of reaching a target: held
picture sizes and working points). Images are drawn at CONTENT_SCALE pixels per point,
sharp on today's screens; the engine reads each image's "scale" from the manifest, so sizes
in points never change.
Each asset is cached under OUT/.cache with a key made from the sources that draw it, so
only assets whose sources changed are made again. Output is deterministic.

It prints one line: on a terminal a count that moves as assets are made, then what was
made. The per-asset list (name and seconds each) goes to OUT/.cache/generate.log, and with
--verbose (or VERBOSE set, as `cmake --build --verbose` does) to the terminal as well.
A failed asset is always printed in full.
"""
import argparse
import hashlib
import json
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, "src")

try:
    import cairo  # noqa: F401
except ImportError:
    # A python from pyenv or a venv may lack the Debian pycairo; the system one has it.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != "/usr/bin/python3" \
            and not os.environ.get("MIVOLUNE_ASSETS_REEXEC"):
        os.environ["MIVOLUNE_ASSETS_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("generate.py: pycairo is missing; install the packages in assets/packages.txt")

sys.path.insert(0, SRC)

import registry  # noqa: E402
import catalog   # noqa: E402  (imports every recipe module)
import reach     # noqa: E402

# Bump when the way files are written changes (not the drawings): invalidates every cache.
PIPELINE_VERSION = "4"

# Pixels per design point of every generated image.
CONTENT_SCALE = 2


def _read(path):
    with open(path, "rb") as f:
        return f.read()


def recipe_key(r, scale):
    h = hashlib.sha256()
    h.update(PIPELINE_VERSION.encode())
    if r.kind in ("image", "jpeg"):
        h.update(b"scale %d" % scale)
    h.update(_read(os.path.join(SRC, "registry.py")))
    mod = sys.modules[r.module]
    h.update(_read(mod.__file__))
    for dep in getattr(mod, "DEPENDS_ON", ()) + r.deps:
        h.update(_read(os.path.join(SRC, dep)))
    if r.kind in ("image", "jpeg"):
        h.update(_read(os.path.join(SRC, "pngwrite.py")))
    h.update(r.name.encode())
    h.update(repr(sorted(r.kw.items())).encode())
    return h.hexdigest()


def variant_file(name, scale):
    """Where the image drawn at `scale` pixels per point lies beside the full one."""
    return "%dx/%s" % (scale, name)


def cache_path(out, name):
    return os.path.join(out, ".cache", hashlib.sha1(name.encode()).hexdigest() + ".json")


def make_one(args):
    name, out, scale = args
    r = registry.RECIPES[name]
    t0 = time.time()
    path = os.path.join(out, name)
    tmp = path + ".part"
    entry = {"name": name}
    if r.kind in ("image", "jpeg"):
        from style import Canvas
        cv = Canvas(r.w, r.h, scale)
        r.func(cv, **r.kw)
        import pngwrite
        rgba = pngwrite.bleed(pngwrite.straight_rgba(cv.surface))
        entry.update(kind="image", width=r.w, height=r.h, scale=scale)
        # The same picture at each lower whole scale, averaged from this one, so an output
        # with fewer pixels per point decodes no more than it shows.
        variants = [(s, rgba if s == scale else pngwrite.box_filtered(rgba, scale // s))
                    for s in range(scale, 0, -1) if scale % s == 0]
        for s, px in variants:
            dest = tmp if s == scale else os.path.join(out, variant_file(name, s))
            part = dest if s == scale else dest + ".part"
            os.makedirs(os.path.dirname(part), exist_ok=True)
            if r.kind == "image":
                pngwrite.write_png(part, px)
            else:
                png = part + ".png"
                pngwrite.write_png(png, px)
                subprocess.run(["convert", png, "-strip", "-quality", "92", "jpeg:" + part], check=True)
                os.unlink(png)
            if s != scale:
                os.replace(part, dest)
        if len(variants) > 1:
            entry["variants"] = [{"scale": s, "file": variant_file(name, s)} for s, _ in variants[1:]]
    elif r.kind == "sound":
        work = tempfile.mkdtemp(prefix="mivolune-snd-")
        try:
            info = r.func(tmp, work, **r.kw) or {}
        finally:
            shutil.rmtree(work, ignore_errors=True)
        entry.update(kind="sound")
        entry.update(info)
    elif r.kind == "plist":
        import plist_writer
        extra = plist_writer.write(tmp, r.func(**r.kw))
        entry.update(kind="plist")
        entry.update(extra)
    else:
        raise ValueError(r.kind)
    os.replace(tmp, path)
    return name, entry, time.time() - t0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (default: all cores)")
    ap.add_argument("--force", action="store_true", help="ignore the cache")
    ap.add_argument("--quiet", action="store_true", help="print only failures")
    ap.add_argument("--verbose", action="store_true", help="print a line for every asset made")
    ap.add_argument("--scale", type=int, default=CONTENT_SCALE, help="pixels per point of the images")
    ap.add_argument("--no-sounds", action="store_true", help="images and particle descriptions only")
    ap.add_argument("names", nargs="*", help="only these assets")
    a = ap.parse_args()

    out = os.path.abspath(a.out)
    os.makedirs(os.path.join(out, ".cache"), exist_ok=True)

    required = [l.rstrip("\n") for l in open(os.path.join(HERE, "required.txt"), encoding="utf-8")
                if l.strip() and not l.startswith("#")]
    missing = [n for n in required if n not in registry.RECIPES]
    if missing:
        sys.exit("generate.py: no recipe for: " + ", ".join(missing))

    names = sorted(registry.RECIPES) if not a.names else a.names
    if a.no_sounds:
        names = [n for n in names if registry.RECIPES[n].kind != "sound"]
    entries, todo, keys = {}, [], {}
    for n in sorted(registry.RECIPES):
        keys[n] = recipe_key(registry.RECIPES[n], a.scale)
    for n in names:
        cp = cache_path(out, n)
        if not a.force and os.path.exists(cp) and os.path.exists(os.path.join(out, n)):
            try:
                c = json.load(open(cp, encoding="utf-8"))
                if c.get("key") == keys[n] and all(os.path.exists(os.path.join(out, v["file"]))
                                                   for v in c["entry"].get("variants", ())):
                    entries[n] = c["entry"]
                    continue
            except (ValueError, KeyError):
                pass
        todo.append(n)

    # Slow recipes (speech, music) first so the pool stays busy to the end.
    def cost(n):
        r = registry.RECIPES[n]
        return 0 if r.kind == "sound" else (1 if r.w and r.w * r.h > 300000 else 2)
    todo.sort(key=lambda n: (cost(n), n))

    t0 = time.time()
    total = len(todo)
    verbose = (a.verbose or bool(os.environ.get("VERBOSE"))) and not a.quiet
    progress = Progress(total, live=not a.quiet and not verbose and sys.stdout.isatty())
    log = open(os.path.join(out, ".cache", "generate.log"), "w", encoding="utf-8")
    head = "assets: %d of %d up to date, %d to make" % (len(names) - total, len(names), total)
    log.write(head + "\n")
    if verbose:
        print(head, flush=True)
    jobs = a.jobs or os.cpu_count() or 2
    failures = []
    if total:
        with multiprocessing.Pool(min(jobs, total)) as pool:
            done = 0
            for res in pool.imap_unordered(_safe_make, [(n, out, a.scale) for n in todo]):
                done += 1
                name, entry, dt, err = res
                if err:
                    failures.append((name, err))
                    line = "[%3d/%d] FAILED %s\n%s" % (done, total, name, err)
                    log.write(line + "\n")
                    progress.clear()
                    print(line, file=sys.stderr, flush=True)
                    continue
                entries[name] = entry
                with open(cache_path(out, name), "w", encoding="utf-8") as f:
                    json.dump({"key": keys[name], "entry": entry}, f)
                line = "[%3d/%d] %-60s %5.2fs" % (done, total, name, dt)
                log.write(line + "\n")
                if verbose:
                    print(line, flush=True)
                progress.show(done)
    if failures:
        log.close()
        progress.clear()
        sys.exit("generate.py: %d assets failed (see %s)" % (len(failures), os.path.join(out, ".cache", "generate.log")))

    if not a.names:
        # Remove what an earlier run generated for recipes that are gone. Only our own
        # files: the folder is also CMake's binary dir for assets/ and holds its files.
        listing = os.path.join(out, ".cache", "generated.json")
        try:
            before = set(json.load(open(listing, encoding="utf-8")))
        except (OSError, ValueError):
            before = set()
        made = set(names) | {v["file"] for n in names for v in entries[n].get("variants", ())}
        for f in sorted(before - made):
            p = os.path.join(out, f)
            if os.path.isfile(p):
                os.unlink(p)
        _write_json(listing, sorted(made))
        manifest = {"assets": [entries[n] for n in sorted(entries)]}
        _write_json(os.path.join(out, "manifest.json"), manifest)
        _write_json(os.path.join(out, "reach.json"), reach.table())
    tail = "assets: made %d in %.1fs; %d files in %s" % (total, time.time() - t0, len(entries), out)
    log.write(tail + "\n")
    log.close()
    progress.clear()
    if not a.quiet:
        print(tail if verbose or not total else tail + " (each one: .cache/generate.log)", flush=True)


class Progress:
    """One terminal line that counts the assets made, redrawn in place."""

    def __init__(self, total, live):
        self.total, self.live, self.shown = total, live and total > 0, ""

    def show(self, done):
        if not self.live:
            return
        text = "assets: %d of %d made" % (done, self.total)
        sys.stdout.write("\r" + text + " " * max(0, len(self.shown) - len(text)))
        sys.stdout.flush()
        self.shown = text

    def clear(self):
        if self.live and self.shown:
            sys.stdout.write("\r" + " " * len(self.shown) + "\r")
            sys.stdout.flush()
            self.shown = ""


def _safe_make(args):
    try:
        name, entry, dt = make_one(args)
        return name, entry, dt, None
    except Exception:  # reported per asset so one bad recipe does not hide the others
        import traceback
        return args[0], None, 0.0, traceback.format_exc()


def _write_json(path, obj):
    tmp = path + ".part"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, sort_keys=True, ensure_ascii=False)
        f.write("\n")
    os.replace(tmp, path)


if __name__ == "__main__":
    main()
