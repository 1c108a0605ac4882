"""Every asset is a recipe registered by name; the generator runs the recipes.

An image recipe knows its pixel size before it is drawn, so layout checks (reach, tray
overlap) can run without rendering anything.
"""
import os

RECIPES = {}


class Recipe:
    def __init__(self, name, kind, func, module, w=None, h=None, kw=None, deps=()):
        self.name = name
        self.kind = kind          # image | jpeg | sound | plist
        self.func = func
        self.module = module
        self.w, self.h = w, h
        self.kw = kw or {}
        self.deps = tuple(deps)   # extra source files whose change must regenerate this

    def size(self):
        return (self.w, self.h)


def _add(r):
    if r.name in RECIPES:
        raise ValueError("asset registered twice: %r" % r.name)
    RECIPES[r.name] = r
    return r


def image(name, w, h, **kw):
    """Decorator: f(canvas, **kw) draws the picture on a w x h canvas."""
    def deco(f):
        _add(Recipe(name, "jpeg" if name.endswith((".jpeg", ".jpg")) else "image",
                    f, f.__module__, w, h, kw))
        return f
    return deco


def add_image(name, w, h, f, **kw):
    _add(Recipe(name, "jpeg" if name.endswith((".jpeg", ".jpg")) else "image",
                f, f.__module__, w, h, kw))


def add_sound(name, f, deps=(), **kw):
    """f(out_mp3_path, work_dir, **kw) writes the MP3."""
    _add(Recipe(name, "sound", f, f.__module__, kw=kw, deps=deps))


def add_plist(name, f, **kw):
    """f(**kw) returns the emitter dictionary."""
    _add(Recipe(name, "plist", f, f.__module__, kw=kw))


def size_of(name):
    r = RECIPES[name]
    return r.w, r.h


SRC_DIR = os.path.dirname(os.path.abspath(__file__))
