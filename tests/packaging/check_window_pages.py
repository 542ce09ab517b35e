#!/usr/bin/env python3
"""A window program's manual page against the program, as a reader takes it:
    check_window_pages.py --page PAGE --programs DIR --trace PATH --profiles DIR
(PAGE: the page made for skycalc1vN; DIR: where the build leaves the window
programs; --profiles: the example profiles the package installs in
/usr/share/skycalc/profiles.)
- the options of the section OPTIONS are those --help lists, each taking a
  value in the one where it takes one in the other;
- each example of EXEMPLES runs as written, the program being the build's:
  it reaches its event loop (on Qt's offscreen platform, unless the example
  chooses one) and writes nothing on either stream; a file it names exists;
- a session told after an example (the buttons pressed «\u00a0...\u00a0», a
  size typed) gives, through the trace tool for the variant of that
  example's program, droplet figures that are not all 0 in the last
  estimate it presses: an example that shows something.
The rendering's warnings are the test manual-pages'. Prints every problem it
finds and exits 1 if there was one; exits 77 (skipped) without man."""
import argparse
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The window's buttons, as the trace tool numbers its clicks.
BUTTONS = {"Entrée données": 1, "vue atmosphere": 2, "tr. ondes lumineuses": 3, "tr. ondes élec.-méc.": 4,
           "tr. ondes sonores": 5}
# The panels of each estimate whose figures the droplets make: all 0 in a
# column without clouds (variant 1).
DROPLET_PANELS = {3: (2, 3), 4: (1, 2), 5: (1, 2)}
INSTALLED_PROFILES = "/usr/share/skycalc/profiles/"

PROBLEMS = []


def problem(text):
    PROBLEMS.append(text)


def rendered(page):
    """The page as man sets it, 80 columns wide, in UTF-8."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("MANPAGER", "PAGER")}
    env.update(LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80", MAN_KEEP_FORMATTING="")
    done = subprocess.run(["man", "-E", "UTF-8", "-l", page], capture_output=True, env=env, timeout=60)
    if done.returncode != 0:
        problem(f"man -l {page}: status {done.returncode}")
    return done.stdout.decode("utf-8")


def section(text, name):
    """The lines of a section (.SH), up to the next one."""
    found = re.search(rf"^{re.escape(name)}$\n(.*?)(?=^\S)", text, re.M | re.S)
    if not found:
        problem(f"no section {name}")
        return []
    return found[1].splitlines()


def page_options(lines):
    """The options of the section OPTIONS, {option: takes a value}: the tags
    of its items ("-h, --help", "-style style"), each at the section's own
    indent, its text set deeper on the next line, or on the same line after
    a tag narrower than that indent."""
    options = {}
    for line, following in zip(lines, lines[1:] + [""]):
        if re.match(r"^ {7}-", line) and re.match(r"^ {14}\S", following):
            tag = line
        elif re.match(r"^ {7}-\S{0,5} +\S", line) and line[13:15].startswith(" ") and line[14:15] != " ":
            tag = line[:14]
        else:
            continue
        words = tag.split()
        names = [w.rstrip(",") for w in words if w.startswith("-")]
        for name in names:
            options[name] = len(words) > len(names)
    return options


def help_options(text):
    """The options --help lists, {option: takes a value}: "  -h, --help  ...",
    "  -platform NOM  ..." (a value in capitals)."""
    options = {}
    for m in re.finditer(r"^  (-[\w-]+)(?:, (--[\w-]+))?( [A-Z]+)?  ", text, re.M):
        for name in (m[1], m[2]):
            if name:
                options[name] = m[3] is not None
    return options


def examples(lines):
    """The examples of EXEMPLES: [(command, what the text says after it)],
    the commands set deeper than the prose."""
    items = []
    for line in lines:
        if re.match(r"^ {14}\S", line):
            items.append((line.strip(), ""))
        elif items and line.strip():
            command, after = items[-1]
            items[-1] = (command, (after + " " + line.strip()).strip())
    return items


def in_event_loop(pid):
    """Whether the program has loaded Qt's offscreen platform and its main
    thread sleeps waiting for events."""
    try:
        with open(f"/proc/{pid}/maps") as f:
            loaded = "libqoffscreen" in f.read()
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return False
    return loaded and state == "S"


def run_example(command, programs, profiles, folder):
    """Runs an example as written, the build's program in place of the
    installed one: up to its event loop, nothing written."""
    words = shlex.split(command)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_RUNTIME_DIR=folder)
    while words and re.match(r"^[A-Z_]+=", words[0]):
        name, _, value = words.pop(0).partition("=")
        env[name] = value
    if not words or not re.fullmatch(r"skycalc1v[123]", words[0]):
        problem(f"{command!r}: not a window program")
        return
    args = []
    for word in words[1:]:
        if word.startswith(INSTALLED_PROFILES):
            word = os.path.join(profiles, word[len(INSTALLED_PROFILES):])
            if not os.path.isfile(word):
                problem(f"{command!r}: no example profile {os.path.basename(word)}")
        args.append(word)
    if not any(a.startswith(("-platform", "--platform")) for a in args):
        env["QT_QPA_PLATFORM"] = "offscreen"
    with open(os.path.join(folder, "out"), "w+b") as out, open(os.path.join(folder, "err"), "w+b") as err:
        process = subprocess.Popen([os.path.join(programs, words[0])] + args, stdout=out, stderr=err, env=env)
        deadline = time.monotonic() + 60
        while process.poll() is None and not in_event_loop(process.pid) and time.monotonic() < deadline:
            time.sleep(0.1)
        status = process.poll()
        if status is not None:
            problem(f"{command!r}: ended (status {status}) before its event loop")
        elif not in_event_loop(process.pid):
            problem(f"{command!r}: no event loop in 60 s")
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=60)
        out.seek(0)
        err.seek(0)
        written = out.read() + err.read()
    if written:
        problem(f"{command!r} wrote: {written.decode('utf-8', 'replace')!r}")


def boxes(trace, button):
    """The texts of the boxes a button painted in the trace (its last press),
    {(panel, layer): text}."""
    found = {}
    current = None
    for line in trace.splitlines():
        if line.startswith("click "):
            current = int(line.split()[1])
            if current == button:
                found = {}
        elif current == button and line.startswith("textout "):
            _, x, y, text = line.split(" ", 3)
            x, y = int(x), int(y)
            if (x - 5) % 150 == 0 and (420 - y) % 20 == 0 and 1 <= (420 - y) // 20 <= 20:
                found[((x - 5) // 150, (420 - y) // 20)] = text
    return found


def check_session(command, text, trace_tool):
    """The session told after an example, through the trace tool: no click
    fails, and the droplets' figures of its last estimate are not all 0."""
    steps = []
    for m in re.finditer(r"«\s*(.+?)\s*»|taper (\S+)", text):
        if m[2]:
            steps.append(f"type:{m[2]}")
        elif m[1] in BUTTONS:
            steps.append(f"click:{BUTTONS[m[1]]}")
        else:
            problem(f"session after {command!r}: no button «{m[1]}»")
    variant = re.fullmatch(r"skycalc1v([123])", command)
    estimates = [int(s[6:]) for s in steps if s.startswith("click:") and int(s[6:]) in DROPLET_PANELS]
    if not variant or not estimates:
        problem(f"session after {command!r}: not a window program's estimate ({steps})")
        return
    sep = "," if any("," in s for s in steps if s.startswith("type:")) else "."
    done = subprocess.run([trace_tool, "--variant", variant[1], "--decimal-separator", sep] + steps,
                          capture_output=True, text=True, timeout=120, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    if done.returncode != 0 or re.search(r"^error ", done.stdout, re.M):
        problem(f"session after {command!r} ({steps}): status {done.returncode}, "
                f"{re.findall(r'^error .*', done.stdout, re.M)} {done.stderr!r}")
        return
    shown = boxes(done.stdout, estimates[-1])
    figures = [shown.get((panel, layer)) for panel in DROPLET_PANELS[estimates[-1]] for layer in range(1, 21)]
    if None in figures:
        problem(f"session after {command!r}: boxes missing in the trace of {steps}")
    elif all(re.fullmatch(r"-?0([.,]0*)?", f) for f in figures):
        problem(f"session after {command!r} ({steps}): every figure of the droplets is 0")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--programs", required=True)
    parser.add_argument("--trace", required=True)
    parser.add_argument("--profiles", required=True)
    args = parser.parse_args()
    if shutil.which("man") is None:
        print("SKIPPED: missing man (scripts/deps installs it)")
        return 77
    name = re.match(r"skycalc1v[123]", os.path.basename(args.page))[0]
    text = rendered(args.page)

    # The options, both ways.
    help_text = subprocess.run([os.path.join(args.programs, name), "--help"], capture_output=True, text=True,
                               timeout=60).stdout
    documented, listed = page_options(section(text, "OPTIONS")), help_options(help_text)
    if not listed:
        problem(f"{name} --help lists no option")
    for option in sorted(set(documented) | set(listed)):
        if option not in listed:
            problem(f"the page documents {option}, which --help does not list")
        elif option not in documented:
            problem(f"--help lists {option}, which the page does not document")
        elif documented[option] != listed[option]:
            problem(f"{option} takes a value in {'the page' if documented[option] else '--help'} only")

    # The examples, and the session told after one.
    items = examples(section(text, "EXEMPLES"))
    if len(items) < 2:
        problem(f"examples found: {items}")
    sessions = 0
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o700)
        for command, after in items:
            run_example(command, args.programs, args.profiles, folder)
            if "«" in after:
                check_session(command, after, args.trace)
                sessions += 1
    if sessions == 0:
        problem("no session told after an example")

    for p in PROBLEMS:
        print(f"FAIL: {name}: {p}")
    if PROBLEMS:
        return 1
    print(f"{name}: {len(listed)} options as --help lists them, {len(items)} examples run, {sessions} session(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
