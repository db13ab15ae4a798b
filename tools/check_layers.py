#!/usr/bin/env python3
"""Checks that no unit includes a header from a layer above its own (tools/layers.txt).

Usage: check_layers.py [ROOT]      check the tree at ROOT (default: the repository)
       check_layers.py --self-test plant an upward include in a copy and expect it caught
"""
import pathlib
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
PROGRAMS = {"Quon70": "Quon70/Files", "Vorge": "Vorge/Files"}


def read_layers(path):
    """{section: {entry: level}}; an entry is an area or Area/Unit."""
    sections, current, level = {}, None, 0
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("[") and line.endswith("]"):
            current, level = line[1:-1], 0
            sections[current] = {}
            continue
        for name in line.split():
            sections[current][name] = level
        level += 1
    return sections


def level_of(layers, rel):
    """The level of a file given relative to its program's units folder."""
    parts = pathlib.PurePosixPath(rel).parts
    if len(parts) < 2:
        return None
    unit = parts[0] + "/" + pathlib.PurePosixPath(parts[1]).stem
    if unit in layers:
        return layers[unit]
    return layers.get(parts[0])


def owner(root, path):
    """(section, path relative to its units folder) of a source file, or None."""
    rel = path.relative_to(root).as_posix()
    if rel.startswith("Common/"):
        return "Common", rel[len("Common/"):]
    for name, folder in PROGRAMS.items():
        if rel.startswith(folder + "/"):
            return name, rel[len(folder) + 1:]
    return None


def resolve(root, section, source, header):
    """Where a quoted include is found: beside the file, then the program's units, then Common."""
    candidates = [source.parent / header]
    if section in PROGRAMS:
        candidates.append(root / PROGRAMS[section] / header)
    candidates.append(root / "Common" / header)
    for c in candidates:
        if c.is_file():
            return c.resolve()
    return None


def check(root):
    root = root.resolve()
    layers = read_layers(root / "tools" / "layers.txt")
    faults = []
    for path in sorted(root.glob("Common/**/*")) + sorted(
        p for f in PROGRAMS.values() for p in root.glob(f + "/**/*")
    ):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        src = owner(root, path)
        if not src:
            continue
        section, rel = src
        mine = level_of(layers.get(section, {}), rel)
        if mine is None:
            faults.append(f"{path.relative_to(root)}: its area is in no layer of [{section}]")
            continue
        for header in INCLUDE.findall(path.read_text(errors="replace")):
            target = resolve(root, section, path, header)
            if target is None:
                continue  # generated or outside the tree
            dst = owner(root, target)
            if not dst:
                continue
            tsection, trel = dst
            where = f"{path.relative_to(root)}: includes \"{header}\""
            if tsection == section:
                theirs = level_of(layers[section], trel)
                if theirs is None:
                    faults.append(f"{where}, whose area is in no layer")
                elif theirs > mine:
                    faults.append(f"{where} from a layer above its own")
            elif tsection != "Common":
                faults.append(f"{where} of another program")
    return faults


def self_test():
    """An upward include planted in a copy of the tree must be reported."""
    repo = pathlib.Path(__file__).resolve().parent.parent
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp)
        for folder in ("Common", "Quon70/Files", "tools"):
            shutil.copytree(repo / folder, copy / folder,
                            ignore=shutil.ignore_patterns("*.o", "*.a", "*.png", "*.bmp"))
        if check(copy):
            print("the copy has faults before anything was planted")
            return 1
        victim = copy / "Quon70/Files/IO/IO_Main.cpp"
        victim.write_text('#include "Main/Main_Game.h"\n' + victim.read_text())
        faults = check(copy)
        if not any("IO/IO_Main.cpp" in f and "Main/Main_Game.h" in f for f in faults):
            print("a planted upward include was not reported")
            return 1
    print("layer check: a planted upward include is reported")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    faults = check(root)
    for f in faults:
        print(f)
    if faults:
        print(f"layer check: {len(faults)} include(s) break the layers in tools/layers.txt")
        return 1
    print("layer check: every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
