#!/usr/bin/python3
"""The module in the browser against the command line, in one run: a sweep of
191 droplet sizes (0.1 to 2 mm by 0.01) of the three estimates, variant 3,
through skycalc.mjs in headless Chromium (on the page's thread and in the
module's worker) and natively with `skycalc --jobs 1 --format csv`; prints
each one's time per size and the ratio. Not a test: a figure to read.

    SKYCALC_SOURCE=. SKYCALC_CLI=build/skycalc bench/web_sweep.py [build-web/site]
"""

import csv
import io
import os
import subprocess
import sys
import time
from pathlib import Path

SOURCE = Path(os.environ.setdefault("SKYCALC_SOURCE", str(Path(__file__).resolve().parent.parent)))
sys.path.insert(0, str(SOURCE / "tests" / "web"))
import served_site as web  # noqa: E402

SITE = Path(sys.argv[1]) if len(sys.argv) > 1 else SOURCE / "build-web" / "site"
CLI = os.environ.get("SKYCALC_CLI", str(SOURCE / "build" / "skycalc"))
SWEEP = "0.1:2:0.01"
ROUNDS = 3


def native_seconds():
    started = time.perf_counter()
    done = subprocess.run([CLI, "--jobs", "1", "--variant", "3", "--droplet", SWEEP, "--format", "csv",
                           "light", "radio", "sound"], capture_output=True, text=True, check=True,
                          env={**os.environ, "LC_ALL": "C.UTF-8"})
    seconds = time.perf_counter() - started
    rows = list(csv.reader(io.StringIO(done.stdout, newline="")))
    at = rows[0].index("taille")
    return seconds, list(dict.fromkeys(row[at] for row in rows[1:]))  # the sizes, in order


def browser_seconds(driver, sizes, worker):
    total = 0.0
    for name in ("light", "radio", "sound"):
        result = web.call(driver, name, {"variant": 3, "droplet": sizes}, worker=worker)
        assert "error" not in result, result
        total += result["milliseconds"] / 1000
    return total


def main():
    with web.served(SITE) as address, web.browser() as driver:
        web.open_page(driver, address)
        best = {"natif": float("inf"), "page": float("inf"), "worker": float("inf")}
        for _ in range(ROUNDS):
            seconds, sizes = native_seconds()
            best["natif"] = min(best["natif"], seconds)
            best["page"] = min(best["page"], browser_seconds(driver, sizes, False))
            best["worker"] = min(best["worker"], browser_seconds(driver, sizes, True))
    count = len(sizes)
    for name, seconds in best.items():
        ratio = "" if name == "natif" else f"  ({seconds / best['natif']:.2f} x natif)"
        print(f"{name:7s} {seconds * 1000 / count:8.3f} ms par taille, {count} tailles{ratio}")


if __name__ == "__main__":
    main()
