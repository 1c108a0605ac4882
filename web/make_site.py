#!/usr/bin/env python3
"""Writes the web page's static folder around the linked game (mivolune.js, .wasm).

- The assets in two packages for emscripten's file system: title.data with what the
  splash and the title screen show and play (the game's own source files for those
  screens name them), and rest.data with everything else, fetched behind the title.
- The page (web/page), the web app manifest with its icons, and the service worker with
  the list of files it caches under this build's version: a hash of every file, so a
  new build replaces the old cache and an unchanged one keeps it.
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# The screens that show before the rest of the data is needed, and the puppet they show.
TITLE_SOURCES = ["SplashScreen.cpp", "main_screen.cpp", "AppShell.cpp", "mom_character.cpp", "Puppet.cpp",
                 "PuppetRig.cpp"]
ICON_SOURCE = "face.png"  # the mother's face from the title's bag
ICON_SIZES = [192, 512]


def title_names(root, names, manifest):
    """Asset names the title's sources use, "%d" patterns included."""
    wanted = set()
    for source in TITLE_SOURCES:
        path = os.path.join(root, "Classes", source)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', text):
            if "%d" in literal:
                pattern = re.compile("^" + re.escape(literal).replace("%d", "[0-9]+") + "$")
                wanted.update(n for n in names if pattern.match(n))
            elif literal in names:
                wanted.add(literal)
    # A particle description's image goes with it.
    for entry in manifest:
        if entry["name"] in wanted and entry.get("texture"):
            wanted.add(entry["texture"])
    return wanted


def files_of(manifest, names):
    """The files of the named assets: each image with its lower-scale variants."""
    files = set(names)
    for entry in manifest:
        if entry["name"] in names:
            files.update(v["file"] for v in entry.get("variants", ()))
    return files


def stage(folder, assets, files):
    if os.path.exists(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    for n in sorted(files):
        src = os.path.join(assets, n)
        dst = os.path.join(folder, n)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        try:
            os.link(src, dst)
        except OSError:
            shutil.copyfile(src, dst)


def package(packager, site, folder, name):
    subprocess.run([sys.executable, packager, os.path.join(site, name + ".data"), "--preload", folder + "@/assets",
                    "--js-output=" + os.path.join(site, name + ".js"), "--no-node"], check=True,
                   stdout=subprocess.DEVNULL)


def write_icons(assets, site):
    import cairo
    face = cairo.ImageSurface.create_from_png(os.path.join(assets, ICON_SOURCE))
    for size in ICON_SIZES:
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
        cr = cairo.Context(surface)
        cr.set_source_rgb(0.99, 0.86, 0.89)  # the title's soft pink
        cr.paint()
        # The face fills the safe circle of a maskable icon (80 % of the side).
        scale = size * 0.72 / max(face.get_width(), face.get_height())
        cr.translate((size - face.get_width() * scale) / 2, (size - face.get_height() * scale) / 2)
        cr.scale(scale, scale)
        cr.set_source_surface(face, 0, 0)
        cr.get_source().set_filter(cairo.FILTER_BEST)
        cr.paint()
        surface.write_to_png(os.path.join(site, "icon-%d.png" % size))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--site", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--packager", required=True)
    a = ap.parse_args()

    with open(os.path.join(a.assets, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)["assets"]
    names = {e["name"] for e in manifest}
    missing = sorted(n for n in files_of(manifest, names) if not os.path.isfile(os.path.join(a.assets, n)))
    if missing:
        sys.exit("make_site: the manifest names files the asset folder lacks: %s" % ", ".join(missing[:5]))
    first = title_names(a.root, names, manifest)
    if not first:
        sys.exit("make_site: found no asset of the title screen in its sources")
    # The manifest says at how many pixels a point each image is drawn.
    first.add("manifest.json")
    stage(os.path.join(a.work, "title"), a.assets, files_of(manifest, first))
    stage(os.path.join(a.work, "rest"), a.assets, files_of(manifest, names - first))
    names.add("manifest.json")
    package(a.packager, a.site, os.path.join(a.work, "title"), "title")
    package(a.packager, a.site, os.path.join(a.work, "rest"), "rest")

    page = os.path.join(a.root, "web", "page")
    for n in os.listdir(page):
        if n != "sw.js":
            shutil.copyfile(os.path.join(page, n), os.path.join(a.site, n))
    write_icons(a.assets, a.site)

    # Everything the page loads, under one version.
    files = sorted(n for n in os.listdir(a.site) if n != "sw.js" and os.path.isfile(os.path.join(a.site, n)))
    digest = hashlib.sha256()
    for n in files:
        digest.update(n.encode())
        with open(os.path.join(a.site, n), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    version = digest.hexdigest()[:16]
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(a.site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    sizes = {n: os.path.getsize(os.path.join(a.site, n)) for n in ("title.data", "rest.data")}
    with open(os.path.join(a.site, "build.json"), "w", encoding="utf-8") as f:
        json.dump({"version": version, "titleAssets": len(first), "restAssets": len(names - first), **sizes}, f)
    print("site: version %s, %d assets first (%.1f MB), %d behind (%.1f MB)" %
          (version, len(first), sizes["title.data"] / 1e6, len(names - first), sizes["rest.data"] / 1e6))


if __name__ == "__main__":
    main()
