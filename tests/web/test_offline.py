"""The site installed by its service worker, in headless Chromium: one
visit, and with the server stopped the page reloads and computes the
command line's figures, its plot and the model's document too; a new build
installs beside the old one, the page keeps the old files until its person
chooses "Recharger", then the old cache is gone; and a first visit, the
service worker's copy of the site included, weighs at most 1.2 MB."""

import csv
import io
import os
import re
import shutil
import subprocess
import sys
import threading
from pathlib import Path

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SOURCE = Path(os.environ["SKYCALC_SOURCE"])
SITE = Path(os.environ["SKYCALC_WEB_SITE"])
sys.path.insert(0, str(SOURCE / "tests" / "python"))
from conftest import run_cli  # noqa: E402

import served_site as web  # noqa: E402

WAIT = 60
BUDGET = 1_200_000  # bytes of files a first visit may bring


class Server:
    """The site served on 127.0.0.1, stopped and started again on the same
    port (the same origin, for the service worker)."""

    def __init__(self, site):
        self.site = site
        self.port = 0
        self.http = None

    def start(self):
        self.http = web.counting_server(self.site, self.port)
        self.port = self.http.server_address[1]
        self.thread = threading.Thread(target=self.http.serve_forever, daemon=True)
        self.thread.start()
        return f"http://127.0.0.1:{self.port}/"

    def stop(self):
        self.http.shutdown()
        self.http.server_close()
        self.thread.join()


@pytest.fixture
def served(tmp_path):
    """A copy of the site (a later build is made of it), served."""
    site = tmp_path / "site"
    shutil.copytree(SITE, site)
    server = Server(site)
    address = server.start()
    yield server, site, address
    if server.http is not None and server.thread.is_alive():
        server.stop()


# Waits until the service worker controls the page and its cache holds every
# file it lists; answers the caches' names and the number of files kept.
KEPT = """
const done = arguments[0];
(async () => {
  await navigator.serviceWorker.ready;
  while (navigator.serviceWorker.controller === null)
    await new Promise((resolve) => setTimeout(resolve, 50));
  const names = await caches.keys();
  const kept = await Promise.all(names.map(async (name) => (await (await caches.open(name)).keys()).length));
  done({ names, kept });
})().catch((error) => done({ error: String(error) }));
"""


def version_of(site):
    return re.search(r'SITE_VERSION = "([0-9a-f]+)"', (site / "service-worker.js").read_text(encoding="utf-8"))[1]


def site_files(site):
    return sorted(str(path.relative_to(site)) for path in site.rglob("*")
                  if path.is_file() and path.name != "service-worker.js")


def kept(driver, site):
    """Once the site is kept whole: the caches' names."""
    def whole(d):
        state = d.execute_async_script(KEPT)
        assert "error" not in state, state
        return state["names"] if len(site_files(site)) in state["kept"] else False
    return WebDriverWait(driver, WAIT, poll_frequency=0.1).until(whole)


def type_size(driver, text):
    box = driver.find_element(By.ID, "Edit1")
    box.click()
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(text)


def sound_figures_match_the_command_line(driver, variant):
    driver.find_element(By.ID, "Button1").click()
    type_size(driver, "0,5")
    driver.find_element(By.ID, "Button5").click()
    status, out, err = run_cli("--variant", str(variant), "--droplet", "0.5", "sound", "--format", "csv")
    assert status == 0, err
    rows = {row["couche"]: row for row in csv.DictReader(io.StringIO(out, newline=""))}
    shown = driver.execute_script(
        "return [...document.querySelectorAll('#tableau tbody tr')].map((r) => [...r.children].map((c) => c.textContent))")
    by_layer = {row[0]: row[1:] for row in shown}
    for layer in range(1, 21):
        speed = float(by_layer[f"couche {layer}"][2].replace(",", "."))
        assert abs(speed / float(rows[str(layer)]["vitesseson"]) - 1) < 1e-14, layer


def test_after_one_visit_the_page_computes_without_its_server(served):
    server, site, address = served
    with web.browser(language="fr-FR") as driver:
        web.open_page(driver, address)
        assert kept(driver, site) == [f"skycalc-{version_of(site)}"]
        server.stop()
        web.open_page(driver, address, "index.html?variante=3")
        sound_figures_match_the_command_line(driver, 3)
        # The plot: uPlot from the cache, its sweeps in the module's worker.
        driver.find_element(By.ID, "commandes").click()
        driver.find_element(By.XPATH, '//ul[@id="menu"]/li[.="Tracer la courbe…"]').click()
        WebDriverWait(driver, WAIT).until(lambda d: d.find_elements(By.CSS_SELECTOR, 'dialog.courbe[data-pret="oui"]'))
        assert driver.execute_script("return document.querySelector('dialog.courbe').chart.data[1].length") == 191
        driver.get(address + "docs/model.html")
        assert driver.find_element(By.TAG_NAME, "h1").text == "The atmosphere model of skycalc"


def test_a_new_build_replaces_the_old_one_when_the_page_takes_it(served):
    server, site, address = served
    with web.browser(language="fr-FR") as driver:
        web.open_page(driver, address)
        old = version_of(site)
        assert kept(driver, site) == [f"skycalc-{old}"]
        # A later build: one text of the page changed, its worker written anew.
        page = site / "index.html"
        page.write_text(page.read_text(encoding="utf-8").replace("et du son.", "et du son (nouvelle version)."),
                        encoding="utf-8")
        subprocess.run(["node", str(SOURCE / "web" / "write-service-worker.mjs"), str(site)], check=True,
                       capture_output=True)
        new = version_of(site)
        assert new != old
        web.open_page(driver, address)
        # Still the old files, whole, until the page takes the new ones.
        assert "nouvelle version" not in driver.find_element(By.ID, "presentation").text
        notice = WebDriverWait(driver, WAIT).until(
            lambda d: d.find_element(By.ID, "mise-a-jour") if d.find_element(By.ID, "mise-a-jour").is_displayed()
            else None)
        notice.find_element(By.XPATH, './/button[.="Recharger"]').click()
        # The page reloads: what was found before it may be gone.
        WebDriverWait(driver, WAIT, ignored_exceptions=(StaleElementReferenceException,)).until(
            lambda d: "nouvelle version" in d.find_element(By.ID, "presentation").text
            and d.execute_script("return document.body.dataset.pret === 'oui'"))
        assert kept(driver, site) == [f"skycalc-{new}"]
        server.stop()
        web.open_page(driver, address)
        assert "nouvelle version" in driver.find_element(By.ID, "presentation").text


def test_a_first_visit_weighs_at_most_the_budget(served):
    server, site, address = served
    with web.browser(language="fr-FR") as driver:
        web.open_page(driver, address)
        kept(driver, site)
    sent = server.http.sent
    total = sum(sent.values())
    parts = ", ".join(f"{path} {size}" for path, size in sorted(sent.items(), key=lambda item: -item[1]))
    assert total <= BUDGET, f"{total} bytes: {parts}"
    # Every file of the site came, each once: the service worker's copy
    # revalidates what the page had just loaded.
    assert {path.lstrip("/") for path in sent} >= set(site_files(site))
    for path, size in sent.items():
        assert size == (site / path.lstrip("/")).stat().st_size, path
