#!/usr/bin/env python3
"""Draws the SVG sources of the equipment pictures under svg/: one symbol per
indoor type, outdoor units by module count, the pipe and gas-side pictures of
combinations, boxes, AHU kits, controllers and their connection pictures, and
the one-page product drawings (svg/drawings/, rendered to PDF). render.sh
turns them into the program folder's BMP and PDF files."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LINE = 'stroke="#1b2a3a" stroke-width="1.5" fill="none"'
FILL = 'stroke="#1b2a3a" stroke-width="1.5" fill="#e8eef4"'
FONT = 'font-family="DejaVu Sans" fill="#1b2a3a"'


def svg(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<rect width="%d" height="%d" fill="#ffffff"/>\n%s</svg>\n' % (width, height, width, height, width,
                                                                             height, body))


def text(x, y, size, words, anchor="middle"):
    return '<text x="%g" y="%g" font-size="%g" text-anchor="%s" %s>%s</text>\n' % (x, y, size, anchor, FONT, words)


def fan(cx, cy, r):
    body = '<circle cx="%g" cy="%g" r="%g" %s/>\n' % (cx, cy, r, LINE)
    for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
        body += '<line x1="%g" y1="%g" x2="%g" y2="%g" %s/>\n' % (cx, cy, cx + dx * r * 0.8, cy + dy * r * 0.8, LINE)
    return body


# Indoor symbols, 80 x 36: a body and the mark of its type.
def indoor(kind):
    b = '<rect x="4" y="6" width="72" height="24" rx="3" %s/>\n' % FILL
    if kind == "WALL":
        b += '<path d="M10 24 Q40 32 70 24" %s/>\n' % LINE
    elif kind == "CS1":
        b += '<line x1="12" y1="24" x2="68" y2="24" %s/>\n' % LINE
    elif kind == "CS4":
        b += '<rect x="26" y="10" width="28" height="16" %s/>\n' % LINE
        b += '<path d="M26 10 L18 8 M54 10 L62 8 M26 26 L18 28 M54 26 L62 28" %s/>\n' % LINE
    elif kind in ("LSD", "MSD", "HSD"):
        arrows = {"LSD": 1, "MSD": 2, "HSD": 3}[kind]
        for i in range(arrows):
            y = 18 + (i - (arrows - 1) / 2.0) * 6
            b += '<path d="M58 %g L72 %g M68 %g L72 %g L68 %g" %s/>\n' % (y, y, y - 3, y, y + 3, LINE)
        b += '<rect x="10" y="10" width="40" height="16" %s/>\n' % LINE
    elif kind == "FCL":
        b += '<path d="M10 12 L70 12 M10 24 L70 24" %s/>\n' % LINE
    elif kind == "CNS":
        b += '<rect x="14" y="11" width="52" height="6" %s/><rect x="14" y="20" width="52" height="6" %s/>\n' % (
            LINE, LINE)
    elif kind == "FAU":
        b += fan(22, 18, 8) + '<path d="M40 18 L66 18 M60 13 L66 18 L60 23" %s/>\n' % LINE
    return svg(80, 36, b)


# Outdoor units by module count, 56 x 66 per module.
def outdoor(count):
    b = ""
    for i in range(count):
        x = 56 * i
        b += '<rect x="%d" y="3" width="50" height="60" rx="2" %s/>\n' % (x + 3, FILL)
        b += fan(x + 28, 22, 14)
        b += '<path d="M%d 44 L%d 44 M%d 50 L%d 50 M%d 56 L%d 56" %s/>\n' % (
            x + 10, x + 46, x + 10, x + 46, x + 10, x + 46, LINE)
    return svg(56 * count, 66, b)


# The unit pipes and the gas side of a combination, 320 x 180.
def combination(count, gas):
    width = 320
    b = ""
    step = width / (count + 1)
    for i in range(count):
        x = step * (i + 1)
        b += '<rect x="%g" y="20" width="50" height="60" rx="2" %s/>\n' % (x - 25, FILL)
        b += text(x, 56, 11, "L%d" % (i + 1))
        b += '<line x1="%g" y1="80" x2="%g" y2="%d" %s/>\n' % (x, x, 130, LINE)
    b += '<line x1="%g" y1="130" x2="%g" y2="130" %s/>\n' % (step, step * count, LINE)
    if count == 3:
        b += text(step * 1.5, 146, 11, "L4")
    b += '<line x1="%g" y1="130" x2="%g" y2="165" %s/>\n' % (step * count, step * count, LINE)
    # (No words under the picture: the report's and the dialog's texts around
    # it say in the person's language what it shows.)
    if gas:
        b += '<line x1="%g" y1="12" x2="%g" y2="12" stroke="#1b2a3a" stroke-dasharray="4 3"/>\n' % (step, step * count)
    return svg(width, 180, b)


# Mode-selection boxes (50 x 24) with their ports, and the AHU pictures (90 x 38).
def box(ports):
    b = '<rect x="3" y="3" width="44" height="18" %s/>\n' % FILL
    if ports:
        for i in range(ports):
            x = 3 + 44.0 * (i + 1) / (ports + 1)
            b += '<line x1="%g" y1="21" x2="%g" y2="24" %s/>\n' % (x, x, LINE)
    b += text(25, 16, 9, "CS" if not ports else "CS%d" % ports)
    return svg(50, 24, b)


def ahu(kind):
    b = '<rect x="4" y="5" width="82" height="28" %s/>\n' % FILL
    if kind == "kit":
        # A coil between two valves: no words, which one language alone reads.
        b += '<path d="M10 19 L24 19 L28 12 L34 26 L40 12 L46 26 L52 12 L58 26 L62 19 L80 19" %s/>\n' % LINE
        for x in (17, 71):
            b += '<path d="M%g 14 L%g 24 L%g 14 L%g 24 Z" %s/>\n' % (x - 4, x + 4, x + 4, x - 4, LINE)
    elif kind == "ahu":
        b += fan(22, 19, 10) + '<path d="M40 12 L80 12 M40 19 L80 19 M40 26 L80 26" %s/>\n' % LINE
    else:
        b += '<path d="M10 19 L45 19 L80 10 M45 19 L80 28" %s/>\n' % LINE
    return svg(90, 38, b)


# Branch joint and four-way distributor (50 x 24), and the room beside an
# indoor unit (80 x 36).
def joint(outlets):
    b = ''
    if outlets == 2:
        b += '<path d="M4 12 L22 12 M22 12 L46 5 M22 12 L46 19" %s/>\n' % LINE
        b += '<circle cx="22" cy="12" r="3" %s/>\n' % FILL
    else:
        b += '<rect x="14" y="4" width="22" height="16" %s/>\n' % FILL
        b += '<path d="M4 12 L14 12" %s/>\n' % LINE
        for y in (6, 10, 14, 18):
            b += '<line x1="36" y1="%d" x2="46" y2="%d" %s/>\n' % (y, y, LINE)
    return svg(50, 24, b)


def room():
    b = '<rect x="6" y="4" width="68" height="28" %s/>\n' % FILL
    b += '<path d="M6 4 L40 0 L74 4" %s/>\n' % LINE
    b += '<rect x="32" y="18" width="12" height="14" %s/>\n' % LINE
    b += '<rect x="12" y="10" width="12" height="9" %s/>\n' % LINE
    b += '<rect x="54" y="10" width="12" height="9" %s/>\n' % LINE
    return svg(80, 36, b)


# Controllers (60 x 60) and the connection pictures of central equipment (320 x 180).
def controller(kind):
    b = '<rect x="8" y="6" width="44" height="48" rx="5" %s/>\n' % FILL
    b += '<rect x="15" y="12" width="30" height="16" %s/>\n' % LINE
    marks = {"WRC": "W", "IRC": "IR", "GRC": "G", "CCM": "C", "GTW": "BMS", "ACC": "A"}
    b += text(30, 46, 10, marks[kind])
    if kind == "IRC":
        b += '<path d="M46 4 Q52 8 46 12 M50 2 Q58 8 50 14" %s/>\n' % LINE
    return svg(60, 60, b)


# The larger picture a list shows while the pointer rests on a controller (120 x 120).
def hover(kind):
    b = '<rect x="16" y="12" width="88" height="96" rx="10" %s/>\n' % FILL
    b += '<rect x="30" y="24" width="60" height="32" %s/>\n' % LINE
    for i in range(3):
        b += '<circle cx="%d" cy="76" r="6" %s/>\n' % (40 + 20 * i, LINE)
    b += text(60, 100, 14, kind)
    return svg(120, 120, b)


def link(kind):
    b = '<rect x="20" y="70" width="60" height="40" rx="4" %s/>\n' % FILL
    b += text(50, 95, 11, kind)
    for i in range(4):
        x = 130 + 45 * i
        b += '<rect x="%d" y="75" width="36" height="30" %s/>\n' % (x, FILL)
        b += '<line x1="%d" y1="90" x2="%d" y2="90" %s/>\n' % (x - 9 if i else 80, x, LINE)
    return svg(320, 180, b)


# One-page product drawings (A4 landscape, 842 x 595 pt): outline and title.
def drawing(title, code):
    b = '<rect x="30" y="30" width="782" height="535" %s/>\n' % LINE
    b += '<rect x="210" y="140" width="420" height="220" %s/>\n' % FILL
    b += '<path d="M210 400 L630 400 M210 392 L210 408 M630 392 L630 408" %s/>\n' % LINE
    b += text(420, 420, 14, "W")
    b += '<path d="M660 140 L660 360 M652 140 L668 140 M652 360 L668 360" %s/>\n' % LINE
    b += text(676, 255, 14, "H", "start")
    b += '<rect x="542" y="495" width="270" height="70" %s/>\n' % LINE
    b += text(677, 522, 16, title)
    b += text(677, 548, 12, "Drawing %s - dimensions in mm" % code)
    return svg(842, 595, b)


INDOOR_TYPES = ["WALL", "CS1", "CS4", "LSD", "MSD", "HSD", "FCL", "CNS", "FAU"]
INDOOR_TITLES = {"WALL": "Wall mounted unit", "CS1": "One-way cassette", "CS4": "Four-way cassette",
                 "LSD": "Low static duct unit", "MSD": "Middle static duct unit", "HSD": "High static duct unit",
                 "FCL": "Floor ceiling unit", "CNS": "Console unit", "FAU": "Fresh air unit"}
OUTDOOR_TITLES = {"HPX": "Heat pump outdoor unit", "HRX": "Heat recovery outdoor unit",
                  "WSX": "Water source outdoor unit", "MNX": "Mini outdoor unit", "MLX": "Multi outdoor unit",
                  "UNX": "Unitary outdoor unit"}


def pictures():
    out = {}
    for kind in INDOOR_TYPES:
        out["IDU_%s.svg" % kind] = indoor(kind)
    for count in (1, 2, 3):
        out["ODU%d.svg" % count] = outdoor(count)
    for count in (2, 3):
        out["ODU%d_PIPE.svg" % count] = combination(count, False)
        out["ODU%d_GAS.svg" % count] = combination(count, True)
    for name, ports in [("cs", 0), ("cs02", 2), ("cs04", 4), ("cs06", 6)]:
        out[name + ".svg"] = box(ports)
    out["mp2.svg"] = joint(2)
    out["mp4.svg"] = joint(4)
    out["Room.svg"] = room()
    out["AhuBox.svg"] = ahu("kit")
    out["AHU.svg"] = ahu("ahu")
    out["Ahump2.svg"] = ahu("joint")
    for kind in ["WRC", "IRC", "GRC", "CCM", "GTW", "ACC"]:
        out[kind + ".svg"] = controller(kind)
    out["_CCM.svg"] = hover("CCM")
    out["CCM_LINK.svg"] = link("CCM")
    out["GTW_LINK.svg"] = link("GTW")
    for kind in INDOOR_TYPES:
        out["drawings/IDU_%s.svg" % kind] = drawing(INDOOR_TITLES[kind], "IDU_" + kind)
    for code, title in OUTDOOR_TITLES.items():
        out["drawings/%s.svg" % code] = drawing(title, code)
    return out


def main():
    for name, body in pictures().items():
        path = os.path.join(HERE, "svg", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(body)


if __name__ == "__main__":
    main()
