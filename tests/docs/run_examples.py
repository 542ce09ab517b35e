#!/usr/bin/env python3
"""Every example of a document runs as it is written.

    run_examples.py --build DIR --source DIR DOCUMENT...

A Markdown document's fenced code blocks are examples by their language:
  ```console   lines that begin with "$ " are commands (a line ending with
               "\\" or "|" goes on on the next, after "> "); the lines after a command, up to the
               next one, are what it writes, standard error included, and
               must be exactly that (a line "..." stands for any lines);
  ```sh        a shell script, run whole with `set -e`: it must end with
               status 0 and write nothing on standard error;
  ```python    a script for Debian's /usr/bin/python3, the same;
  ```pycon     a Python session (">>> " and "... " prompts), run by doctest;
and a block of another language (text, csv, json, js...) is shown, not run
(the browser's examples, ```js, are the browser tests'). A block whose
fence follows the comment <!-- not run: REASON --> is not run: REASON says
why (it installs packages, opens a window, serves until stopped). A manual
page's examples (.EX … .EE) are shell commands, run one by one.

The examples run in a folder of their own holding the source tree's files
(linked) and `build` (the build tree), with the build's programs first on
PATH and its Python package on PYTHONPATH, in a C.UTF-8 session of a user
with a fresh home and a runtime folder, as a person's terminal has them.
Prints every example that fails and exits 1 if any did."""

import argparse
import doctest
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

FENCE = re.compile(r"^(?P<fence>```+)(?P<info>[^\n`]*)\n(?P<body>.*?)^(?P=fence)[ \t]*$", re.M | re.S)
NOT_RUN = re.compile(r"<!--\s*not run:\s*(?P<reason>[^>]*?)\s*-->\s*$")
RUN = {"console", "sh", "python", "pycon"}
TIMEOUT = 600


class Example:
    def __init__(self, document, line, language, body, reason=None):
        self.document, self.line, self.language, self.body, self.reason = document, line, language, body, reason

    def where(self):
        return f"{self.document}:{self.line} ({self.language})"


def markdown_examples(path):
    text = path.read_text(encoding="utf-8")
    examples = []
    for match in FENCE.finditer(text):
        language = match.group("info").strip().split(" ")[0]
        line = text.count("\n", 0, match.start()) + 1
        before = text[:match.start()].rstrip("\n").rsplit("\n", 1)[-1]
        skipped = NOT_RUN.search(before)
        examples.append(Example(path.name, line, language, match.group("body"),
                                skipped.group("reason") if skipped else None))
    return examples


def manual_examples(path):
    """The commands of a manual page's .EX blocks, a command per line (one
    ending with "\\e" or "|" goes on on the next); comments left out."""
    page = path.read_text(encoding="utf-8")
    examples = []
    for match in re.finditer(r"^\.EX\n(.*?)^\.EE$", page, re.S | re.M):
        line = page.count("\n", 0, match.start()) + 2
        command = ""
        for text in match.group(1).replace("\\-", "-").replace("\\e", "\\").replace("\\(aq", "'").splitlines():
            if not command and (not text.strip() or text.lstrip().startswith("#")):
                continue
            command += ("\n" if command else "") + text
            if not text.rstrip().endswith(("\\", "|")):
                examples.append(Example(path.name, line, "sh", command + "\n"))
                command = ""
    return examples


def console_steps(body):
    """(command, expected lines) of a console block: a command that ends with
    "\\" or "|" goes on on the next line, written after the shell's "> "."""
    steps = []
    for text in body.splitlines():
        going_on = steps and not steps[-1][1] and steps[-1][0].rstrip().endswith(("\\", "|"))
        if going_on:
            steps[-1][0] += "\n" + (text[2:] if text.startswith("> ") else text)
        elif text.startswith("$ "):
            steps.append([text[2:], []])
        elif steps:
            steps[-1][1].append(text)
    return steps


def matches(expected, actual):
    """Whether the lines `actual` are `expected`, where a line "..." stands
    for any lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[k:]) for k in range(len(actual) + 1))
    return bool(actual) and actual[0] == expected[0] and matches(expected[1:], actual[1:])


class Runner:
    def __init__(self, build, source):
        self.home = Path(tempfile.mkdtemp(prefix="skycalc-docs-"))
        self.work = self.home / "travail"
        self.work.mkdir()
        for entry in source.iterdir():
            if not entry.name.startswith(("build", ".git")):
                (self.work / entry.name).symlink_to(entry)
        (self.work / "build").symlink_to(build)
        runtime = self.home / "runtime"
        runtime.mkdir(mode=0o700)
        self.environment = {
            "PATH": f"{build}:/usr/local/bin:/usr/bin:/bin",
            "PYTHONPATH": str(build / "python"),
            "HOME": str(self.home),
            "XDG_RUNTIME_DIR": str(runtime),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "QT_QPA_PLATFORM": "offscreen",
            "MPLBACKEND": "Agg",
            "MPLCONFIGDIR": str(self.home / "matplotlib"),
            "PYTHONDONTWRITEBYTECODE": "1",
        }
        # matplotlib makes its font cache, and says so, the first time it runs
        # for a user: made once here, before any example.
        subprocess.run(["/usr/bin/python3", "-c", "import matplotlib.pyplot"], env=self.environment,
                       capture_output=True, timeout=TIMEOUT)

    def close(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def shell(self, script, merge):
        """A script's run, its standard error in its output when `merge`."""
        return subprocess.run(["bash", "-c", script], cwd=self.work, env=self.environment, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT if merge else subprocess.PIPE, timeout=TIMEOUT)

    def run(self, example):
        """The faults of one example, none when it runs as written."""
        if example.language == "console":
            faults = []
            for command, expected in console_steps(example.body):
                done = self.shell(command, merge=True)
                actual = [line.rstrip() for line in done.stdout.decode("utf-8", "replace").splitlines()]
                wanted = [line.rstrip() for line in expected]
                while wanted and not wanted[-1]:
                    wanted.pop()
                if not matches(wanted, actual):
                    faults.append(f"$ {command}\n  writes:\n" + "".join(f"    {line}\n" for line in actual[:40]) +
                                  "  not:\n" + "".join(f"    {line}\n" for line in wanted[:40]))
            return faults
        if example.language == "sh":
            done = self.shell("set -e\n" + example.body, merge=False)
        elif example.language == "python":
            done = subprocess.run(["/usr/bin/python3", "-c", example.body], cwd=self.work, env=self.environment,
                                  capture_output=True, timeout=TIMEOUT)
        else:  # pycon
            script = ("import doctest, sys\n"
                      "failed, _ = doctest.testfile(sys.argv[1], module_relative=False, "
                      "optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)\n"
                      "sys.exit(1 if failed else 0)\n")
            session = self.home / "session.txt"
            session.write_text(example.body, encoding="utf-8")
            done = subprocess.run(["/usr/bin/python3", "-c", script, str(session)], cwd=self.work,
                                  env=self.environment, capture_output=True, timeout=TIMEOUT)
        err = done.stderr.decode("utf-8", "replace")
        out = done.stdout.decode("utf-8", "replace")
        if done.returncode != 0 or err:
            return [f"status {done.returncode}\n{out[-2000:]}{err[-2000:]}"]
        return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("documents", type=Path, nargs="+")
    args = parser.parse_args()
    examples = []
    for document in args.documents:
        found = manual_examples(document) if re.search(r"\.\d(\.in)?$", document.name) else \
            markdown_examples(document)
        examples += found
    runner = Runner(args.build.resolve(), args.source.resolve())
    failures = 0
    ran = 0
    try:
        for example in examples:
            if example.reason is not None:
                if not example.reason:
                    print(f"FAIL: {example.where()}: not run, without a reason")
                    failures += 1
                continue
            if example.language not in RUN:
                continue
            ran += 1
            for fault in runner.run(example):
                print(f"FAIL: {example.where()}:\n{fault}")
                failures += 1
    finally:
        runner.close()
    print(f"{ran} example(s) run, {failures} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
