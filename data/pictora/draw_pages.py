#!/usr/bin/env python3
"""Draws the pictures of the project pages and workflow dialogs (run it after
changing a drawing; the build copies the files it writes):

- pictora/: the check-box lamp IDI_LEDON, the step mark IDI_ICON_BLUECIRCLE (the
  red one, IDI_ICON_REDCIRCLE, is drawn from its SVG), the start window's IDI_ICON_NEW and IDI_ICON_OPEN and
  their German pair IDI_ICON_NEW_GE / IDI_ICON_OPEN_GE (32 x 32 PNG);
- main.bmp: the start window's background (800 x 600, 24-bit BMP);
- help/pictures/: the pictures of the help pages (PNG).

Shapes are drawn at four times the size and averaged down, so edges are smooth.
Only the standard library is used."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)
SS = 4  # supersampling factor


class Canvas:
    def __init__(self, w, h, background=(0, 0, 0, 0), ss=SS):
        self.ss = ss
        self.w, self.h = w, h
        self.W, self.H = w * ss, h * ss
        self.px = [list(background) for _ in range(self.W * self.H)]

    def put(self, x, y, colour):
        if 0 <= x < self.W and 0 <= y < self.H:
            r, g, b, a = colour
            p = self.px[y * self.W + x]
            if a >= 255:
                p[:] = [r, g, b, 255]
            else:
                k = a / 255.0
                p[0] = round(p[0] * (1 - k) + r * k)
                p[1] = round(p[1] * (1 - k) + g * k)
                p[2] = round(p[2] * (1 - k) + b * k)
                p[3] = max(p[3], a)

    def fill(self, inside, colour, box=None):
        """Fills every supersample whose centre (in picture units) is inside."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        ss = self.ss
        for Y in range(max(0, int(y0 * ss)), min(self.H, int(math.ceil(y1 * ss)))):
            for X in range(max(0, int(x0 * ss)), min(self.W, int(math.ceil(x1 * ss)))):
                if inside((X + 0.5) / ss, (Y + 0.5) / ss):
                    self.put(X, Y, colour)

    def circle(self, cx, cy, r, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, colour):
        self.fill(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                  (cx - r, cy - r, cx + r, cy + r))

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour, (x0, y0, x1, y1))

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            n, c = len(points), False
            for i in range(n):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
                if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                    c = not c
            return c
        self.fill(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, xa, ya, xb, yb, width, colour):
        length = math.hypot(xb - xa, yb - ya) or 1
        nx, ny = -(yb - ya) / length * width / 2, (xb - xa) / length * width / 2
        self.polygon([(xa + nx, ya + ny), (xb + nx, yb + ny), (xb - nx, yb - ny), (xa - nx, ya - ny)], colour)

    def pixels(self):
        """The picture at its own size: each pixel the mean of its supersamples."""
        rows = []
        SS = self.ss
        for y in range(self.h):
            row = []
            for x in range(self.w):
                acc = [0, 0, 0, 0]
                for dy in range(SS):
                    for dx in range(SS):
                        p = self.px[(y * SS + dy) * self.W + x * SS + dx]
                        a = p[3]
                        acc[0] += p[0] * a
                        acc[1] += p[1] * a
                        acc[2] += p[2] * a
                        acc[3] += a
                a = acc[3]
                row.append((round(acc[0] / a), round(acc[1] / a), round(acc[2] / a), round(a / SS / SS)) if a else
                           (0, 0, 0, 0))
            rows.append(row)
        return rows


def write_png(path, canvas):
    rows = canvas.pixels()
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_bmp(path, canvas):
    rows = canvas.pixels()
    stride = (canvas.w * 3 + 3) & ~3
    body = b""
    for row in reversed(rows):
        line = bytes(c for r, g, b, a in row for c in (b, g, r))
        body += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)


def rgba(hex_colour, a=255):
    return (int(hex_colour[1:3], 16), int(hex_colour[3:5], 16), int(hex_colour[5:7], 16), a)


def lamp():
    """A green lamp with a light spot: a ticked check box of the project page."""
    c = Canvas(32, 32)
    c.circle(16, 16, 13, rgba("#1d6b2a"))
    c.circle(16, 16, 11.2, rgba("#37b34a"))
    c.circle(12.5, 12, 4, rgba("#ffffff", 150))
    return c


def disc(fill, edge):
    c = Canvas(32, 32)
    c.circle(16, 16, 12, rgba(edge))
    c.circle(16, 16, 10.3, rgba(fill))
    c.circle(12.8, 12.6, 3.2, rgba("#ffffff", 110))
    return c


def document(mark):
    """A sheet with a folded corner; mark "new" adds a plus, "open" an arrow."""
    c = Canvas(32, 32)
    c.polygon([(7, 3), (20, 3), (26, 9), (26, 29), (7, 29)], rgba("#4a5a6a"))
    c.polygon([(8.5, 4.5), (19.4, 4.5), (24.5, 9.6), (24.5, 27.5), (8.5, 27.5)], rgba("#ffffff"))
    c.polygon([(19.4, 4.5), (24.5, 9.6), (19.4, 9.6)], rgba("#c9d3dd"))
    for y in (13, 16.5, 20):
        c.rect(11, y, 21, y + 1.2, rgba("#9aa8b6"))
    if mark == "new":
        c.circle(23, 23, 7, rgba("#2f9e44"))
        c.rect(19.5, 22.2, 26.5, 23.8, rgba("#ffffff"))
        c.rect(22.2, 19.5, 23.8, 26.5, rgba("#ffffff"))
    else:
        c.circle(23, 23, 7, rgba("#2a73c2"))
        c.polygon([(19, 24), (23, 19), (27, 24), (24.2, 24), (24.2, 27), (21.8, 27), (21.8, 24)], rgba("#ffffff"))
    return c


def letters_ge(c):
    """A small "DE" tag in the top-left corner for the German pair."""
    c.rect(1, 1, 13, 9, rgba("#222222"))
    c.rect(1, 3.7, 13, 6.3, rgba("#cc2222"))
    c.rect(1, 6.3, 13, 9, rgba("#e0b000"))
    return c


def background():
    """The start window: a sky gradient, a building with outdoor units on its
    roof and refrigerant lines down to the floors."""
    w, h = 800, 600
    c = Canvas(w, h, ss=1)
    top, bottom = rgba("#16324f"), rgba("#5f8fb8")
    for Y in range(c.H):
        t = Y / (c.H - 1)
        colour = tuple(round(top[i] * (1 - t) + bottom[i] * t) for i in range(3)) + (255,)
        for X in range(c.W):
            c.px[Y * c.W + X] = list(colour)
    c.rect(0, 520, w, h, rgba("#2b3b2f"))
    c.rect(90, 210, 330, 520, rgba("#d9dee3"))
    for floor in range(5):
        y = 230 + floor * 56
        for col in range(4):
            x = 108 + col * 56
            c.rect(x, y, x + 38, y + 34, rgba("#7fa7c9"))
            c.rect(x + 12, y + 30, x + 26, y + 33, rgba("#ffffff"))  # an indoor unit under the window
    for i, x in enumerate((110, 175, 240)):
        c.rect(x, 172, x + 56, 210, rgba("#eef1f4"))
        c.circle(x + 28, 191, 14, rgba("#5a6570"))
        c.circle(x + 28, 191, 11, rgba("#a9b4be"))
        c.line(x + 18, 191, x + 38, 191, 2.5, rgba("#5a6570"))
        c.line(x + 28, 181, x + 28, 201, 2.5, rgba("#5a6570"))
    c.line(300, 200, 300, 505, 5, rgba("#c47f2c"))
    c.line(312, 200, 312, 505, 3, rgba("#2f6fb0"))
    for floor in range(5):
        y = 247 + floor * 56
        c.line(133, y, 300, y, 3, rgba("#c47f2c", 200))
    c.rect(410, 200, 760, 204, rgba("#ffffff", 180))
    return c


def help_pictures():
    """Pictures the help pages show: the project page in outline, a piping
    tree, the design-condition chart."""
    pics = {}
    page = Canvas(320, 180, rgba("#ffffff"), ss=2)
    page.rect(0, 0, 320, 22, rgba("#2a73c2"))
    for i in range(4):
        page.rect(12, 34 + i * 24, 90, 46 + i * 24, rgba("#c9d3dd"))
        page.rect(100, 32 + i * 24, 200, 48 + i * 24, rgba("#eef1f4"))
        page.rect(100, 32 + i * 24, 200, 33 + i * 24, rgba("#9aa8b6"))
    page.rect(215, 32, 308, 166, rgba("#f4f7fa"))
    page.circle(232, 50, 6, rgba("#37b34a"))
    page.circle(232, 72, 6, rgba("#c9d3dd"))
    pics["project_page.png"] = page

    tree = Canvas(320, 180, rgba("#ffffff"), ss=2)
    tree.rect(130, 12, 190, 44, rgba("#5a6570"))
    tree.line(160, 44, 160, 90, 3, rgba("#c47f2c"))
    tree.line(60, 90, 260, 90, 3, rgba("#c47f2c"))
    for x in (60, 160, 260):
        tree.line(x, 90, x, 130, 3, rgba("#c47f2c"))
        tree.rect(x - 28, 130, x + 28, 156, rgba("#7fa7c9"))
    tree.circle(160, 90, 6, rgba("#2a73c2"))
    pics["piping_tree.png"] = tree

    chart = Canvas(320, 180, rgba("#ffffff"), ss=2)
    chart.line(30, 160, 300, 160, 2, rgba("#222222"))
    chart.line(30, 160, 30, 15, 2, rgba("#222222"))
    for k in range(1, 5):
        pts = [(30 + x, 160 - k * 0.09 * x * x / 10) for x in range(0, 271, 10)]
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            if ya > 15 and yb > 15:
                chart.line(xa, ya, xb, yb, 1.6, rgba("#2a73c2", 200))
    chart.circle(190, 112, 6, rgba("#cc2222"))
    pics["comfort_chart.png"] = chart
    return pics


def main():
    pictora = HERE
    write_png(os.path.join(pictora, "IDI_LEDON.png"), lamp())
    write_png(os.path.join(pictora, "IDI_ICON_BLUECIRCLE.png"), disc("#3b7dd8", "#1f4f8f"))
    write_png(os.path.join(pictora, "IDI_ICON_NEW.png"), document("new"))
    write_png(os.path.join(pictora, "IDI_ICON_OPEN.png"), document("open"))
    write_png(os.path.join(pictora, "IDI_ICON_NEW_GE.png"), letters_ge(document("new")))
    write_png(os.path.join(pictora, "IDI_ICON_OPEN_GE.png"), letters_ge(document("open")))
    write_bmp(os.path.join(DATA, "main.bmp"), background())
    for name, canvas in help_pictures().items():
        write_png(os.path.join(DATA, "help", "pictures", name), canvas)


if __name__ == "__main__":
    main()
