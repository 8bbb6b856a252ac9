#!/usr/bin/env python3
"""Checks that the source folders stand in layers: a file includes only
headers of its own folder and of folders below it, and a CMakeLists links
only libraries defined below it (or in its own folder).

Usage: check_layers.py [SOURCE_ROOT]   (exit 1 and a list of faults if any)
"""
import os
import re
import sys

# Bottom first. A folder may use its own files and those of folders before it.
LAYERS = [
    "resources",
    "core",
    "presets",
    "effect",
    "reverb",
    "controls",
    "windows",
    "windows/presets",
    "instrument",
    "editor/base",
    "editor/presets",
    "editor/effect",
    "editor/product",
    "product",
    "vst",
]

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
ADD_LIBRARY = re.compile(r"add_library\s*\(\s*(\w+)")
LINK = re.compile(r"target_link_libraries\s*\(\s*(\w+)([^)]*)\)", re.DOTALL)


def layer_of(folder):
    """The layer a folder belongs to: the deepest listed folder containing it."""
    best = None
    for layer in LAYERS:
        if folder == layer or folder.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def rank(layer):
    return LAYERS.index(layer)


def scan(root):
    headers = {}  # header file name -> layers holding one of that name
    files = []
    for layer in LAYERS:
        top = os.path.join(root, layer)
        if not os.path.isdir(top):
            continue
        for folder, _, names in os.walk(top):
            relative = os.path.relpath(folder, root)
            if layer_of(relative) != layer:
                continue
            for name in sorted(names):
                path = os.path.join(folder, name)
                if name.endswith(".h"):
                    headers.setdefault(name, set()).add(layer)
                if name.endswith(SOURCE_SUFFIXES) or name == "CMakeLists.txt":
                    files.append((layer, path))
    return headers, files


def check(root):
    headers, files = scan(root)
    library_layer = {}
    for layer, path in files:
        if path.endswith("CMakeLists.txt"):
            with open(path, encoding="utf-8") as text:
                for library in ADD_LIBRARY.findall(text.read()):
                    library_layer[library] = layer

    faults = []
    for layer, path in files:
        with open(path, encoding="utf-8") as text:
            content = text.read()
        where = os.path.relpath(path, root)
        if path.endswith("CMakeLists.txt"):
            for _, used in LINK.findall(content):
                for library in re.findall(r"[\w:]+", used):
                    target = library_layer.get(library)
                    if target is not None and rank(target) > rank(layer):
                        faults.append(f"{where}: links {library} of {target}/, above {layer}/")
            continue
        for included in INCLUDE.findall(content):
            name = os.path.basename(included)
            owners = headers.get(name)
            if not owners or layer in owners:
                continue  # the toolkit's, a generated header, or our own folder's
            lowest = min(owners, key=rank)
            if rank(lowest) > rank(layer):
                faults.append(f"{where}: includes {included} of {lowest}/, above {layer}/")
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) or link(s) reach a folder above their own")
        return 1
    print("layers: every include and link reaches only its own folder or those below")
    return 0


if __name__ == "__main__":
    sys.exit(main())
