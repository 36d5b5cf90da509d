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
4. Links and another user's folders planted at the names the next program's
   folder can have (its process id is known before it starts): nothing is
   written, locked or removed through them, and its page shows its pictures
   from a folder of its own.

Every wait has a limit. Exit status 0 when every check passes.
"""
import argparse
import fcntl
import os
import queue
import re
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_window import Failure, check, program_folder  # noqa: E402

WAIT = 300.0  # the longest a program may take to reach its results page, in seconds
STARTED = []  # every program started, ended by the test whatever happens


class Run:
    """One program on a project, held on its results page."""

    def __init__(self, folder, output, name, project, plant=None):
        """plant(pid), when given, is called before the program starts with the
        process id it will run under (a shell that becomes the program)."""
        self.name = name
        command = [os.path.join(folder, "Selection"), "--smoke", os.path.join(output, name + ".png"), "--hold", project]
        if plant:
            command = ["/bin/sh", "-c", 'read go && exec "$0" "$@"'] + command
        self.proc = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
        STARTED.append(self.proc)
        if plant:
            plant(self.proc.pid)
            self.proc.stdin.write("go\n")
            self.proc.stdin.flush()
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

    # 4. Entries planted at the next program's names.
    planted_entries(folder, output, projects["demo"][0], alone["demo"])
    # 5. Links at every numbered name the next program's folder can take.
    linked_names(folder, output, projects["demo"][0], alone["demo"])


def entries(path):
    """What lies under a path, seen without following links: kind, owner and
    a file's bytes."""
    found = {}
    for root, dirs, files in os.walk(path):
        for name in dirs + files:
            full = os.path.join(root, name)
            st = os.lstat(full)
            if os.path.islink(full):
                what = "link to " + os.readlink(full)
            elif os.path.isdir(full):
                what = "folder"
            else:
                with open(full, "rb") as f:
                    what = f.read()
            found[os.path.relpath(full, path)] = (st.st_uid, what)
    return found


def planted_entries(folder, output, project, pictures):
    results = os.path.join(folder, "result")
    elsewhere = os.path.join(output, "elsewhere")
    os.makedirs(os.path.join(elsewhere, "image"))
    with open(os.path.join(elsewhere, "result.htm"), "w") as f:
        f.write("someone's page")
    with open(os.path.join(elsewhere, "lock"), "w") as f:
        f.write("")
    held = []  # lock files held as a running program holds its folder's

    def plant(pid):
        # Every name the program's folder can have if it starts within a
        # minute: a link at the first, another user's folder at the second
        # (a folder of this user whose program runs where the test cannot
        # give a folder away); the program takes the third.
        start = int(time.time()) - 1
        for t in range(start, start + 60):
            name = os.path.join(results, f"run-{pid}-" + time.strftime("%Y%m%d-%H%M%S", time.localtime(t)))
            os.symlink(elsewhere, name)
            os.makedirs(os.path.join(name + "-1", "image"))
            for entry in ("result.htm", "lock"):
                with open(os.path.join(name + "-1", entry), "w") as f:
                    f.write("another program's" if entry == "result.htm" else "")
            if os.geteuid() == 0:
                for root, dirs, files in os.walk(name + "-1"):
                    for entry in [root] + [os.path.join(root, n) for n in files + dirs]:
                        os.chown(entry, 4321, 4321)
            else:
                lock = open(os.path.join(name + "-1", "lock"))
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                held.append(lock)

    outside = entries(elsewhere)
    run = Run(folder, output, "demo-planted", project, plant)
    planted = entries(results)
    planted = {k: v for k, v in planted.items() if not k.startswith(os.path.basename(run.results))}
    check(not os.path.islink(run.results) and run.results.endswith("-2"),
          f"{run.name}: its folder is not a new one of its own: {run.results}")
    text, shown = page(run)
    check("Demo office" in text, f"{run.name}: its page is not the page of Demo office")
    check(shown == pictures, f"{run.name}: its page shows pictures other than its project's")
    check(entries(elsewhere) == outside, "the start wrote through a link at its folder's name")
    run.end()
    check(not os.path.lexists(run.results), f"{run.name}: its result folder is left after its end")
    after = {k: v for k, v in entries(results).items() if k != "runs.lock"}
    planted.pop("runs.lock", None)
    check(after == planted, "what was planted at the program's names changed: " +
          ", ".join(sorted(k for k in set(after) | set(planted) if after.get(k) != planted.get(k))))
    check(entries(elsewhere) == outside, "the end removed or wrote through a link at its folder's name")
    for lock in held:
        lock.close()
    for name in os.listdir(results):
        if name.startswith("run-"):
            path = os.path.join(results, name)
            if os.path.islink(path):
                os.unlink(path)
            else:
                subprocess.run(["rm", "-rf", path], check=True)
    print("run-folders: nothing written through links or another user's folders at the program's names")


def linked_names(folder, output, project, pictures):
    """Links at the next program's own names and at "-1" to "-99" after each,
    for every start time within a minute: the program still makes a folder of
    its own (a name with a random ending) and writes, locks and removes
    nothing through the links."""
    results = os.path.join(folder, "result")
    elsewhere = os.path.join(output, "elsewhere-all")
    os.makedirs(os.path.join(elsewhere, "image"))
    with open(os.path.join(elsewhere, "result.htm"), "w") as f:
        f.write("someone's page")

    def plant(pid):
        start = int(time.time()) - 1
        for t in range(start, start + 60):
            name = os.path.join(results, f"run-{pid}-" + time.strftime("%Y%m%d-%H%M%S", time.localtime(t)))
            os.symlink(elsewhere, name)
            for n in range(1, 100):
                os.symlink(elsewhere, f"{name}-{n}")

    outside = entries(elsewhere)
    run = Run(folder, output, "demo-all-linked", project, plant)
    own = os.path.basename(run.results)
    check(not os.path.islink(run.results) and os.path.isdir(run.results),
          f"{run.name}: its folder is not a folder of its own: {run.results}")
    check(re.fullmatch(r"run-\d+-\d{8}-\d{6}-[A-Za-z0-9]{6}", own) is not None,
          f"{run.name}: its folder is not named after its run with a random ending: {own}")
    text, shown = page(run)
    check("Demo office" in text, f"{run.name}: its page is not the page of Demo office")
    check(shown == pictures, f"{run.name}: its page shows pictures other than its project's")
    check(entries(elsewhere) == outside, "the start wrote through a link at one of its folder's names")
    run.end()
    check(not os.path.lexists(run.results), f"{run.name}: its result folder is left after its end")
    check(entries(elsewhere) == outside, "the end removed or wrote through a link at one of its folder's names")
    for name in os.listdir(results):
        if name.startswith("run-"):
            path = os.path.join(results, name)
            if os.path.islink(path):
                os.unlink(path)
            else:
                subprocess.run(["rm", "-rf", path], check=True)
    print("run-folders: with links at every numbered name the program made a folder of its own")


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
