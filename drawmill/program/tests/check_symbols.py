#!/usr/bin/python3
"""Reads the symbol drawings of symbols_test.cpp with an independent reader.

    check_symbols.py <folder>

Every build/test-output/drawmill/symbols_*.dxf is read with ezdxf (recover and
audit without errors), every insert must find a block definition with entities,
the texts and block names each drawing must hold are looked for, and each
drawing is rendered to a PNG beside it.
"""
import glob
import os
import subprocess
import sys

from ezdxf import recover

# Per drawing: block names that must be inserted, and texts that must appear.
EXPECTED = {
    "symbols_indoor_piping.dxf": ({"In", "idu_wall"}, {"WAL-28", "IDU1", "WAL-36", "IDU2", "Office 3.0kW"}),
    "symbols_indoor_wiring.dxf": ({"In"}, {"220V", "WRC-1", "Controller Zone No.:3"}),
    "symbols_joint.dxf": ({"MP2", "In"}, {"B7", "P2 %%C12.7,%%C6.35 4.5m", "P3 %%C12.7,%%C6.35 3.0m"}),
    "symbols_distributor.dxf": ({"In"}, {"MP4(3)", "DB4-R410A", "P2 %%C12.7,%%C6.35 5.0m"}),
    "symbols_mode_box_piping.dxf": ({"MS", "MP2", "In"}, {"CS Box(2)", "MS-2"}),
    "symbols_mode_box_wiring.dxf": ({"In"}, {"PQE", "220V", "CS Box(2)"}),
    "symbols_outdoor_generic.dxf": ({"In"}, {"ODU1", "System Name:System1", "Project Name:Demo office",
                                             "Piping Diagram"}),
    "symbols_outdoor_wiring.dxf": ({"In"}, {"PQE", "380V", "Wiring Diagram"}),
    "symbols_ahu_piping.dxf": ({"In", "MP2"}, {"AHU AHU-22", "B5", "P4 %%C9.52", "(0) %%C9.52"}),
    "symbols_ahu_wiring.dxf": ({"In"}, {"AHU-22", "AHU", "220V"}),
    "symbols_composition_single.dxf": ({"In"}, {"Branch list", "Pipe list", "P1", "System Name:Beta",
                                                "Piping Diagram"}),
    "symbols_composition_lists.dxf": ({"In", "MP2"}, {"L+M", "B9", "B2", "GAS(Hi)", "GAS(Low)"}),
    "symbols_composition_ahu.dxf": ({"In", "MP2"}, {"P7", "Pipe list"}),
    "symbols_composition_ahu_wiring.dxf": ({"In"}, {"AHU", "Wiring Diagram"}),
    "symbols_composition_wiring.dxf": ({"In"}, {"Wiring Diagram", "Controller Zone No.:1",
                                                "Controller Zone No.:2", "PQE"}),
    "symbols_composition_zone_lanes.dxf": ({"In"}, {"Controller Zone No.:%d" % z for z in range(1, 6)} | {"WRC-10"}),
    "symbols_composition_zones_two_deep.dxf": ({"In"}, {"Controller Zone No.:%d" % z for z in range(1, 4)}),
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def check_drawing(path):
    name = os.path.basename(path)
    doc, auditor = recover.readfile(path)
    check(not auditor.errors, "%s: recover found errors: %s" % (name, [e.message for e in auditor.errors]))
    audit = doc.audit()
    check(not audit.errors, "%s: audit found errors: %s" % (name, [e.message for e in audit.errors]))
    msp = doc.modelspace()
    inserted = set()
    for insert in msp.query("INSERT"):
        block = doc.blocks.get(insert.dxf.name)
        check(block is not None and len(block) > 0, "%s: block %s without definition" % (name, insert.dxf.name))
        inserted.add(insert.dxf.name)
    texts = {t.dxf.text for t in msp.query("TEXT")}
    blocks, wanted = EXPECTED.get(name, (set(), set()))
    check(blocks <= inserted, "%s: blocks %s missing from %s" % (name, blocks - inserted, inserted))
    check(wanted <= texts, "%s: texts %s missing" % (name, wanted - texts))
    png = path[:-4] + ".png"
    result = subprocess.run([sys.executable, "-m", "ezdxf", "pillow", path, "-o", png, "-b", "FFFFFF"],
                            capture_output=True, text=True)
    check(result.returncode == 0 and os.path.getsize(png) > 0, "%s: rendering failed: %s" % (name, result.stderr))


def main():
    paths = sorted(glob.glob(os.path.join(sys.argv[1], "symbols_*.dxf")))
    check(len(paths) >= len(EXPECTED), "drawings missing: %s" % paths)
    for path in paths:
        check_drawing(path)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
