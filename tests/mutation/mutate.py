#!/usr/bin/env python3
"""Deliberate one-line changes to the library, each built and tested alone.

Reads mutations.txt beside this file: one change a line,
    <file> | <text as it is> | <text as changed> | <what the change breaks>
where the first occurrence of the text in the file is replaced ("\\n" stands
for a line break). For each
change the build folder is rebuilt and ctest run; a change that no test
notices is reported as SURVIVED. The sources are restored after every change.

    tests/mutation/mutate.py <build folder> [filter] [--jobs=N] [--from=LINE] [--to=LINE]
                             [--tests=REGEX] [--exclude=REGEX] [--timeout=SECONDS]

The filter is a regular expression searched for in each line of
mutations.txt ("^window/" runs the window module's changes). --tests runs only the tests whose names match REGEX (ctest -R), for quick
iteration, and --exclude leaves out the tests that match (ctest -E), say the
slow ones; by default the whole suite runs. A change that a subset of the
tests notices is noticed by the whole suite, so only the survivors of a quick
run need the whole suite again. --timeout (default 60) is the
limit for each test: a test that hangs, as one does when an unlock is dropped,
is stopped then and counts as noticing the change.

Each line is built and tested in the build folder given, so a backend's
lines run in a build of that backend: the stand-in build for the Win32 and
portable lines, an X11 build for window/x11/, window/linux/ and system/posix/
(mutate.py build/x11 '^window/(x11|linux)/|^system/posix/'), an X11 build with
-DKELMO_X11_CONTEXT=egl for window/egl/. A line of a file the build does not
compile is reported as SURVIVED, so give such a filter. The X11 tests start
X servers of their own (tests/x11/with_private_x.sh).

Lines starting with "#" are skipped, among them the changes judged equivalent
("# equivalent: ..."), which are kept in mutations.txt with their reason.
"""
import pathlib
import re
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parents[2]


def load(filter_text, first_line, last_line):
    changes = []
    for number, line in enumerate((root / "tests/mutation/mutations.txt").read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        parts = [part.strip() for part in line.split(" | ")]
        if len(parts) != 4:
            sys.exit(f"mutations.txt:{number}: expected four fields")
        if number < first_line or number > last_line or (filter_text and not re.search(filter_text, line)):
            continue
        parts[1] = parts[1].replace("\\n", "\n")
        parts[2] = parts[2].replace("\\n", "\n")
        changes.append((number, *parts))
    return changes


def run(build, command, limit=900):
    return subprocess.run(command, cwd=build, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=limit).returncode


def ctest_command(jobs, selection, timeout):
    command = ["ctest", "-j", str(jobs), "--timeout", str(timeout), "--stop-on-failure"]
    tests, excluded = selection
    if tests:
        command += ["-R", tests]
    if excluded:
        command += ["-E", excluded]
    return command


def try_change(build, jobs, change, selection, timeout):
    number, file, before, after, note = change
    path = root / file
    original = path.read_text()
    if before not in original:
        return "NOT FOUND"
    path.write_text(original.replace(before, after, 1))
    try:
        if run(build, ["cmake", "--build", ".", "-j", str(jobs)]) != 0:
            return "NO BUILD"
        # ctest stops each hanging test itself; the outer limit catches a hang
        # of ctest as a whole.
        failed = run(build, ctest_command(jobs, selection, timeout), limit=timeout * 10)
        return "killed" if failed else "SURVIVED"
    except subprocess.TimeoutExpired:
        return "killed (timeout)"
    finally:
        path.write_text(original)


def main():
    args = [arg for arg in sys.argv[1:] if not arg.startswith("--")]
    jobs = 4
    first_line = 1
    last_line = sys.maxsize
    tests = ""
    excluded = ""
    timeout = 60
    for arg in sys.argv[1:]:
        if arg.startswith("--tests="):
            tests = arg.split("=", 1)[1]
        if arg.startswith("--exclude="):
            excluded = arg.split("=", 1)[1]
        if arg.startswith("--timeout="):
            timeout = int(arg.split("=", 1)[1])
        if arg.startswith("--jobs="):
            jobs = int(arg.split("=", 1)[1])
        if arg.startswith("--from="):
            first_line = int(arg.split("=", 1)[1])
        if arg.startswith("--to="):
            last_line = int(arg.split("=", 1)[1])
    if not args:
        sys.exit(__doc__)
    build = pathlib.Path(args[0]).resolve()
    changes = load(args[1] if len(args) > 1 else "", first_line, last_line)
    survived = 0
    for change in changes:
        verdict = try_change(build, jobs, change, (tests, excluded), timeout)
        survived += verdict == "SURVIVED"
        print(f"{verdict:16} {change[1]}:{change[0]}: {change[4]}", flush=True)
    run(build, ["cmake", "--build", ".", "-j", str(jobs)])
    print(f"{len(changes)} changes, {survived} survived")
    return 1 if survived else 0


if __name__ == "__main__":
    sys.exit(main())
