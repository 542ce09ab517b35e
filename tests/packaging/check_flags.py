#!/usr/bin/python3
"""The build's own flags beside the user's: configures the project (nothing is
built) as a person or a packager would, and reads the compile command of a
model source and the link command of a program.

- the user's flags are kept as given (CMAKE_CXX_FLAGS_<TYPE> is not written
  over) and come first;
- hardening adds only what the user's flags leave undecided: a packager's
  dpkg-buildflags (CXXFLAGS, CPPFLAGS, LDFLAGS) get nothing twice, a chosen
  fortification level is never lowered, SKYCALC_HARDENING=OFF adds nothing;
- the floating-point flags that keep the model's arithmetic as written come
  after everything the user gives, whatever that is;
- the programs are never forced to claim control-flow marks.

    check_flags.py --source DIR --compiler CXX
Exits 77 (skipped) when dpkg-buildflags is absent.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

FLOATING_POINT = ["-ffp-contract=off", "-fno-fast-math", "-ftrapping-math"]
OURS = ["-fstack-protector-strong", "-fstack-clash-protection", "-fcf-protection", "-D_FORTIFY_SOURCE=2"]


def packager_env():
    env = {"DEB_BUILD_MAINT_OPTIONS": "hardening=+all"}
    out = subprocess.run(["dpkg-buildflags", "--export=sh"], env={**os.environ, **env}, capture_output=True,
                         text=True, check=True).stdout
    flags = {}
    for line in out.splitlines():
        name, _, value = line.removeprefix("export ").partition("=")
        if name in ("CXXFLAGS", "CPPFLAGS", "LDFLAGS"):
            flags[name] = shlex.split(value)[0] if value else ""
    return flags


def cases():
    """(name, environment, cmake arguments, check of (compile words, link words))."""
    dpkg = packager_env()

    def default(c, link):
        expect(all(f in c for f in OURS), f"our hardening flags: {c}")
        expect("-U_FORTIFY_SOURCE" not in c, "fortification undefined")
        expect({"-O2", "-g"} <= set(c), "RelWithDebInfo's -O2 -g")
        expect("-Wl,-z,relro" in link and "-Wl,-z,now" in link, f"relro and now: {link}")

    def packager(c, link):
        for flag in (dpkg["CXXFLAGS"] + " " + dpkg["CPPFLAGS"]).split():
            expect(c.count(flag) == 1, f"the packager's {flag} once: {c}")
        for flag in dpkg["LDFLAGS"].split():
            expect(link.count(flag) == 1, f"the packager's {flag} once: {link}")
        expect(c.count("-D_FORTIFY_SOURCE=2") == 1 and "-U_FORTIFY_SOURCE" not in c, "fortification: the packager's")
        # What Debian 12's dpkg-buildflags leaves undecided is still added.
        expect("-fstack-clash-protection" in c and "-fcf-protection" in c, f"undecided features added: {c}")

    def level_3(c, link):
        expect("-D_FORTIFY_SOURCE=3" in c, f"level 3 kept: {c}")
        expect(not any(w.startswith(("-D_FORTIFY_SOURCE=2", "-U_FORTIFY_SOURCE")) for w in c), f"lowered: {c}")

    def off(c, link):
        expect(not any(f in c for f in OURS), f"no hardening flag: {c}")
        expect(not any("relro" in w or "-z,now" in w for w in link), f"no relro or now: {link}")

    def config_flags(c, link):
        expect("-O1" in c and "-O2" not in c, f"the user's CMAKE_CXX_FLAGS_RELWITHDEBINFO: {c}")

    def decided(c, link):
        expect("-fno-stack-protector" in c and "-fstack-protector-strong" not in c, f"stack protector off kept: {c}")
        expect("-fcf-protection=none" in c and "-fcf-protection" not in c, f"control-flow protection off kept: {c}")
        expect(c.index("-fno-fast-math") > c.index("-ffast-math"), f"-fno-fast-math after -ffast-math: {c}")

    release = ["-DCMAKE_BUILD_TYPE=Release"]
    return [
        ("default", {}, [], default),
        ("dpkg-buildflags", dpkg, release, packager),
        # debhelper copies CPPFLAGS into CXXFLAGS and builds with the type None.
        ("debhelper", {**dpkg, "CXXFLAGS": dpkg["CXXFLAGS"] + " " + dpkg["CPPFLAGS"]}, ["-DCMAKE_BUILD_TYPE=None"],
         packager),
        ("CXXFLAGS at level 3", {"CXXFLAGS": "-O2 -D_FORTIFY_SOURCE=3"}, release, level_3),
        ("CPPFLAGS at level 3", {"CPPFLAGS": "-D_FORTIFY_SOURCE=3"}, release, level_3),
        ("SKYCALC_HARDENING=OFF", {}, ["-DSKYCALC_HARDENING=OFF"], off),
        ("CMAKE_CXX_FLAGS_RELWITHDEBINFO", {}, ["-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g"], config_flags),
        ("features turned off", {"CXXFLAGS": "-ffast-math -fno-stack-protector -fcf-protection=none"}, [], decided),
    ]


PROBLEMS = []
CURRENT = [""]


def expect(condition, what):
    if not condition:
        PROBLEMS.append(f"{CURRENT[0]}: {what}")


def configure(source, compiler, env, args):
    work = tempfile.mkdtemp(prefix="skycalc-flags-")
    try:
        base = {k: v for k, v in os.environ.items()
                if k not in ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS", "CMAKE_CXX_COMPILER_LAUNCHER")}
        done = subprocess.run(["cmake", "-S", source, "-B", work, f"-DCMAKE_CXX_COMPILER={compiler}",
                               "-DBUILD_TESTING=OFF", *args], env={**base, **env}, capture_output=True, text=True)
        if done.returncode != 0:
            return None, done.stdout + done.stderr
        with open(os.path.join(work, "compile_commands.json")) as f:
            command = next(c for c in json.load(f) if c["file"].endswith("atmosphere/model/light.cpp"))
        with open(os.path.join(work, "cli", "CMakeFiles", "skycalc.dir", "link.txt")) as f:
            link = shlex.split(f.read())
        return (shlex.split(command["command"]), link), ""
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--compiler", required=True)
    args = parser.parse_args()
    if not shutil.which("dpkg-buildflags"):
        print("SKIPPED: missing dpkg-buildflags (Debian package dpkg-dev; scripts/deps installs it)")
        return 77

    table = cases()
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        results = list(pool.map(lambda case: configure(args.source, args.compiler, case[1], case[2]), table))
    for (name, env, cmake_args, check), (commands, log) in zip(table, results):
        CURRENT[0] = name
        if commands is None:
            expect(False, f"cmake failed:\n{log}")
            continue
        compile_words, link = commands
        user = list(dict.fromkeys((env.get("CXXFLAGS", "") + " " + env.get("CPPFLAGS", "")).split()))
        # The user's words first, in their order; the floating-point flags after them all.
        positions = [compile_words.index(w) for w in user]
        expect(positions == sorted(positions), f"the user's flags out of order: {compile_words}")
        for flag in FLOATING_POINT:
            expect(flag in compile_words and all(compile_words.index(flag) > p for p in positions),
                   f"{flag} after the user's flags: {compile_words}")
        expect(not any("ibt" in w or "shstk" in w for w in link), f"control-flow marks forced: {link}")
        check(compile_words, link)
        print(f"{name}: {'ok' if not any(p.startswith(name + ':') for p in PROBLEMS) else 'FAILED'}")
    for problem in PROBLEMS:
        print("FAIL:", problem)
    return 1 if PROBLEMS else 0


if __name__ == "__main__":
    sys.exit(main())
