#!/usr/bin/python3
"""Reads the demo project's piping and wiring drawings that the drafting
program's smoke run writes, with an independent reader, and renders both.

    check_demo_drawings.py <folder of the smoke run> <folder for the pictures>

The demo system, a calculated design: outdoor unit HPX-224 (block odu1),
branch joints B1 and B2, three wall units (WAL-45, WAL-56, WAL-56; block
idu_wall) in zones 1 to 3, pipes P1 to P5 with their sizes.
"""
import os
import subprocess
import sys

from ezdxf import recover

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def read(path):
    doc, auditor = recover.readfile(path)
    name = os.path.basename(path)
    check(not auditor.errors, "%s: recover found errors: %s" % (name, [e.message for e in auditor.errors]))
    audit = doc.audit()
    check(not audit.errors, "%s: audit found errors: %s" % (name, [e.message for e in audit.errors]))
    msp = doc.modelspace()
    for insert in msp.query("INSERT"):
        block = doc.blocks.get(insert.dxf.name)
        check(block is not None and len(block) > 0, "%s: block %s without definition" % (name, insert.dxf.name))
    return msp, [t.dxf.text for t in msp.query("TEXT")]


def render(path, folder):
    png = os.path.join(folder, os.path.basename(path)[:-4] + ".png")
    result = subprocess.run([sys.executable, "-m", "ezdxf", "pillow", path, "-o", png, "-b", "FFFFFF"],
                            capture_output=True, text=True)
    check(result.returncode == 0, "rendering %s failed: %s" % (path, result.stderr))


def main():
    smoke, pictures = sys.argv[1], sys.argv[2]
    os.makedirs(pictures, exist_ok=True)
    piping = os.path.join(smoke, "demo_System1_piping diagram.dxf")
    wiring = os.path.join(smoke, "demo_System1_wiring diagram.dxf")

    msp, texts = read(piping)
    for text in ["System Name:System1", "Project Name:Demo office", "Piping Diagram", "B1", "B2",
                 "Branch list", "Pipe list", "WAL-45", "WAL-56", "HPX-224"]:
        check(text in texts, "piping: text %r missing" % text)
    labels = [t for t in texts if t.startswith("P") and " " in t and t.split(" ")[0][1:].isdigit()]
    check(len(labels) == 5, "piping: %d pipe labels: %s" % (len(labels), labels))
    check(all("%%C" in t for t in labels), "piping: pipe labels without sizes: %s" % labels)
    check(len(msp.query("LWPOLYLINE")) == 5, "piping: one polyline per pipe")
    for n in range(1, 6):
        check(texts.count("P%d" % n) == 1, "piping: pipe list row P%d" % n)
    names = {i.dxf.name for i in msp.query("INSERT")}
    check({"odu1", "idu_wall", "MP2"} <= names, "piping: blocks %s" % names)

    msp, texts = read(wiring)
    for text in ["System Name:System1", "Project Name:Demo office", "Wiring Diagram", "PQE"]:
        check(text in texts, "wiring: text %r missing" % text)
    zones = [t for t in texts if t.startswith("Controller Zone No.:")]
    check(sorted(zones) == ["Controller Zone No.:%d" % n for n in (1, 2, 3)], "wiring: controllers %s" % zones)

    render(piping, pictures)
    render(wiring, pictures)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
