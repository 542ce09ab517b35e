#!/usr/bin/python3
"""The module in the browser against the command line, in one run: a sweep of
191 droplet sizes (0.1 to 2 mm by 0.01) of the three estimates, variant 3,
through skycalc.mjs in headless Chromium (on the page's thread and in the
module's worker) and natively with `skycalc --jobs 1 --format csv`; prints
each one's time per size and the ratio. Then the exact texts of one estimate
(sound) over 1 901 sizes (0.1 to 2 mm by 0.001): the command line's CSV
natively, against the module's sc.csv(...) (the same bytes) and its arrays
of `exact: true`, on the page's thread and in the worker; and the weight of
a first visit: the bytes the server sent until the page shows its form, and
until its service worker has kept the whole site, by part, against the
budget. Then the page's first paint: from the clicks of "Entrée données" and
"vue atmosphere" on a page just opened to the next frame drawn, beside the
same wait for a frame with no click (the floor). Last, the longest the
page's thread is held by one click or one dialog opened (its handlers timed,
and the browser's long tasks of 50 ms and more). Not a test: figures to read.

    SKYCALC_SOURCE=. SKYCALC_CLI=build/skycalc bench/web_sweep.py [build-web/site]
"""

import csv
import io
import os
import subprocess
import sys
import threading
import time
from pathlib import Path
from urllib.parse import urlsplit

SOURCE = Path(os.environ.setdefault("SKYCALC_SOURCE", str(Path(__file__).resolve().parent.parent)))
sys.path.insert(0, str(SOURCE / "tests" / "web"))
import served_site as web  # noqa: E402

SITE = Path(sys.argv[1]) if len(sys.argv) > 1 else SOURCE / "build-web" / "site"
CLI = os.environ.get("SKYCALC_CLI", str(SOURCE / "build" / "skycalc"))
SWEEP = "0.1:2:0.01"
EXACT_SWEEP = "0.1:2:0.001"
ROUNDS = 3
BUDGET = 1_200_000  # the bytes a first visit may bring (tests/web/test_offline.py)


def native_seconds():
    started = time.perf_counter()
    done = subprocess.run([CLI, "--jobs", "1", "--variant", "3", "--droplet", SWEEP, "--format", "csv",
                           "light", "radio", "sound"], capture_output=True, text=True, check=True,
                          env={**os.environ, "LC_ALL": "C.UTF-8"})
    seconds = time.perf_counter() - started
    rows = list(csv.reader(io.StringIO(done.stdout, newline="")))
    at = rows[0].index("taille")
    return seconds, list(dict.fromkeys(row[at] for row in rows[1:]))  # the sizes, in order


def native_exact_seconds():
    """`skycalc --jobs 1 --format csv sound` over EXACT_SWEEP: every figure's exact text."""
    started = time.perf_counter()
    subprocess.run([CLI, "--jobs", "1", "--variant", "3", "--droplet", EXACT_SWEEP, "--format", "csv", "sound"],
                   capture_output=True, check=True, env={**os.environ, "LC_ALL": "C.UTF-8"})
    return time.perf_counter() - started


# The sound estimate's exact texts over `sweep` through the module, timed in
# the page: its CSV (the command line's bytes) or its arrays of exact texts;
# answers the seconds and the number of sizes.
EXACT = """
const [what, sweep, worker, done] = arguments;
(async () => {
  const { load } = await import('./skycalc.mjs');
  const key = worker ? 'skycalcWorker' : 'skycalc';
  window[key] ??= await load({ worker });
  window.skycalc ??= await load();
  const sizes = window.skycalc.sizes(sweep).texts;
  const started = performance.now();
  const r = what === 'csv' ? await window[key].csv('sound', { variant: 3, droplet: sweep })
                           : await window[key].sound({ variant: 3, droplet: sizes, exact: true });
  const seconds = (performance.now() - started) / 1000;
  // A row for each layer and the total, for each size.
  if (what === 'csv' ? r.split('\\n').length - 2 !== 21 * sizes.length : r.total['son10000hz'].length !== sizes.length)
    throw new Error('not every size');
  done([seconds, sizes.length]);
})();
"""


def exact_seconds(driver, what, worker):
    return driver.execute_async_script(EXACT, what, EXACT_SWEEP, worker)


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


# Each click's and each dialog's handlers timed on the page's thread, and the
# browser's long tasks meanwhile.
HELD = """
const done = arguments[0];
(async () => {
  const tasks = [];
  new PerformanceObserver((list) => tasks.push(...list.getEntries().map((e) => e.duration)))
    .observe({ type: 'longtask' });
  const held = {};
  // One action a task, as a person's clicks come.
  const timed = async (name, run) => {
    await new Promise((resolve) => setTimeout(resolve));
    const started = performance.now();
    const result = run();
    held[name] = Math.max(held[name] ?? 0, performance.now() - started);
    return result;
  };
  const page = globalThis.skycalcPage;
  for (let round = 0; round < 3; ++round) {
    await timed('Entrée données', () => document.getElementById('Button1').click());
    document.getElementById('Edit1').value = '0,5';
    for (const id of ['Button2', 'Button3', 'Button4', 'Button5'])
      await timed(document.getElementById(id).textContent, () => document.getElementById(id).click());
    const plot = await import('./page/plot.mjs');
    const dialog = await timed('Tracer la courbe…', () => plot.openPlot(page));
    while (dialog.dataset.pret !== 'oui')
      await new Promise((resolve) => setTimeout(resolve, 20));
    dialog.close();
    const editor = await import('./page/editor.mjs');
    const table = await timed('Modifier le profil…', () => editor.openEditor(page));
    await timed('Appliquer', () => [...table.querySelectorAll('button')].find((b) => b.textContent === 'Appliquer').click());
    table.close();
  }
  await new Promise((resolve) => setTimeout(resolve, 100));
  done({ held, tasks });
})();
"""


# Waits until the service worker controls the page and has kept every file.
KEPT = """
const [count, done] = arguments;
(async () => {
  await navigator.serviceWorker.ready;
  for (;;) {
    const names = await caches.keys();
    const kept = await Promise.all(names.map(async (name) => (await (await caches.open(name)).keys()).length));
    if (navigator.serviceWorker.controller !== null && kept.includes(count))
      return done(true);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
})();
"""

PARTS = [("le module (wasm)", (".wasm",)), ("les polices (WOFF2)", (".woff2",)),
         ("le JavaScript", (".mjs", ".js")), ("les feuilles de style", (".css",)),
         ("les pages", (".html",)), ("les icônes et le manifeste", (".png", ".svg", ".webmanifest")),
         ("les licences", ("LICENSE", "LICENCE.txt"))]


def first_visit():
    """The bytes of the files the page loads to show its form, and those the
    server sent until the whole site was kept."""
    files = [path for path in SITE.rglob("*") if path.is_file() and path.name != "service-worker.js"]
    server = web.counting_server(SITE)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    address = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        with web.browser() as driver:
            web.open_page(driver, address)
            # What the page itself asked for until it showed its form (the
            # service worker fetches the rest meanwhile).
            form = {urlsplit(url).path: size for url, size in driver.execute_script(
                "return [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]"
                ".map((e) => [e.name, e.encodedBodySize])")}
            driver.execute_async_script(KEPT, len(files))
            site = dict(server.sent)
    finally:
        server.shutdown()
        server.server_close()
        thread.join()
    return form, site


def weights(sent):
    parts = {name: 0 for name, _ in PARTS}
    for path, size in sent.items():
        name = next((name for name, ends in PARTS if path.endswith(ends)), "le reste")
        parts[name] = parts.get(name, 0) + size
    return sum(sent.values()), parts


def main():
    with web.served(SITE) as address, web.browser() as driver:
        web.open_page(driver, address)
        best = {"natif": float("inf"), "page": float("inf"), "worker": float("inf")}
        exact = {key: float("inf") for key in ("natif", "csv page", "csv worker", "exact page", "exact worker")}
        for _ in range(ROUNDS):
            seconds, sizes = native_seconds()
            best["natif"] = min(best["natif"], seconds)
            best["page"] = min(best["page"], browser_seconds(driver, sizes, False))
            best["worker"] = min(best["worker"], browser_seconds(driver, sizes, True))
            exact["natif"] = min(exact["natif"], native_exact_seconds())
            for what in ("csv", "exact"):
                for worker in (False, True):
                    seconds, exact_count = exact_seconds(driver, what, worker)
                    key = f"{what} {'worker' if worker else 'page'}"
                    exact[key] = min(exact[key], seconds)
        paints = sorted(first_paint(driver, address, True) for _ in range(2 * ROUNDS + 1))
        floors = sorted(first_paint(driver, address, False) for _ in range(2 * ROUNDS + 1))
        web.open_page(driver, address, "index.html?variante=3")
        held = driver.execute_async_script(HELD)
    form, site = first_visit()
    count = len(sizes)
    for name, seconds in best.items():
        ratio = "" if name == "natif" else f"  ({seconds / best['natif']:.2f} x natif)"
        print(f"{name:7s} {seconds * 1000 / count:8.3f} ms par taille, {count} tailles{ratio}")
    print(f"textes exacts du son, {exact_count} tailles : natif (csv) {exact['natif'] * 1000 / exact_count:.4f} ms "
          "par taille ; " + ", ".join(
              f"{'sc.csv' if key.startswith('csv') else 'exact: true'} {key.split()[1]} "
              f"{seconds * 1000 / exact_count:.4f} ({seconds / exact['natif']:.2f} x natif)"
              for key, seconds in exact.items() if key != "natif"))
    for what, sent in (("première visite, jusqu'au formulaire", form), ("et le site gardé entier", site)):
        total, parts = weights(sent)
        within = f" (budget {BUDGET})" if sent is site else ""
        print(f"{what} : {total} octets{within} ; "
              + ", ".join(f"{name} {size}" for name, size in parts.items() if size))
    middle = len(paints) // 2
    print(f"première image après « Entrée données » + « vue atmosphere » : {paints[middle]:.1f} ms "
          f"(médiane ; {paints[0]:.1f} à {paints[-1]:.1f}), une image sans clic : {floors[middle]:.1f} ms")
    longest = max(held["held"].items(), key=lambda item: item[1])
    print(f"fil de la page tenu au plus {longest[1]:.1f} ms ({longest[0]}) ; "
          + ", ".join(f"{name} {ms:.1f}" for name, ms in held["held"].items())
          + f" ; tâches de 50 ms et plus : {len(held['tasks'])}"
          + (f" (la plus longue {max(held['tasks']):.0f} ms)" if held["tasks"] else ""))


if __name__ == "__main__":
    main()
