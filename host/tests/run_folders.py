#!/usr/bin/env python3
"""Programs started side by side from one program folder keep their result
pages and pictures apart. Each run is the real program (Selection --smoke
--hold) on a project: it walks to its results page, says where its result
folder is and waits there until its standard input ends.

    run_folders.py --program build/bin/Selection --project-writer build/tests/large_project_writer
                   --output build/test-output/run-folders

The programs run in a private copy of the program folder, so that programs of
other tests starting meanwhile do not clear what this test looks at.

1. The demo project and a project of another tree, each alone: the pictures its
   page shows (by content), and its folder gone after its normal end.
2. The two side by side: each page is its own project's page and shows its
   own project's pictures, although both name them "System0.bmp", ...
3. The first is killed; a third program starts while the second still runs:
   the killed program's folder is gone, the running neighbour's folder is
   untouched; every folder is gone after its program's normal end.

Every wait has a limit. Exit status 0 when every check passes.
"""
import argparse
import os
import queue
import re
import signal
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_window import Failure, check, program_folder  # noqa: E402

WAIT = 300.0  # the longest a program may take to reach its results page, in seconds
STARTED = []  # every program started, ended by the test whatever happens


class Run:
    """One program on a project, held on its results page."""

    def __init__(self, folder, output, name, project):
        self.name = name
        self.proc = subprocess.Popen(
            [os.path.join(folder, "Selection"), "--smoke", os.path.join(output, name + ".png"), "--hold", project],
            cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        STARTED.append(self.proc)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.results = None
        while True:
            try:
                line = self.lines.get(timeout=WAIT)
            except queue.Empty:
                self.proc.kill()
                raise Failure(f"{name}: the program did not reach its results page")
            if line is None:
                raise Failure(f"{name}: the program ended before its results page (status {self.proc.wait()})")
            print(f"{name}: {line}", end="")
            if line.startswith("Selection: result folder "):
                self.results = line[len("Selection: result folder "):].rstrip("\n")
            if line.startswith("Selection: holding"):
                break
        check(self.results and os.path.isdir(self.results), f"{name}: no result folder: {self.results!r}")

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def end(self):
        """Ends the program as a person's close does; it must end well."""
        self.proc.stdin.close()
        status = self.proc.wait(timeout=WAIT)
        check(status == 0, f"{self.name}: exit status {status}")

    def kill(self):
        self.proc.kill()
        self.proc.wait(timeout=WAIT)


def page(run):
    """The text of a program's result page and the pictures it shows from its
    result folder, by name, with their bytes."""
    with open(os.path.join(run.results, "result.htm"), "rb") as f:
        text = f.read().decode("utf-16")
    pictures = {}
    for src in re.findall(r'src="(image/[^"]+)"', text):
        path = os.path.join(run.results, src)
        if os.path.exists(path):
            with open(path, "rb") as f:
                pictures[src] = f.read()
    check("image/System0.bmp" in pictures, f"{run.name}: the page shows no System0.bmp of its own")
    return text, pictures


def folder_contents(path):
    contents = {}
    for root, _, files in os.walk(path):
        for name in files:
            with open(os.path.join(root, name), "rb") as f:
                contents[os.path.relpath(os.path.join(root, name), path)] = f.read()
    return contents


def run_folders(folder, output, projects):
    # 1. Each project alone.
    alone = {}
    for name, (project, title) in projects.items():
        run = Run(folder, output, name + "-alone", project)
        text, alone[name] = page(run)
        check(title in text, f"{run.name}: the page is not the page of {title}")
        run.end()
        check(not os.path.exists(run.results), f"{run.name}: its result folder is left after its end")
    check(alone["demo"]["image/System0.bmp"] != alone["other"]["image/System0.bmp"],
          "the two projects' System0 pictures are alike: the test cannot tell them apart")

    # 2. Side by side: the second starts while the first holds its page.
    first = Run(folder, output, "demo-first", projects["demo"][0])
    second = Run(folder, output, "other-second", projects["other"][0])
    check(first.results != second.results, "the two programs share one result folder")
    for run, name in ((first, "demo"), (second, "other")):
        text, pictures = page(run)
        check(projects[name][1] in text, f"{run.name}: its page is not the page of {projects[name][1]}")
        check(pictures == alone[name], f"{run.name}: its page shows pictures other than its project's: " +
              ", ".join(sorted(k for k in set(pictures) | set(alone[name]) if pictures.get(k) != alone[name].get(k))))
    print("run-folders: each page shows its own project's pictures")

    # 3. The first is killed and leaves its folder; a third program starts
    #    beside the second.
    first.kill()
    check(os.path.isdir(first.results), "a killed program's folder went with it: nothing to clear at the next start")
    kept = folder_contents(second.results)
    third = Run(folder, output, "demo-third", projects["demo"][0])
    check(not os.path.exists(first.results), "the folder of the killed program is left after the next start")
    check(folder_contents(second.results) == kept, "the running neighbour's folder changed at another program's start")
    print("run-folders: the killed program's folder was cleared, the running neighbour's kept")
    for run in (third, second):
        run.end()
        check(not os.path.exists(run.results), f"{run.name}: its result folder is left after its end")
    left = [n for n in os.listdir(os.path.join(folder, "result")) if n.startswith("run-")]
    check(not left, f"result folders left: {left}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--project-writer", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    os.environ["QT_QPA_PLATFORM"] = "offscreen"  # no display needed
    output = os.path.abspath(args.output)
    if os.path.isdir(output):
        subprocess.run(["rm", "-rf", output], check=True)
    os.makedirs(output)
    folder = program_folder(os.path.dirname(os.path.abspath(args.program)), output)
    # A project of another tree whose systems have the demo's labels.
    other = os.path.join(output, "Other.vrf")
    written = subprocess.run([os.path.abspath(args.project_writer), other, "1"], cwd=folder,
                             capture_output=True, text=True, timeout=WAIT)
    if written.returncode != 0:
        print(f"run-folders: the other project could not be written: {written.stderr}")
        return 1
    projects = {"demo": (os.path.join(folder, "Projects", "Demo.vrf"), "Demo office"),
                "other": (other, "Large office")}
    try:
        run_folders(folder, output, projects)
    except Failure as failure:
        print(f"run-folders: FAILED: {failure}")
        return 1
    finally:
        for proc in STARTED:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    print("run-folders: passed")
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main())
