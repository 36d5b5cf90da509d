#!/usr/bin/env python3
"""Checks the includes of the design library against its floors.

The floors are the CORSEL_FLOORS table at the top of corsel/CMakeLists.txt:
each line is one floor, lowest first, naming its folders. A file of a folder
may include headers of its own folder, of the other folders of its floor and
of every lower floor. An include that reaches a higher floor is refused unless
corsel/FloorDebts.txt lists it ("folder/file header-folder/header", one a
line); a listed debt that the code no longer has is refused too, so the list
only shrinks. Exit status 0 when every include keeps to the floors.
"""
import os
import re
import sys


def read_floors(cmake_path):
    text = open(cmake_path, encoding="utf-8").read()
    block = re.search(r"set\(CORSEL_FLOORS(.*?)\n\)", text, re.S)
    if not block:
        sys.exit("no CORSEL_FLOORS table in " + cmake_path)
    floors = []
    for line in block.group(1).splitlines():
        line = line.split("#", 1)[0].strip()
        if line.startswith('"') and line.endswith('"'):
            floors.append(line.strip('"').split())
    return floors


def read_debts(path):
    debts = set()
    if not os.path.exists(path):
        return debts
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if line:
            source, header = line.split()
            debts.add((source, header))
    return debts


def main():
    corsel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "corsel")
    corsel = os.path.abspath(corsel)
    floors = read_floors(os.path.join(corsel, "CMakeLists.txt"))
    level = {folder: i for i, floor in enumerate(floors) for folder in floor}
    owner = {}
    for folder in level:
        for name in os.listdir(os.path.join(corsel, folder)):
            if name.endswith(".h"):
                if name in owner:
                    print(f"{folder}/{name}: a header of this name is also in {owner[name]}/")
                owner[name] = folder
    debts = read_debts(os.path.join(corsel, "FloorDebts.txt"))
    used = set()
    refused = []
    for folder in sorted(level):
        for name in sorted(os.listdir(os.path.join(corsel, folder))):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(corsel, folder, name)
            for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                match = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
                if not match:
                    continue
                header = os.path.basename(match.group(1))
                target = owner.get(header)
                if target is None or level[target] <= level[folder]:
                    continue
                key = (f"{folder}/{name}", f"{target}/{header}")
                if key in debts:
                    used.add(key)
                    continue
                refused.append(f"{folder}/{name}:{number}: includes {target}/{header}, a higher floor")
    for source, header in sorted(debts - used):
        refused.append(f"FloorDebts.txt: {source} no longer includes {header}; take the line out")
    for line in refused:
        print(line)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
