#!/usr/bin/env python3
"""Packs the help pages into the program folder:

    pack_help.py <help source folder> <program folder>

Each page <name>.html becomes the MIME web archive help/<name>.mht (the HTML
part quoted-printable, each picture it names base64, found by its
Content-Location); the pages of a language folder (German/) go to
help_<language>/. help.pdf is a short PDF that points to the pages."""
import base64
import os
import quopri
import re
import sys

BOUNDARY = "----=_NextPart_help_0001"


def archive(html_path, source_root):
    with open(html_path, "rb") as f:
        html = f.read()
    parts = [
        "MIME-Version: 1.0\r\n"
        f'Content-Type: multipart/related; boundary="{BOUNDARY}"; type="text/html"\r\n\r\n'
        "This is a multi-part message in MIME format.\r\n\r\n"
    ]
    body = quopri.encodestring(html).decode("ascii").replace("\n", "\r\n")
    parts.append(f"--{BOUNDARY}\r\nContent-Type: text/html; charset=\"utf-8\"\r\n"
                 "Content-Transfer-Encoding: quoted-printable\r\n"
                 f"Content-Location: {os.path.basename(html_path)}\r\n\r\n{body}\r\n\r\n")
    for src in dict.fromkeys(re.findall(rb'<img[^>]*src="([^"]+)"', html)):
        name = src.decode("utf-8")
        with open(os.path.join(source_root, name), "rb") as f:
            data = base64.encodebytes(f.read()).decode("ascii").replace("\n", "\r\n")
        parts.append(f"--{BOUNDARY}\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
                     f"Content-Location: {name}\r\n\r\n{data}\r\n")
    parts.append(f"--{BOUNDARY}--\r\n")
    return "".join(parts).encode("ascii")


def pdf(lines):
    """A one-page PDF with the lines in Helvetica."""
    text = "BT /F1 14 Tf 72 760 Td 18 TL " + " ".join(
        "(" + line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ") '" for line in lines) + " ET"
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        f"<< /Length {len(text)} >>\nstream\n{text}\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = "%PDF-1.4\n"
    offsets = []
    for i, obj in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{i} 0 obj\n{obj}\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n"
    out += "".join(f"{o:010d} 00000 n \n" for o in offsets)
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n"
    return out.encode("latin-1")


def main():
    source, program = sys.argv[1], sys.argv[2]
    for folder, target in (("", "help"), ("German", "help_German")):
        src = os.path.join(source, folder)
        out = os.path.join(program, target)
        os.makedirs(out, exist_ok=True)
        for name in sorted(os.listdir(src)):
            if name.endswith(".html"):
                with open(os.path.join(out, name[:-5] + ".mht"), "wb") as f:
                    f.write(archive(os.path.join(src, name), source))
    with open(os.path.join(program, "help.pdf"), "wb") as f:
        f.write(pdf(["VRF selection software - help", "",
                     "The help of each page opens from the Help menu (Current Topic).",
                     "Project, piping drawing, controllers, wiring, results and the end page",
                     "each have a page of their own."]))


if __name__ == "__main__":
    main()
