#!/usr/bin/env python3
"""Refuses includes that go against the layer order of src/.

The order is read from the numbered list of engine folders in README.md.
Engine folders include only themselves and folders listed before them, and
no Qt, ui/, startup/ or forms/ header. ui/ is the widget layer: it includes
engine folders and itself. <folder>/forms includes engine folders, ui/ and
the forms of its own folder or of folders listed before it. startup/ and
src/main.cpp may include anything.

Usage: check_layers.py [REPO]   (exit 1 with one line per offending include)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LAYER_LINE = re.compile(r'^\d+\.\s+`([a-z_]+)`')


def layer_order(readme):
    order = []
    in_list = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        m = LAYER_LINE.match(line)
        if m:
            order.append(m.group(1))
            in_list = True
        elif in_list and line.strip() and not line.startswith(" "):
            break
    if not order:
        raise SystemExit(f"{readme}: no numbered list of engine folders found")
    return order


def place(parts):
    """(folder, is_forms) of a path relative to src/, or None for src/main.cpp."""
    if len(parts) < 2:
        return None
    return parts[0], len(parts) > 2 and parts[1] == "forms"


def check(repo):
    repo = pathlib.Path(repo)
    src = repo / "src"
    order = layer_order(repo / "README.md")
    rank = {name: i for i, name in enumerate(order)}
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src)
        here = place(rel.parts)
        if here is None or here[0] == "startup":
            continue
        folder, forms = here
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            bracket, name = m.groups()
            where = f"src/{rel}:{number}: {line.strip()}"
            engine = folder not in ("ui",) and not forms
            if bracket == "<":
                if engine and re.match(r"Q[A-Za-z]", name):
                    faults.append(f"{where}: Qt in the engine")
                continue
            target = place(pathlib.PurePosixPath(name).parts)
            if target is None:
                continue
            tfolder, tforms = target
            if tfolder == "startup":
                faults.append(f"{where}: only the program's entry includes startup/")
                continue
            if tfolder == "ui" or tforms:
                if engine:
                    faults.append(f"{where}: the engine includes no widget code")
                elif folder == "ui" and tforms:
                    faults.append(f"{where}: the widget layer includes no forms")
                elif tforms and tfolder in rank and folder in rank and rank[tfolder] > rank[folder]:
                    faults.append(f"{where}: forms of a higher folder")
                continue
            if tfolder not in rank:
                if (src / tfolder).is_dir():
                    faults.append(f"{where}: folder '{tfolder}' is not in the layer list of README.md")
                continue
            if not engine:
                continue
            if folder not in rank:
                faults.append(f"src/{rel}: folder '{folder}' is not in the layer list of README.md")
                break
            if rank[tfolder] > rank[folder]:
                faults.append(f"{where}: upward include ({folder} is below {tfolder})")
    return faults


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    faults = check(repo)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        return 1
    print("layer order holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
