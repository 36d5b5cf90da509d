#!/usr/bin/python3
"""Opens drawings with LibreOffice, an independent reader, and checks what it read.

    convert_with_libreoffice.py <soffice> <output folder> <drawing.dxf> <text>... [-- <drawing.dxf> <text>...]

Each drawing is converted to PDF with LibreOffice's drawing import (a profile
of its own, so that parallel runs do not meet) and the PDF's text must hold
every text given after it. A drawing that LibreOffice opened as plain text
(no drawing import installed) fails: its PDF shows the file's group codes.
"""
import os
import shutil
import subprocess
import sys
import tempfile


def convert(soffice, outdir, drawing, texts):
    failures = []
    name = os.path.basename(drawing)
    with tempfile.TemporaryDirectory() as profile:
        result = subprocess.run([soffice, "-env:UserInstallation=file://" + profile, "--headless",
                                 "--convert-to", "pdf", "--outdir", outdir, drawing],
                                capture_output=True, text=True, timeout=300)
    pdf = os.path.join(outdir, os.path.splitext(name)[0] + ".pdf")
    if result.returncode != 0 or not os.path.exists(pdf):
        return ["%s: not converted: %s %s" % (name, result.stdout, result.stderr)]
    if "draw_pdf_Export" not in result.stdout:
        failures.append("%s: not read as a drawing (%s)" % (name, result.stdout.strip()))
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout
    if "AC1015" in text or "SECTION" in text:
        failures.append("%s: the PDF shows the file's text, not the drawing" % name)
    for wanted in texts:
        if wanted not in text:
            failures.append("%s: text %r missing from the PDF" % (name, wanted))
    return failures


def main():
    soffice, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    if shutil.which("pdftotext") is None:
        print("FAIL: pdftotext missing")
        return 1
    groups, current = [], []
    for arg in sys.argv[3:]:
        if arg == "--":
            groups.append(current)
            current = []
        else:
            current.append(arg)
    groups.append(current)
    failures = []
    for group in groups:
        if group:
            failures += convert(soffice, outdir, group[0], group[1:])
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
