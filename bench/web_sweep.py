#!/usr/bin/python3
"""The module in the browser against the command line, in one run: a sweep of
191 droplet sizes (0.1 to 2 mm by 0.01) of the three estimates, variant 3,
through skycalc.mjs in headless Chromium (on the page's thread and in the
module's worker) and natively with `skycalc --jobs 1 --format csv`; prints
each one's time per size and the ratio. Then the page's first paint: from
the clicks of "Entrée données" and "vue atmosphere" on a page just opened to
the next frame drawn, beside the same wait for a frame with no click (the
floor). Not a test: figures to read.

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


# Real clicks' handlers run, then the time until the next frame is drawn.
FIRST_PAINT = """
const [click, done] = arguments;
const started = performance.now();
if (click) {
  document.getElementById('Button1').click();
  document.getElementById('Button2').click();
}
requestAnimationFrame(() => setTimeout(() => done(performance.now() - started)));
"""


def first_paint(driver, address, click):
    web.open_page(driver, address, "index.html?variante=3")
    return driver.execute_async_script(FIRST_PAINT, click)


def main():
    with web.served(SITE) as address, web.browser() as driver:
        web.open_page(driver, address)
        best = {"natif": float("inf"), "page": float("inf"), "worker": float("inf")}
        for _ in range(ROUNDS):
            seconds, sizes = native_seconds()
            best["natif"] = min(best["natif"], seconds)
            best["page"] = min(best["page"], browser_seconds(driver, sizes, False))
            best["worker"] = min(best["worker"], browser_seconds(driver, sizes, True))
        paints = sorted(first_paint(driver, address, True) for _ in range(2 * ROUNDS + 1))
        floors = sorted(first_paint(driver, address, False) for _ in range(2 * ROUNDS + 1))
    count = len(sizes)
    for name, seconds in best.items():
        ratio = "" if name == "natif" else f"  ({seconds / best['natif']:.2f} x natif)"
        print(f"{name:7s} {seconds * 1000 / count:8.3f} ms par taille, {count} tailles{ratio}")
    middle = len(paints) // 2
    print(f"première image après « Entrée données » + « vue atmosphere » : {paints[middle]:.1f} ms "
          f"(médiane ; {paints[0]:.1f} à {paints[-1]:.1f}), une image sans clic : {floors[middle]:.1f} ms")


if __name__ == "__main__":
    main()
