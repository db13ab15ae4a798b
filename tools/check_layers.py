#!/usr/bin/env python3
"""Checks the layers of each program against tools/layers.txt.

Each entry of tools/layers.txt is an area (a folder) or, rarely, one unit (Area/Unit) placed
apart from its folder. The check draws the include graph between entries and fails when
  - a unit includes a header from a line above its own, or from the other program;
  - the names on one line do not all lie on one include cycle (a knot): entries that do not
    need each other get lines of their own;
  - a knot line has no size beside it (`<= LINES`), or its knot has grown past that size.
Every knot found is printed with its entries and its size in lines, and each section with
its units placed apart and the includes that run back up inside its knots (the fewest that
any order of a knot's entries leaves pointing upwards).

Usage: check_layers.py [ROOT]      check the tree at ROOT (default: the repository)
       check_layers.py --self-test plant an upward include, an include that makes a knot
                                   grow, and an upward include between two nested folders
                                   (Forms/Image to Forms/Room), in copies of the tree, and
                                   expect each caught
"""
import pathlib
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
LIMIT = re.compile(r"<=\s*(\d+)\s*$")
PROGRAMS = {"Quon70": "Quon70/Files", "Vorge": "Vorge/Files"}


class Section:
    """One program's (or Common's) layers: entry -> line number, and each line's limit."""

    def __init__(self, name):
        self.name = name
        self.level = {}    # entry -> index of its line
        self.lines = []    # [(entries, limit in lines or None, line number in layers.txt)]


def read_layers(path):
    """{section name: Section}."""
    sections, current = {}, None
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("[") and line.endswith("]"):
            current = sections[line[1:-1]] = Section(line[1:-1])
            continue
        limit = LIMIT.search(line)
        if limit:
            line = line[:limit.start()].strip()
        names = line.split()
        for name in names:
            current.level[name] = len(current.lines)
        current.lines.append((names, int(limit.group(1)) if limit else None, number))
    return sections


def owner(root, path):
    """(section, path relative to its units folder) of a source file, or None."""
    rel = path.relative_to(root).as_posix()
    if rel.startswith("Common/"):
        return "Common", rel[len("Common/"):]
    for name, folder in PROGRAMS.items():
        if rel.startswith(folder + "/"):
            return name, rel[len(folder) + 1:]
    return None


def entry_of(section, rel):
    """The entry a file belongs to (its unit when listed apart, else the deepest listed folder
    that holds it, as Forms/Room before Forms), or None."""
    path = pathlib.PurePosixPath(rel)
    if len(path.parts) < 2:
        return None
    unit = (path.parent / path.stem).as_posix()
    if unit in section.level:
        return unit
    for folder in [path.parent, *path.parent.parents][:-1]:
        if folder.as_posix() in section.level:
            return folder.as_posix()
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


def knots(graph):
    """The strongly connected parts of more than one entry (Tarjan, without recursion)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = len(index)
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    part = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        part.append(member)
                        if member == node:
                            break
                    if len(part) > 1:
                        found.append(sorted(part))
    return found


def back_up(knot, counts):
    """The fewest includes that run back up over all orders of KNOT's entries, bottom first;
    COUNTS maps (from, to) to the includes between two entries. Exact for knots up to 16
    entries (each subset of the entries placed bottom first), else their order by name."""
    n = len(knot)
    if n > 16:
        return sum(c for (a, b), c in counts.items()
                   if a in knot and b in knot and knot.index(b) > knot.index(a))
    into = [[counts.get((a, b), 0) for b in knot] for a in knot]
    best = [0] + [None] * ((1 << n) - 1)
    for placed in range(1 << n):
        if best[placed] is None:
            continue
        for v in range(n):
            if placed >> v & 1:
                continue
            # v goes above everything placed: its includes of the rest run back up.
            cost = best[placed] + sum(into[v][u] for u in range(n) if u != v and not placed >> u & 1)
            after = placed | 1 << v
            if best[after] is None or cost < best[after]:
                best[after] = cost
    return best[-1]


def check(root):
    """(faults, report): what breaks the layers, and the knots of each section."""
    root = root.resolve()
    layers = read_layers(root / "tools" / "layers.txt")
    faults, report = [], []
    graphs = {name: {e: set() for e in s.level} for name, s in layers.items()}
    sizes = {name: dict.fromkeys(s.level, 0) for name, s in layers.items()}
    counts = {name: {} for name in layers}  # (from entry, to entry) -> includes
    for path in sorted(root.glob("Common/**/*")) + sorted(
        p for f in PROGRAMS.values() for p in root.glob(f + "/**/*")
    ):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        src = owner(root, path)
        if not src:
            continue
        section, rel = src
        if section not in layers:
            faults.append(f"{path.relative_to(root)}: no section [{section}] in tools/layers.txt")
            continue
        layer = layers[section]
        mine = entry_of(layer, rel)
        if mine is None:
            faults.append(f"{path.relative_to(root)}: its area is in no layer of [{section}]")
            continue
        text = path.read_text(errors="replace")
        sizes[section][mine] += text.count("\n")
        for header in INCLUDE.findall(text):
            target = resolve(root, section, path, header)
            if target is None:
                continue  # generated or outside the tree
            dst = owner(root, target)
            if not dst:
                continue
            tsection, trel = dst
            where = f"{path.relative_to(root)}: includes \"{header}\""
            if tsection == section:
                theirs = entry_of(layer, trel)
                if theirs is None:
                    faults.append(f"{where}, whose area is in no layer")
                    continue
                if theirs != mine:
                    graphs[section][mine].add(theirs)
                    counts[section][mine, theirs] = counts[section].get((mine, theirs), 0) + 1
                if layer.level[theirs] > layer.level[mine]:
                    faults.append(f"{where} from a layer above its own")
            elif tsection != "Common":
                faults.append(f"{where} of another program")

    for name, layer in layers.items():
        found = knots(graphs[name])
        knot_of = {e: tuple(k) for k in found for e in k}
        for knot in found:
            size = sum(sizes[name][e] for e in knot)
            report.append(f"[{name}] knot of {len(knot)} entries, {size} lines: {' '.join(knot)}")
        units = root / PROGRAMS.get(name, "Common")
        apart = sum(1 for e in layer.level if not (units / e).is_dir())
        upward = sum(back_up(knot, counts[name]) for knot in found)
        report.append(f"[{name}] {len(layer.level)} entries, {apart} units placed apart, "
                      f"{upward} includes run back up")
        for names, limit, number in layer.lines:
            where = f"tools/layers.txt:{number}"
            if len(names) == 1:
                if limit is not None:
                    faults.append(f"{where}: a size is written beside one entry, not a knot")
                continue
            parts = {knot_of.get(e, (e,)) for e in names}
            if len(parts) > 1:
                loose = sorted(" ".join(p) for p in parts)
                faults.append(f"{where}: the names on this line are not one knot: {' | '.join(loose)}")
                continue
            knot = parts.pop()
            size = sum(sizes[name][e] for e in knot)
            if limit is None:
                faults.append(f"{where}: a knot line needs its size beside it (<= LINES); it is {size} lines")
            elif size > limit:
                faults.append(f"{where}: the knot {' '.join(knot)} has grown to {size} lines, "
                              f"past the {limit} written beside it")
    return faults, report


def copy_tree(repo, dest):
    for folder in ("Common", "Quon70/Files", "Vorge/Files", "tools"):
        if (repo / folder).is_dir():
            shutil.copytree(repo / folder, dest / folder,
                            ignore=shutil.ignore_patterns("*.o", "*.a", "*.png", "*.bmp", "*.wav"))


def self_test():
    """Faults planted in copies of the tree must be reported."""
    repo = pathlib.Path(__file__).resolve().parent.parent
    all_layers = read_layers(repo / "tools" / "layers.txt")
    layers = all_layers["Quon70"]
    bottom, top = layers.lines[0][0][0], layers.lines[-1][0][0]
    knot_line = next(names for names, limit, _ in layers.lines if len(names) > 1)
    # The lowest and the highest nested folder of the editor.
    nested = [names[0] for names, _, _ in all_layers["Vorge"].lines if "/" in names[0]]

    def plant(name, source, header, program="Quon70"):
        """A copy of the tree where the first .cpp of SOURCE includes the first .h of HEADER
        (both folders of PROGRAM's units)."""
        copy = pathlib.Path(tmp) / name
        copy_tree(repo, copy)
        units = PROGRAMS[program]
        source, header = (e if (repo / units / e).is_dir() else str(pathlib.PurePosixPath(e).parent)
                          for e in (source, header))
        victim = sorted((copy / units / source).glob("*.cpp"))[0]
        target = sorted((repo / units / header).glob("*.h"))[0]
        planted = f"{header}/{target.name}"
        victim.write_text(f'#include "{planted}"\n' + victim.read_text())
        return copy, f"{victim.name} -> {planted}", planted

    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp) / "clean"
        copy_tree(repo, copy)
        if check(copy)[0]:
            print("the copy has faults before anything was planted")
            return 1
        # (a) A unit of the bottom line includes a header of the top line.
        copy, what, planted = plant("upward", bottom, top)
        if not any(planted in f and "above its own" in f for f in check(copy)[0]):
            print(f"a planted upward include ({what}) was not reported")
            failures += 1
        else:
            print(f"layer check: an upward include ({what}) is reported")
        # (b) A unit of a knot includes a header of the top line: everything between joins
        # the knot, which grows past the size written beside its line.
        copy, what, planted = plant("knot", knot_line[0], top)
        if not any("has grown to" in f for f in check(copy)[0]):
            print(f"a knot grown by a new include ({what}) was not reported")
            failures += 1
        else:
            print(f"layer check: a knot grown by a new include ({what}) is reported")
        # (c) The same upward include between two nested folders of the editor, each an
        # entry of its own.
        copy, what, planted = plant("nested", nested[0], nested[-1], "Vorge")
        if not any(planted in f and "above its own" in f for f in check(copy)[0]):
            print(f"a planted upward include between nested folders ({what}) was not reported")
            failures += 1
        else:
            print(f"layer check: an upward include between nested folders ({what}) is reported")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    faults, report = check(root)
    for line in report:
        print(line)
    for f in faults:
        print(f)
    if faults:
        print(f"layer check: {len(faults)} fault(s) against tools/layers.txt")
        return 1
    print("layer check: every include keeps to its layer, every knot to its line and size")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
