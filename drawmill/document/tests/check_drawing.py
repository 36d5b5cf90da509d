#!/usr/bin/python3
"""Checks the sample drawing of drawing_test.cpp with an independent reader.

    check_drawing.py <drawing.dxf>                 read it with ezdxf and compare
    check_drawing.py --render <drawing.dxf> <png>  render it with ezdxf's drawing add-on

The expected entities are those the test draws (DrawingTest.SampleDrawingHoldsEveryEntityKind)
ahead of which the template's own entities stand.
"""
import math
import subprocess
import sys

import ezdxf
from ezdxf import recover

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def near(a, b, tol=1e-6):
    return abs(a - b) <= tol


def near_point(p, q, tol=1e-6):
    return all(near(a, b, tol) for a, b in zip(p, q))


def check_drawing(path):
    doc, auditor = recover.readfile(path)
    check(not auditor.errors, "recover found errors: %s" % [e.message for e in auditor.errors])
    audit = doc.audit()
    check(not audit.errors, "audit found errors: %s" % [e.message for e in audit.errors])

    header = doc.header
    check(header["$ACADVER"] == "AC1015", "release %s" % header["$ACADVER"])
    check(header["$INSUNITS"] == 4, "units %s" % header["$INSUNITS"])
    check(header["$DWGCODEPAGE"] == "ANSI_1252", "code page %s" % header["$DWGCODEPAGE"])
    check(near_point(header["$EXTMIN"], (0, -8000, 0)), "extents min %s" % (header["$EXTMIN"],))
    check(near_point(header["$EXTMAX"], (42000, 0, 0)), "extents max %s" % (header["$EXTMAX"],))

    entities = list(doc.modelspace())
    kinds = [e.dxftype() for e in entities]
    expected_kinds = ["LINE", "INSERT",  # the template's
                      "LINE", "CIRCLE", "ARC", "INSERT", "INSERT", "INSERT", "INSERT", "INSERT", "INSERT",
                      "TEXT", "TEXT", "SOLID", "LWPOLYLINE"]
    check(kinds == expected_kinds, "entity kinds %s" % kinds)
    if kinds != expected_kinds:
        return
    for e in entities:
        check(e.dxf.layer == "0", "%s on layer %s" % (e.dxftype(), e.dxf.layer))

    template_line, title, line, circle, arc, in1, in2, outer, valve, box, cooler, text1, text2, solid, poly = entities
    check(near_point(template_line.dxf.end, (42000, 0, 0)), "template line")
    check(title.dxf.name == "TitleMark", "template insert %s" % title.dxf.name)
    check(near_point(line.dxf.start, (2000, -2000, 0)) and near_point(line.dxf.end, (12000, -2000, 0)), "line")
    check(near_point(circle.dxf.center, (3000, -3000, 0)) and near(circle.dxf.radius, 250), "circle")
    check(near_point(arc.dxf.center, (5000, -3000, 0)) and near(arc.dxf.radius, 300)
          and near(arc.dxf.start_angle, 0) and near(arc.dxf.end_angle, 90), "arc")

    for insert, name, at, scale in ((in1, "In", (4000, -5000, 0), (1.34, 0.606, 1)),
                                    (in2, "In", (7000, -5000, 0), (1, 1, 1)),
                                    (outer, "Outer", (10000, -5000, 0), (2, 2, 1)),
                                    (valve, "Valve A", (13000, -5000, 0), (1, 1, 1)),
                                    (box, "MS", (16000, -5000, 0), (1, 1, 1)),
                                    (cooler, "Kühler", (19000, -5000, 0), (0.5, 0.5, 1))):
        check(insert.dxf.name == name, "insert name %s, expected %s" % (insert.dxf.name, name))
        check(near_point(insert.dxf.insert, at), "insert %s at %s" % (name, insert.dxf.insert))
        got = (insert.dxf.xscale, insert.dxf.yscale, insert.dxf.zscale)
        check(near_point(got, scale), "insert %s scale %s" % (name, got))

    check(text1.dxf.text == "%%C12.7 Größe", "text %r" % text1.dxf.text)
    check(text1.plain_text().startswith("Ø12.7"), "diameter code %r" % text1.plain_text())
    check(near_point(text1.dxf.insert, (2000, -1500, 0)) and near(text1.dxf.height, 100)
          and near(text1.dxf.rotation, 0), "text placement")
    check(text1.dxf.style == "Standard", "text style %s" % text1.dxf.style)
    check(text2.dxf.text == "System 1 L1", "control character %r" % text2.dxf.text)
    check(near(text2.dxf.height, 150) and near(text2.dxf.rotation, 30), "rotated text")

    corners = [solid.dxf.vtx0, solid.dxf.vtx1, solid.dxf.vtx2, solid.dxf.vtx3]
    expected = [(8000, -3000, 0), (8200, -3000, 0), (8000, -3200, 0), (8200, -3200, 0)]
    check(all(near_point(c, x) for c, x in zip(corners, expected)), "solid %s" % corners)

    check(poly.closed, "polyline closed")
    points = list(poly.get_points("xyseb"))
    expected = [(2000, -7000, 10, 20, 0), (6000, -7000, 30, 30, 0.5), (6000, -8000, 0, 0, 0), (2000, -8000, 0, 0, 0)]
    check(len(points) == 4 and all(near_point(p, x) for p, x in zip(points, expected)), "polyline %s" % points)

    blocks = doc.blocks
    def block_kinds(name):
        return [e.dxftype() for e in blocks.get(name)] if name in blocks else None
    check(block_kinds("In") == ["LINE"] * 4 + ["CIRCLE"], "block In %s" % block_kinds("In"))
    check(block_kinds("Outer") == ["LINE", "INSERT"], "block Outer %s" % block_kinds("Outer"))
    check(block_kinds("Inner") == ["CIRCLE"], "block Inner (nested) %s" % block_kinds("Inner"))
    check(block_kinds("Valve A") == ["LINE"], "block Valve A %s" % block_kinds("Valve A"))
    check(block_kinds("Kühler") == ["CIRCLE", "LINE"], "block Kühler %s" % block_kinds("Kühler"))
    check(block_kinds("TitleMark") == ["CIRCLE"], "template block %s" % block_kinds("TitleMark"))
    # The block the reference file lacks: the generic 1000 x 1000 box round the base point.
    if block_kinds("MS") == ["LINE"] * 4:
        ends = sorted((round(e.dxf.start.x), round(e.dxf.start.y)) for e in blocks.get("MS"))
        check(ends == [(-500, -500), (-500, 500), (500, -500), (500, 500)], "box corners %s" % ends)
    else:
        check(False, "block MS %s" % block_kinds("MS"))
    in_circle = [e for e in blocks.get("In") if e.dxftype() == "CIRCLE"][0]
    check(near(in_circle.dxf.radius, 100), "block In circle radius")


def check_render(path, png):
    result = subprocess.run([sys.executable, "-m", "ezdxf", "pillow", path, "-o", png, "-b", "FFFFFF"],
                            capture_output=True, text=True)
    check(result.returncode == 0, "rendering failed: %s" % result.stderr)
    from PIL import Image
    with Image.open(png) as image:
        gray = image.convert("L")
        dark = sum(1 for v in gray.getdata() if v < 128)
    check(dark > 1000, "the picture is nearly empty (%d dark pixels)" % dark)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--render":
        check_render(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 2:
        check_drawing(sys.argv[1])
    else:
        print(__doc__)
        return 2
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
