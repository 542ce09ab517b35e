#!/usr/bin/env python3
"""Manual pages as a reader sees them:
    check_manual_pages.py PAGE...        (PAGE: a page's source, or its .gz)
- man renders each page with groff's warnings on and gives none;
- each section (.SH) comes once;
- the rendered text holds the words of the page's source, in order: the
  source with its comments, requests and font changes taken away, the
  arguments of the font-alternating macros (.BR, .RB, .IR, ...) taken as the
  separate words they are written as. A rendered word made of two source
  words whose meeting letters are both letters or digits is two words run
  together (".BR --profile , partie inconnue" renders
  "--profile,partieinconnue"); a word cut at a line's end (hyphenated, when a
  macro turned hyphenation back on) is a fault too.
Prints every problem it finds and exits 1 if there was one; exits 77
(skipped) when man or groff is missing."""
import gzip
import os
import re
import shutil
import subprocess
import sys

# Requests and macros that put no words of their own on the page (their
# arguments are indents, registers or nothing).
SILENT = {"TP", "PP", "P", "LP", "RS", "RE", "EX", "EE", "br", "sp", "nh", "hy", "nr", "ad", "na", "fi", "nf",
          "in", "ti", "ne"}
# Macros whose arguments are set with spaces between them.
SPACED = {"B", "I", "SH", "SS", "SM", "SB"}
# Macros that alternate two fonts and set their arguments side by side.
ALTERNATING = {"BR", "RB", "BI", "IB", "IR", "RI"}
# groff's hyphen at a line's end, in UTF-8 output.
CUT = "\u2010"

ESCAPE = re.compile(r"\\(\(..|\[[^]]*\]|f\(..|f\[[^]]*\]|f.|.)")
NAMED = {"(em": "\u2014", "(en": "\u2013", "(aq": "'", "(lq": "\u201c", "(rq": "\u201d", "(bu": "\u00b7"}


def unescape(text, where):
    """The characters groff sets for TEXT: font changes and the
    zero-width escapes vanish, unbreakable spaces become spaces."""
    def one(m):
        e = m.group(1)
        if e.startswith("f"):
            return ""
        if e in ("-", "e", "\\"):
            return {"-": "-", "e": "\\", "\\": "\\"}[e]
        if e in (" ", "~"):
            return " "
        if e in ("&", "%"):
            return ""
        if e in NAMED:
            return NAMED[e]
        raise ValueError(f"{where}: escape \\{e} unknown to this check")
    return ESCAPE.sub(one, text)


def arguments(text):
    """A macro line's arguments, as groff splits them: at blanks, a quoted
    argument holding its blanks ("" inside it a quote)."""
    args = []
    for m in re.finditer(r'"((?:[^"]|"")*)"?|(\S+)', text):
        args.append(m.group(1).replace('""', '"') if m.group(1) is not None else m.group(2))
    return args


def source_words(source, name):
    """The page's words as its author wrote them, in order."""
    words = []
    for number, line in enumerate(source.splitlines(), 1):
        where = f"{name}:{number}"
        line = re.sub(r'\\".*', "", line)
        if line[:1] in (".", "'"):
            request, _, rest = line[1:].strip().partition(" ")
            if request == "" or request in SILENT or request == "TH":
                continue
            if request not in SPACED | ALTERNATING:
                raise ValueError(f"{where}: request .{request} unknown to this check")
            line = " ".join(arguments(rest))
        words += unescape(line, where).split()
    return words


def rendered_words(page, env, problems, name):
    """The words man sets for the page, its heading and footing lines left
    out; man's warnings counted as problems."""
    done = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page], capture_output=True, env=env)
    if done.returncode != 0 or done.stderr:
        problems.append(f"{name}: man says (status {done.returncode}): {done.stderr.decode('utf-8', 'replace')}")
    lines = [line for line in done.stdout.decode("utf-8").splitlines() if line.strip()]
    return [word for line in lines[1:-1] for word in line.split()]


def compare(rendered, source, name, problems):
    """Walks the rendered words along the source's: each rendered word is one
    source word or several side by side; a cut word is joined to its rest."""
    j = 0
    i = 0
    while i < len(rendered):
        word = rendered[i]
        if word.endswith(CUT) and i + 1 < len(rendered):
            problems.append(f"{name}: '{word}' is cut at the end of a line")
            word = word[:-1] + rendered[i + 1]
            i += 1
        if j >= len(source):
            problems.append(f"{name}: '{word}' rendered after the last word of the source")
            return
        pieces = [source[j]]
        made = source[j]
        while made != word and word.startswith(made) and j + 1 < len(source):
            j += 1
            pieces.append(source[j])
            made += source[j]
        if made != word:
            context = " ".join(source[max(0, j - len(pieces) - 3):j + 3])
            problems.append(f"{name}: rendered '{word}' where the source has '{made}' (near: {context})")
            return
        for before, after in zip(pieces, pieces[1:]):
            if before[-1].isalnum() and after[0].isalnum():
                problems.append(f"{name}: '{word}' runs the source's words {' '.join(pieces)!r} together")
                break
        i += 1
        j += 1
    if j != len(source):
        problems.append(f"{name}: source words never rendered: {' '.join(source[j:j + 10])}")


def main():
    pages = sys.argv[1:]
    if not pages:
        print("usage: check_manual_pages.py PAGE...", file=sys.stderr)
        return 2
    missing = [tool for tool in ("man", "groff") if shutil.which(tool) is None]
    if missing:
        print(f"SKIPPED: missing {' '.join(missing)} (scripts/deps installs them)")
        return 77
    # A fixed width, no pager, no locale of the user's: the same lines every time.
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("MANPAGER", "PAGER")}
    env.update(LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80", MAN_KEEP_FORMATTING="")
    problems = []
    for page in pages:
        name = os.path.basename(page)
        opener = gzip.open if page.endswith(".gz") else open
        with opener(page, "rt", encoding="utf-8") as f:
            source = f.read()
        try:
            words = source_words(source, name)
        except ValueError as e:
            problems.append(str(e))
            continue
        if not words:
            problems.append(f"{name}: no words")
            continue
        headings = [unescape(h, name).strip().strip('"') for h in re.findall(r"^\.SH[ \t]+(.*)$", source, re.M)]
        for heading in sorted({h for h in headings if headings.count(h) > 1}):
            problems.append(f"{name}: {headings.count(heading)} sections {heading}")
        compare(rendered_words(page, env, problems, name), words, name, problems)
    for problem in problems:
        print("FAIL:", problem)
    if problems:
        return 1
    print(f"{len(pages)} manual page(s): no warning, every word as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
