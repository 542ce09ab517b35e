"""A seeded random walk through the page in headless Chromium in French: a
few hundred steps of clicks, sizes good, clamped and bad, columns chosen in
the list, profiles opened, menu commands, zooms, the plot and the editor
opened and closed. After every step the title is the one the window shows
for the state reached; after every click the page paints what a fresh page
paints for the same inputs (the column filled, the size, the button), call
for call, with the same table and the same message box, or none where none
is due. SKYCALC_SOAK_SEED and SKYCALC_SOAK_STEPS change the walk; a failure
names its seed and its steps."""

import os
import random
import sys
from pathlib import Path

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

SOURCE = Path(os.environ["SKYCALC_SOURCE"])
SITE = Path(os.environ["SKYCALC_WEB_SITE"])
sys.path.insert(0, str(SOURCE / "tests" / "python"))
from conftest import PROFILES  # noqa: E402

import served_site as web  # noqa: E402

WAIT = 60
SEED = int(os.environ.get("SKYCALC_SOAK_SEED", "20261231"))
STEPS = int(os.environ.get("SKYCALC_SOAK_STEPS", "300"))
PENDING = " (Entrée données pour l'appliquer)"
SIZES = ["0,5", "1,25", "2", "0,1", "0,01", "5", "abc", "", "1e400", " 1 000 "]
FILES = sorted(PROFILES.glob("*.csv"))
ZOOMS = ["ajusté à la page", "50 %", "100 %", "150 %"]

# Keeps each click's trace lines as the page replays them.
CAPTURE = """
const done = arguments[arguments.length - 1];
import('./page/canvas.mjs').then(({ Replayer }) => {
  if (!Replayer.prototype.replay.captured) {
    const replay = Replayer.prototype.replay;
    Replayer.prototype.replay = function (trace) {
      window.replayed.push(...trace.split('\\n').filter((line) => line !== ''));
      return replay.call(this, trace);
    };
    Replayer.prototype.replay.captured = true;
  }
  window.replayed = [];
  done(null);
});
"""

# What a click left: its trace lines, the table, the message box's text (or null).
AFTER_CLICK = """
const box = document.getElementById('boite');
return { trace: window.replayed,
         table: [...document.querySelectorAll('#tableau tr')].map((row) => [...row.children].map((cell) => cell.textContent)),
         message: box.open ? document.getElementById('boite-texte').textContent : null };
"""


def type_size(driver, text):
    box = driver.find_element(By.ID, "Edit1")
    box.click()
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(text if text else Keys.BACKSPACE)


def close_message(driver):
    if driver.execute_script("return document.getElementById('boite').open"):
        driver.find_element(By.XPATH, '//dialog[@id="boite"]//button[.="OK"]').click()
        WebDriverWait(driver, WAIT).until(lambda d: not d.execute_script("return document.getElementById('boite').open"))


def click(driver, button):
    driver.execute_script("window.replayed = []")
    driver.find_element(By.ID, f"Button{button}").click()
    return driver.execute_script(AFTER_CLICK)


def menu(driver, command):
    driver.find_element(By.ID, "commandes").click()
    item = WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.XPATH, f'//ul[@id="menu"]/li[.="{command}"]'))
    item.click()


def open_file(driver, path):
    """Opens a profile file with the menu's file input, emptied first as the
    menu empties it; once the page has read it, it writes the title anew."""
    driver.execute_script("document.getElementById('titre').textContent = '';"
                          "document.getElementById('fichier-profil').value = ''")
    driver.find_element(By.ID, "fichier-profil").send_keys(str(path))
    WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.ID, "titre").text != "")


class Walk:
    """The state a person has brought the form to, as the window holds it."""

    def __init__(self, variant):
        self.variant = variant  # the list's variant
        self.pending = ("variante", variant)  # the profile in use
        self.filled = None  # what "Entrée données" filled the column from; None: not yet
        self.stale = False  # the profile in use waits for "Entrée données"
        self.size = "Edit1"
        self.files = {}  # the profiles opened, by name

    def title(self):
        kind, name = self.pending
        return "Form1" + (f" — {name}" if kind == "profil" else "") + (PENDING if self.stale else "")

    def painted_column(self):
        return self.filled if self.filled is not None else ("vide", self.initial)

    def choose_variant(self, variant):
        self.variant = variant
        self.pending = ("variante", variant)
        painted = self.painted_column()
        self.stale = not (painted == ("variante", variant) or painted == ("vide", variant))

    def open(self, name):
        self.pending = ("profil", name)
        self.stale = True

    def enter(self):
        self.filled = self.pending
        self.stale = False


class FreshPage:
    """Another tab where every click is made on a page just opened: the
    figures the soaked page must show, computed once for each set of inputs."""

    def __init__(self, driver, address, soaked):
        self.driver, self.address, self.soaked = driver, address, soaked
        driver.switch_to.new_window("tab")
        self.handle = driver.current_window_handle
        driver.switch_to.window(soaked)
        self.known = {}

    def click(self, column, size, button):
        key = (column, size if button != 2 else None, button)
        if key in self.known:
            return self.known[key]
        driver = self.driver
        driver.switch_to.window(self.handle)
        try:
            kind, what = column
            variant = what if kind in ("variante", "vide") else 1
            web.open_page(driver, self.address, f"index.html?variante={variant}")
            driver.execute_async_script(CAPTURE)
            if kind == "profil":
                open_file(driver, PROFILES / what)
            if kind != "vide":
                driver.find_element(By.ID, "Button1").click()
            if button != 2:
                type_size(driver, size)
            self.known[key] = click(driver, button)
            close_message(driver)
        finally:
            driver.switch_to.window(self.soaked)
        return self.known[key]


def test_a_random_walk_shows_what_a_fresh_page_shows(tmp_path):
    rng = random.Random(SEED)
    with web.served(SITE) as address, web.browser(language="fr-FR") as driver:
        driver.set_window_size(1400, 1000)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(tmp_path)})
        walk = Walk(rng.choice([1, 2, 3]))
        walk.initial = walk.variant
        web.open_page(driver, address, f"index.html?variante={walk.variant}")
        driver.execute_async_script(CAPTURE)
        fresh = FreshPage(driver, address, driver.current_window_handle)
        table = []
        done = []
        for step in range(STEPS):
            action = rng.choices(["click", "enter", "size", "column", "file", "built-in", "zoom", "plot", "editor"],
                                 weights=[30, 8, 20, 10, 5, 4, 5, 3, 3])[0]
            where = f"seed {SEED}, step {step}: {action}; before it: {done[-12:]}"
            if action == "click":
                button = rng.choice([2, 3, 4, 5])
                done.append(f"click:{button}")
                shown = click(driver, button)
                expected = fresh.click(walk.painted_column(), walk.size, button)
                assert shown["message"] == expected["message"], where
                assert shown["trace"] == expected["trace"], where
                if expected["trace"]:
                    table = expected["table"]
                assert shown["table"] == table, where
                close_message(driver)
            elif action == "enter":
                done.append("click:1")
                assert click(driver, 1)["message"] is None, where
                walk.enter()
            elif action == "size":
                walk.size = rng.choice(SIZES)
                done.append(f"type:{walk.size}")
                type_size(driver, walk.size)
            elif action == "column":
                entries = [f"variante {n}" for n in (1, 2, 3)] + [f"profil {name}" for name in walk.files]
                entry = rng.choice(entries)
                if entry == Select(driver.find_element(By.ID, "variante")).first_selected_option.text:
                    continue  # no change
                done.append(f"colonne:{entry}")
                Select(driver.find_element(By.ID, "variante")).select_by_visible_text(entry)
                kind, name = entry.split(" ", 1)
                if kind == "variante":
                    walk.choose_variant(int(name))
                else:
                    walk.open(name)
            elif action == "file":
                path = rng.choice(FILES)
                done.append(f"ouvrir:{path.name}")
                open_file(driver, path)
                walk.files[path.name] = True
                walk.open(path.name)
            elif action == "built-in":
                done.append("profil intégré")
                menu(driver, "Profil intégré")
                walk.choose_variant(walk.variant)
            elif action == "zoom":
                zoom = rng.choice(ZOOMS)
                done.append(f"zoom:{zoom}")
                Select(driver.find_element(By.ID, "zoom")).select_by_visible_text(zoom)
            elif action in ("plot", "editor"):
                if action == "plot" and not table:
                    continue  # greyed until an estimate painted
                done.append(action)
                if action == "plot":
                    if driver.find_element(By.XPATH, '//ul[@id="menu"]/li[.="Tracer la courbe…"]') \
                            .get_attribute("aria-disabled") == "true":
                        done.pop()
                        continue
                    menu(driver, "Tracer la courbe…")
                    dialog = WebDriverWait(driver, WAIT).until(
                        lambda d: d.find_element(By.CSS_SELECTOR, 'dialog.courbe[data-pret="oui"]'))
                    assert dialog.find_element(By.CSS_SELECTOR, "p.erreur").text == "", where
                    kind, what = walk.painted_column()
                    name = f"profil {what}" if kind == "profil" else f"variante {what}"
                    assert driver.execute_script("return arguments[0].chart.series[1].label", dialog) == \
                        f"colonne en usage ({name})", where
                else:
                    menu(driver, "Modifier le profil…")
                    dialog = WebDriverWait(driver, WAIT).until(
                        lambda d: d.find_element(By.CSS_SELECTOR, "dialog.profil-editeur[open]"))
                    kind, what = walk.pending
                    name = what if kind == "profil" else f"profil-variante-{walk.variant}.csv"
                    assert dialog.find_element(By.TAG_NAME, "h2").text == f"Modifier le profil — {name}", where
                ActionChains(driver).send_keys(Keys.ESCAPE).perform()
                WebDriverWait(driver, WAIT).until(
                    lambda d: not d.execute_script("return document.querySelector('dialog.courbe, dialog.profil-editeur')"))
            assert not driver.execute_script("return document.getElementById('boite').open"), where
            assert driver.find_element(By.ID, "titre").text == walk.title(), where
        assert len(fresh.known) > 10
        logged = [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
        assert logged == [], f"seed {SEED}"
