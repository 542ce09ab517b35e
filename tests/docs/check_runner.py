#!/usr/bin/env python3
"""run_examples.py on its fixtures: the good document's examples all run;
the faulty one's four faults are each found, and nothing else.

    check_runner.py --build DIR --source DIR"""

import argparse
import subprocess
import sys
from pathlib import Path

here = Path(__file__).resolve().parent
parser = argparse.ArgumentParser()
parser.add_argument("--build", required=True)
parser.add_argument("--source", required=True)
args = parser.parse_args()


def run(document):
    return subprocess.run([sys.executable, str(here / "run_examples.py"), "--build", args.build, "--source",
                           args.source, str(here / "fixtures" / document)], capture_output=True, text=True)


failures = []
good = run("good.md")
if good.returncode != 0 or not good.stdout.endswith("4 example(s) run, 0 failure(s)\n"):
    failures.append(f"the good document: {good.returncode}\n{good.stdout}{good.stderr}")
faults = run("faults.md")
found = [line for line in faults.stdout.splitlines() if line.startswith("FAIL: ")]
expected = ["FAIL: faults.md:5 (console):", "FAIL: faults.md:12 (sh):", "FAIL: faults.md:18 (sh):",
            "FAIL: faults.md:23 (sh): not run, without a reason"]
if faults.returncode != 1 or found != expected:
    failures.append(f"the faulty document: {faults.returncode}, found {found}, not {expected}\n{faults.stdout}")
if "atmosphère type US 1977" not in faults.stdout or "variante incorrecte « 9 »" not in faults.stdout or \
        "ramenée entre 0,1 et 2 mm" not in faults.stdout:
    failures.append(f"the faults are not shown:\n{faults.stdout}")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
