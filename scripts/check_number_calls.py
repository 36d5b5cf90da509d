#!/usr/bin/env python3
"""Finds numbers read or written through the C library's locale.

The C library reads and writes a decimal number with the mark of LC_NUMERIC,
and Qt sets the process locale from the desktop as it starts: under
LANG=de_DE.UTF-8 a bare strtod stops at the point of "12.5" and a "%f" of
printf writes "12,5". The program reads and writes every number through its
own locale-free functions (platform/win/src/crt.cpp: _wtof, MsvcWcstod,
atof_msvc; platform/mfc/src/format.cpp: CString::Format, port::PointFormat;
std::from_chars and std::to_chars where a library holds no CString).

This check reads every C++ source of the program (tests, benchmarks, fuzz
targets and the test support are not the program) and refuses:
- the C library's readers of decimal numbers: strtod, wcstod, strtof, wcstof,
  strtold, wcstold, atof, std::stod, std::stof, std::stold;
- a scanf of the C library (sscanf, swscanf, fscanf, scanf) whose format reads
  a floating-point number;
- a printf of the C library (printf, fprintf, sprintf, snprintf, swprintf,
  vsnprintf, ...) whose format writes a floating-point number.
The two files that hold the locale-free forms are the only places allowed.

    check_number_calls.py SOURCE_ROOT

Exit status 0 when no such call is found; otherwise each is listed.
"""
import os
import re
import sys

SKIPPED_FOLDERS = {"build", "tests", "bench", "fuzz", "testsupport", ".git", ".ci"}
ALLOWED_FILES = {
    os.path.join("platform", "win", "src", "crt.cpp"),
    os.path.join("platform", "mfc", "src", "format.cpp"),
}
SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".cc", ".cxx")

READERS = re.compile(
    r"(?<![\w.>])(?:std::)?(strtod|wcstod|strtof|wcstof|strtold|wcstold|atof)\s*\("
    r"|\bstd::(stod|stof|stold)\s*\(")
SCANS = re.compile(r"(?<![\w.>])(?:std::)?(sscanf|swscanf|fscanf|scanf|fwscanf|wscanf)\s*\(")
PRINTS = re.compile(
    r"(?<![\w.>:])(?:std::)?(printf|fprintf|sprintf|snprintf|swprintf|vsnprintf|vsprintf|vswprintf|"
    r"fwprintf|wprintf|asprintf|dprintf)\s*\(")
FLOAT_CONVERSION = re.compile(r"%[-+ #0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:l|L)?[fFeEgGaA]")


def strip_comments(text):
    """Blanks out comments, keeping line numbers and string literals."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def call_text(text, start):
    """The call's text from its name to the end of its statement."""
    end = text.find(";", start)
    return text[start:] if end < 0 else text[start:end]


def format_literals(call):
    return "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', call))


def check_file(path, shown):
    text = strip_comments(open(path, encoding="utf-8", errors="replace").read())
    found = []

    def line_of(pos):
        return text.count("\n", 0, pos) + 1

    for m in READERS.finditer(text):
        found.append((line_of(m.start()), (m.group(1) or m.group(2)) + " reads with the locale's decimal mark"))
    for m in SCANS.finditer(text):
        if FLOAT_CONVERSION.search(format_literals(call_text(text, m.start()))):
            found.append((line_of(m.start()), m.group(1) + " reads a number with the locale's decimal mark"))
    for m in PRINTS.finditer(text):
        if FLOAT_CONVERSION.search(format_literals(call_text(text, m.start()))):
            found.append((line_of(m.start()), m.group(1) + " writes a number with the locale's decimal mark"))
    return ["%s:%d: %s" % (shown, line, what) for line, what in sorted(found)]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_number_calls.py SOURCE_ROOT")
    root = os.path.abspath(sys.argv[1])
    problems = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED_FOLDERS and not d.startswith("build"))
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, root)
            if shown in ALLOWED_FILES:
                continue
            problems += check_file(path, shown)
    for p in problems:
        print(p)
    if problems:
        print("Numbers go through the program's own locale-free reading and writing (see this script's head).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
