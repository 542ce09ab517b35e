"""The site of scripts/build-web served on 127.0.0.1 and opened in headless
Chromium: what the browser tests and the web benchmark share. The module's
results come back from the page with every Float64Array as the hex of its
bytes, decoded here into the doubles' bits."""

import contextlib
import functools
import http.server
import json
import os
import struct
import sys
import threading
import time
import urllib.error
import urllib.request
from pathlib import Path
from urllib.parse import urlsplit

sys.path.insert(0, str(Path(os.environ["SKYCALC_SOURCE"]) / "web"))
from serve import SiteHandler, site_server  # noqa: E402  (web/serve.py)

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

CHROMEDRIVER = "/usr/bin/chromedriver"
CHROMIUM = "/usr/bin/chromium"


def wait_until(condition, deadline_seconds, what):
    """Polls `condition` until it holds, or fails naming `what` at the deadline."""
    deadline = time.monotonic() + deadline_seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"{what}: not within {deadline_seconds} s")
        time.sleep(0.05)


class CountingHandler(SiteHandler):
    """The site's handler, adding the bytes of each file it sends to its
    server's `sent` (by path): what a visit brings over the network."""

    def copyfile(self, source, outputfile):
        self.server.sent[self.path] = self.server.sent.get(self.path, 0) + os.fstat(source.fileno()).st_size
        super().copyfile(source, outputfile)


def counting_server(site: Path, port=0):
    """A server of `site` on 127.0.0.1:`port` that counts what it sends."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                             functools.partial(CountingHandler, directory=str(site)))
    server.sent = {}
    return server


@contextlib.contextmanager
def served(site: Path):
    """Serves `site` on a free port of 127.0.0.1; yields its address, once it answers."""
    server = site_server(site)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    address = f"http://127.0.0.1:{server.server_address[1]}/"

    def answers():
        try:
            with urllib.request.urlopen(address + "index.html", timeout=5) as response:
                return response.status == 200
        except (urllib.error.URLError, ConnectionError):
            return False

    try:
        wait_until(answers, 30, "the site's server")
        yield address
    finally:
        server.shutdown()
        server.server_close()
        thread.join()


@contextlib.contextmanager
def browser(language=None):
    """Headless Chromium under chromedriver, with the network events of its
    pages logged (Chrome's performance log) and their consoles (its browser
    log); in `language` (such as "fr-FR") when given."""
    options = Options()
    options.binary_location = CHROMIUM
    if language is not None:
        options.add_argument(f"--lang={language}")
        options.add_experimental_option("prefs", {"intl.accept_languages": language})

    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--disable-extensions"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        driver.set_script_timeout(600)
        yield driver
    finally:
        driver.quit()


def open_page(driver, address, page="index.html"):
    """Opens the page and waits until its script has shown its figures; the
    help a first visit opens ("Premiers pas", tests/web/test_screens.py) is
    closed."""
    driver.get(address + page)
    WebDriverWait(driver, 120, poll_frequency=0.05).until(
        lambda d: d.execute_script("return document.body.dataset.pret === 'oui'"))
    driver.execute_script("document.getElementById('premiers-pas')?.close()")


# Calls sc[name](options) in the page (on its thread, or in the module's
# worker); answers the result with its Float64Arrays as hex, or the error.
CALL = """
const [name, options, worker, done] = arguments;
const hex = (array) => Array.from(new Uint8Array(array.buffer, array.byteOffset, array.byteLength),
                                  (byte) => byte.toString(16).padStart(2, '0')).join('');
const plain = (item) => item instanceof Float64Array ? {hex: hex(item)}
    : Array.isArray(item) ? item.map(plain)
    : item !== null && typeof item === 'object'
        ? Object.fromEntries(Object.entries(item).map(([key, value]) => [key, plain(value)])) : item;
(async () => {
  const { load } = await import('./skycalc.mjs');
  const key = worker ? 'skycalcWorker' : 'skycalc';
  window[key] ??= await load({ worker });
  const started = performance.now();
  try {
    const r = await window[key][name](options);
    const milliseconds = performance.now() - started;
    const result = { layers: plain({ ...r }), milliseconds };
    for (const extra of ['total', 'taille', 'tgoutte', 'source'])
      if (r[extra] !== undefined) result[extra] = plain(r[extra]);
    done(result);
  } catch (error) {
    done({ error: error.message, type: error.name });
  }
})();
"""


def decoded(item):
    """The page's answer with each {hex} turned into a tuple of the doubles' bits."""
    if isinstance(item, dict) and set(item) == {"hex"}:
        data = bytes.fromhex(item["hex"])
        return struct.unpack(f"<{len(data) // 8}Q", data)
    if isinstance(item, dict):
        return {key: decoded(value) for key, value in item.items()}
    if isinstance(item, list):
        return [decoded(value) for value in item]
    return item


def call(driver, name, options, worker=False):
    return decoded(driver.execute_async_script(CALL, name, options, worker))


def bits(value: float):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def requested(driver):
    """The addresses the browser asked for since its performance log was last read."""
    addresses = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            addresses.append(message["params"]["request"]["url"])
    return addresses


def elsewhere(addresses, site_address):
    """Those of `addresses` outside the site served at `site_address` (data:
    and blob: addresses are the page's own)."""
    site = urlsplit(site_address).netloc
    return [url for url in addresses if urlsplit(url).scheme not in {"data", "blob"} and urlsplit(url).netloc != site]
