#!/usr/bin/python3
"""The model's rule "every operation has an Extended operand", checked on the
syntax tree with clang-query.

Every built-in arithmetic operator (+ - * / and their compound assignments)
whose operands are built-in floating types (float, double, long double, as
converted by the usual arithmetic conversions) is reported. The sources are
parsed with SKYCALC_SOFTWARE_EXTENDED defined, where Extended is a class: an
operation with an Extended operand is then a call of its operator, and any
built-in floating arithmetic is a slip (on the native path Extended is long
double itself and such a slip would compute the same bits on x86-64 only).

  check_extended_operands.py --clang-query PATH --build DIR --root DIR --sources DIR...
      the model's sources under DIR... (relative to the root), with the build's
      compile commands (compile_commands.json): no operation may be reported;
  ... --sources DIR... --fixture FILE
      FILE, with the flags of the first of those sources: exactly its lines
      whose comment starts with `slip:` must be reported.

Exits 0 when the sources hold to the rule, 1 when they do not (or the check
could not run), 77 (skipped) when clang-query is absent.
"""
import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

SKIPPED = 77

# The one statement of the rule.
MATCHER = ('binaryOperator(hasAnyOperatorName("+", "-", "*", "/", "+=", "-=", "*=", "/="), '
           'anyOf(hasLHS(hasType(realFloatingPointType())), hasRHS(hasType(realFloatingPointType()))), '
           '{where}).bind("slip")')
SOFTWARE_TYPE = "-DSKYCALC_SOFTWARE_EXTENDED"
BINDS = re.compile(r'^(.+?):(\d+):(\d+): note: "slip" binds here$')


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def compile_commands(build):
    path = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(path):
        fail(f"no {path}: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON")
    with open(path) as f:
        return json.load(f)


def model_sources(commands, root, folders):
    """The .cpp files of each folder in the compile commands; a folder without
    any fails the check rather than leaving it out unseen."""
    compiled = sorted({os.path.realpath(os.path.join(c["directory"], c["file"])) for c in commands})
    files = []
    for folder in folders:
        prefix = os.path.join(os.path.realpath(root), folder.strip("/")) + os.sep
        found = [f for f in compiled if f.startswith(prefix) and f.endswith(".cpp")]
        if not found:
            fail(f"no source of {folder} in the compile commands")
        files += found
    return files


def run(clang_query, args, where):
    query = f"set output diag\nmatch {MATCHER.format(where=where)}\n"
    done = subprocess.run([clang_query, *args], input=query, capture_output=True, text=True)
    errors = [line for line in (done.stderr + done.stdout).splitlines() if ": error:" in line]
    if done.returncode != 0 or errors:
        fail(f"clang-query could not parse the sources (status {done.returncode}):\n{done.stderr}{done.stdout}")
    found = set()
    for line in done.stdout.splitlines():
        m = BINDS.match(line)
        if m:
            found.add((os.path.realpath(m.group(1)), int(m.group(2))))
    if not re.search(r"^\d+ match(es)?\.$", done.stdout, re.M):
        fail(f"clang-query did not report its matches:\n{done.stdout}")
    return found


def source_line(path, line):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()[line - 1].strip()


def flags_of(command):
    """The compile command of a model source as clang-query arguments: the
    compiler and the file, the output and -c dropped."""
    words = command["arguments"] if "arguments" in command else shlex.split(command["command"])
    flags, skip = [], False
    source = os.path.realpath(os.path.join(command["directory"], command["file"]))
    for word in words[1:]:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word != "-c" and os.path.realpath(os.path.join(command["directory"], word)) != source:
            flags.append(word)
    return flags


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--clang-query", default="")
    parser.add_argument("--build", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--sources", nargs="+", required=True)
    parser.add_argument("--fixture")
    args = parser.parse_args()

    clang_query = shutil.which(args.clang_query) if args.clang_query else None
    if not clang_query:
        print("SKIPPED: clang-query not found (Debian package clang-tools-14)")
        return SKIPPED
    commands = compile_commands(args.build)
    files = model_sources(commands, args.root, args.sources)

    if not args.fixture:
        folders = "|".join(re.escape("/" + d.strip("/") + "/") for d in args.sources)
        found = run(clang_query, ["-p", args.build, f"--extra-arg={SOFTWARE_TYPE}", *files],
                    f'isExpansionInFileMatching("{folders}")')
        for path, line in sorted(found):
            print(f"{os.path.relpath(path, args.root)}:{line}: built-in floating arithmetic: "
                  f"{source_line(path, line)}")
        if found:
            fail(f"{len(found)} line(s) compute in built-in floating types: give each operation an Extended operand")
        print(f"{len(files)} source(s) of {', '.join(args.sources)}: every arithmetic operation has an Extended operand")
        return 0

    fixture = os.path.realpath(args.fixture)
    first = next(c for c in commands if os.path.realpath(os.path.join(c["directory"], c["file"])) == files[0])
    found = run(clang_query, [fixture, "--", *flags_of(first), SOFTWARE_TYPE], "isExpansionInMainFile()")
    with open(fixture, encoding="utf-8") as f:
        marked = {(fixture, n) for n, text in enumerate(f.read().splitlines(), 1) if re.search(r"//\s*slip:", text)}
    if not marked:
        fail(f"{fixture} marks no slip")
    missed, extra = sorted(marked - found), sorted(found - marked)
    for _, line in missed:
        print(f"not reported: line {line}: {source_line(fixture, line)}")
    for _, line in extra:
        print(f"reported wrongly: line {line}: {source_line(fixture, line)}")
    if missed or extra:
        fail("the check does not report exactly the fixture's slips")
    print(f"all {len(marked)} slips of the fixture reported, and nothing else")
    return 0


if __name__ == "__main__":
    sys.exit(main())
