#!/usr/bin/env python3
"""The layers the build keeps: which code may include what.

- SDL's headers belong to the engine's SDL backend (engine/src/sdl), the host, the tests
  and the benchmarks; the game, the Android glue, the engine core and the GLES2 renderer
  never include them, so another backend replaces one folder.
- The game (Classes/) sees the engine's public headers (engine/include) and the Java-call
  bridge (jni/bridge) only; the bridge sees the engine's public headers; the entry points
  (jni/entry) see those and the game. A quoted include is resolved the way the compiler
  does (the including file's folder first, then the area's include folders), so a
  relative path into engine/src or up into the entry points is caught too.

usage: check_includes.py ROOT            every violation under ROOT, exit 1 if any
       check_includes.py --self-test DIR  DIR is a fixture tree whose lines marked
                                          "refused" must be reported, and no others
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SDL = re.compile(r'(^|/)SDL')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.c')

# Area (folder under the root) -> the folders its quoted includes may resolve into, in
# the order the build searches them. None: not checked for engine internals.
AREAS = {
    'Classes': ['Classes', 'engine/include', 'jni/bridge'],
    'jni/bridge': ['jni/bridge', 'engine/include'],
    'jni/entry': ['jni/entry', 'Classes', 'engine/include', 'jni/bridge'],
    'engine/include': None,
    'engine/src': None,  # the core; its sdl/ folder is the backend, left out below
}
SDL_ALLOWED = ('engine/src/sdl',)
# Where a header out of an area's reach may be found.
OTHER_LAYERS = ('Classes', 'jni/bridge', 'jni/entry', 'host')


def area_of(rel):
    for a in sorted(AREAS, key=len, reverse=True):
        if rel == a or rel.startswith(a + '/'):
            return a
    return None


def inside(path, folder):
    return path == folder or path.startswith(folder + '/')


def check_file(root, rel):
    """Yields (line number, include, reason) for each refused include of one file."""
    area = area_of(rel)
    allowed = AREAS[area]
    here = os.path.dirname(rel)
    with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
        for n, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quote, target = m.group(1), m.group(2)
            if SDL.search(target) and not any(inside(rel, a) for a in SDL_ALLOWED):
                yield n, target, 'SDL is the SDL backend\'s own (engine/src/sdl)'
                continue
            if allowed is None:
                continue
            if quote == '"':
                found = None
                for base in [here] + allowed:
                    cand = os.path.normpath(os.path.join(base, target))
                    if os.path.isfile(os.path.join(root, cand)):
                        found = cand
                        break
                if found is not None:
                    if not any(inside(found, a) for a in allowed):
                        yield n, target, 'resolves to %s, outside %s' % (found, ', '.join(allowed))
                    continue
            elif any(os.path.isfile(os.path.join(root, a, target)) for a in allowed):
                continue
            # Not found through the area's own folders: a header another layer holds is
            # out of reach (the build gives no path to it, and none may be spelled out).
            if 'engine/src' in target or os.path.isfile(os.path.join(root, 'engine/src', target)):
                yield n, target, 'an engine internal: include engine/<name>.h from engine/include'
                continue
            for other in OTHER_LAYERS:
                if os.path.isfile(os.path.join(root, other, target)):
                    yield n, target, 'belongs to %s, out of this layer\'s reach' % other
                    break


def violations(root):
    out = []
    for area in AREAS:
        top = os.path.join(root, area)
        for dirpath, dirnames, files in os.walk(top):
            dirnames.sort()
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                if inside(rel, 'engine/src/sdl'):
                    continue
                for n, target, why in check_file(root, rel):
                    out.append((rel, n, target, why))
    return out


def marked(root):
    """The fixture's lines marked to be refused, as (file, line)."""
    want = set()
    for dirpath, _, files in os.walk(root):
        for name in files:
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            with open(path, encoding='utf-8') as f:
                for n, line in enumerate(f, 1):
                    if INCLUDE.match(line) and 'refused' in line:
                        want.add((rel, n))
    return want


def main(argv):
    if len(argv) == 3 and argv[1] == '--self-test':
        root = argv[2]
        got = {(rel, n) for rel, n, _, _ in violations(root)}
        want = marked(root)
        for rel, n in sorted(want - got):
            print('%s:%d: should have been refused, was let through' % (rel, n))
        for rel, n in sorted(got - want):
            print('%s:%d: refused, though the fixture allows it' % (rel, n))
        if got != want:
            return 1
        print('layers self-test: %d refused includes found, none else' % len(got))
        return 0
    if len(argv) != 2:
        print(__doc__)
        return 2
    found = violations(argv[1])
    for rel, n, target, why in found:
        print('%s:%d: #include %s: %s' % (rel, n, target, why))
    if found:
        print('%d include(s) cross a layer; move the code or include the public header' % len(found))
        return 1
    print('layers: every include stays within its layer')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
