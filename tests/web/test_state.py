"""The column changed in place, in headless Chromium in French: choosing
another entry of the "Colonne" list (a variant, a standard atmosphere, a
profile or a sounding opened) reloads
nothing, keeps the size typed, the picture and the table, and puts the
column in the address; the form behaves as the window after "Ouvrir un
profil…": the title says "(Entrée données pour l'appliquer)", the clicks
paint the column filled before, until "Entrée données" fills it from the
entry chosen, whose figures are then the command line's."""

import csv
import io
import os
import sys
from pathlib import Path

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

SOURCE = Path(os.environ["SKYCALC_SOURCE"])
SITE = Path(os.environ["SKYCALC_WEB_SITE"])
sys.path.insert(0, str(SOURCE / "tests" / "python"))
from conftest import PROFILES, run_cli  # noqa: E402

import served_site as web  # noqa: E402

WAIT = 60
PENDING = " (Entrée données pour l'appliquer)"


@pytest.fixture(scope="module")
def site():
    with web.served(SITE) as address, web.browser(language="fr-FR") as driver:
        driver.set_window_size(1400, 1000)
        yield driver, address


def opened(site, page="index.html?variante=1"):
    driver, address = site
    web.open_page(driver, address, page)
    # Gone if the page reloads.
    driver.execute_script("window.sansRechargement = true")
    return driver


def title(driver):
    return driver.find_element(By.ID, "titre").text


def choose_column(driver, text):
    Select(driver.find_element(By.ID, "variante")).select_by_visible_text(text)


def chosen_column(driver):
    return Select(driver.find_element(By.ID, "variante")).first_selected_option.text


def type_size(driver, text):
    box = driver.find_element(By.ID, "Edit1")
    box.click()
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(text)


def click(driver, button):
    driver.find_element(By.ID, f"Button{button}").click()


def query(driver):
    return driver.execute_script("return location.search")


def cells(driver):
    """The table of the last click: each row's header and its cells' texts."""
    return driver.execute_script(
        "return [...document.querySelectorAll('#tableau tbody tr')].map((row) =>"
        " [...row.children].map((cell) => cell.textContent))")


def picture(driver):
    return driver.execute_script("return document.getElementById('toile').toDataURL()")


def cli_sound_rows(*source):
    """The command line's sound figures at 0,5 mm, in the page's French writing."""
    status, out, err = run_cli(*source, "--droplet", "0.5", "sound", "--format", "csv")
    assert status == 0, err
    rows = list(csv.DictReader(io.StringIO(out, newline="")))
    return {row["couche"]: row for row in rows}


def shows_the_figures_of(driver, *source):
    rows = cli_sound_rows(*source)
    shown = {row[0]: row[1:] for row in cells(driver)}
    layer3 = shown["couche 3"]
    # The sound's speed of layer 3 (its third panel), to 15 significant digits.
    assert abs(float(layer3[2].replace(",", ".")) / float(rows["3"]["vitesseson"]) - 1) < 1e-14, (layer3, source)


def test_a_variant_chosen_waits_for_entree_donnees_and_keeps_the_page(site):
    driver = opened(site)
    click(driver, 1)
    type_size(driver, "0,5")
    click(driver, 5)
    before = {"cells": cells(driver), "picture": picture(driver)}
    shows_the_figures_of(driver, "--variant", "1")
    history = driver.execute_script("return history.length")

    choose_column(driver, "variante 3")
    assert query(driver) == "?variante=3"
    assert driver.execute_script("return window.sansRechargement === true && history.length") == history
    assert driver.find_element(By.ID, "Edit1").get_attribute("value") == "0,5"
    assert {"cells": cells(driver), "picture": picture(driver)} == before
    assert title(driver) == "Form1" + PENDING
    assert driver.title == "skycalc · Form1" + PENDING
    # Until "Entrée données", the clicks paint the column filled before.
    click(driver, 5)
    shows_the_figures_of(driver, "--variant", "1")
    click(driver, 1)
    assert title(driver) == "Form1"
    click(driver, 5)
    shows_the_figures_of(driver, "--variant", "3")
    # What the plot and the editor take: the column painted, the variant chosen.
    context = driver.execute_script(
        "const c = globalThis.skycalcPage; return [c.columnInUse(), c.variant, c.profileInUse().name]")
    assert context == [{"name": "variante 3", "options": {"variant": 3}}, 3, "profil-variante-3.csv"]


def test_back_to_the_painted_variant_is_not_pending(site):
    driver = opened(site, "index.html?variante=2")
    click(driver, 1)
    choose_column(driver, "variante 1")
    assert title(driver) == "Form1" + PENDING
    choose_column(driver, "variante 2")
    assert title(driver) == "Form1"
    assert query(driver) == "?variante=2"
    type_size(driver, "0,5")
    click(driver, 5)
    shows_the_figures_of(driver, "--variant", "2")


def open_profile(driver, path):
    driver.find_element(By.ID, "fichier-profil").send_keys(str(path))
    WebDriverWait(driver, WAIT).until(lambda d: path.name in title(d))


def test_a_profile_opened_is_an_entry_of_the_list_kept_through_a_reload(site):
    driver = opened(site)
    type_size(driver, "0,5")
    brouillard = PROFILES / "brouillard.csv"
    open_profile(driver, brouillard)
    assert chosen_column(driver) == "profil brouillard.csv"
    assert query(driver) == "?variante=1&profil=brouillard.csv"
    assert title(driver) == "Form1 — brouillard.csv" + PENDING
    # Another entry, and back to the profile: read again, pending again.
    choose_column(driver, "variante 2")
    assert title(driver) == "Form1" + PENDING
    assert query(driver) == "?variante=2"
    choose_column(driver, "profil brouillard.csv")
    assert title(driver) == "Form1 — brouillard.csv" + PENDING
    # "Profil intégré": the variant of the list, chosen in it.
    web.open_page(driver, site[1], "index.html?variante=2&profil=brouillard.csv")
    assert chosen_column(driver) == "profil brouillard.csv"
    assert title(driver) == "Form1 — brouillard.csv" + PENDING
    options = [option.text for option in Select(driver.find_element(By.ID, "variante")).options]
    assert options == ["variante 1", "variante 2", "variante 3", *ATMOSPHERES, "profil brouillard.csv"]
    click(driver, 1)
    type_size(driver, "0,5")
    click(driver, 5)
    shows_the_figures_of(driver, "--profile", str(brouillard))
    driver.find_element(By.ID, "commandes").click()
    driver.find_element(By.XPATH, '//ul[@id="menu"]/li[.="Profil intégré"]').click()
    assert chosen_column(driver) == "variante 2"
    assert query(driver) == "?variante=2"
    assert title(driver) == "Form1" + PENDING


ATMOSPHERES = ["atmosphère type US 1976", "atmosphère de référence annuelle (UIT-R P.835)",
               "atmosphère de référence des basses latitudes (UIT-R P.835)",
               "atmosphère de référence des latitudes moyennes, été (UIT-R P.835)",
               "atmosphère de référence des latitudes moyennes, hiver (UIT-R P.835)",
               "atmosphère de référence des hautes latitudes, été (UIT-R P.835)",
               "atmosphère de référence des hautes latitudes, hiver (UIT-R P.835)"]


def test_an_atmosphere_chosen_waits_for_entree_donnees_and_is_kept_in_the_address(site):
    driver = opened(site, "index.html?variante=2")
    click(driver, 1)
    type_size(driver, "0,5")
    click(driver, 5)
    before = {"cells": cells(driver), "picture": picture(driver)}
    choose_column(driver, "atmosphère type US 1976")
    assert query(driver) == "?variante=2&atmosphere=us1976"
    assert driver.execute_script("return window.sansRechargement === true")
    assert {"cells": cells(driver), "picture": picture(driver)} == before
    assert title(driver) == "Form1 — atmosphère type US 1976" + PENDING
    click(driver, 5)
    shows_the_figures_of(driver, "--variant", "2")
    click(driver, 1)
    assert title(driver) == "Form1 — atmosphère type US 1976"
    click(driver, 5)
    shows_the_figures_of(driver, "--atmosphere", "us1976")
    context = driver.execute_script(
        "const c = globalThis.skycalcPage; return [c.columnInUse(), c.openedSource(), c.profileInUse().name]")
    assert context == [{"name": "atmosphère type US 1976", "options": {"atmosphere": "us1976"}},
                       {"atmosphere": "us1976"}, "profil-us1976.csv"]
    # Another atmosphere, then a variant: the address follows each.
    choose_column(driver, ATMOSPHERES[4])
    assert query(driver) == "?variante=2&atmosphere=p835-mid-winter"
    choose_column(driver, "variante 3")
    assert query(driver) == "?variante=3"
    assert title(driver) == "Form1" + PENDING

    # The address opens it again; a key no one knows leaves the variant.
    web.open_page(driver, site[1], "index.html?variante=1&atmosphere=p835-high-summer")
    assert chosen_column(driver) == ATMOSPHERES[5]
    assert title(driver) == f"Form1 — {ATMOSPHERES[5]}" + PENDING
    click(driver, 1)
    type_size(driver, "0,5")
    click(driver, 5)
    shows_the_figures_of(driver, "--atmosphere", "p835-high-summer")
    web.open_page(driver, site[1], "index.html?variante=3&atmosphere=us1967")
    assert chosen_column(driver) == "variante 3"
    assert query(driver) == "?variante=3"
    assert title(driver) == "Form1"


def test_a_sounding_opened_is_an_entry_of_the_list_kept_through_a_reload(site):
    driver = opened(site)
    sounding = PROFILES / "sondages" / "latitudes-moyennes-ete.txt"
    open_profile(driver, sounding)
    assert chosen_column(driver) == f"radiosondage {sounding.name}"
    assert query(driver) == f"?variante=1&sondage={sounding.name}"
    web.open_page(driver, site[1], f"index.html?variante=1&sondage={sounding.name}")
    assert chosen_column(driver) == f"radiosondage {sounding.name}"
    assert title(driver) == f"Form1 — {sounding.name}" + PENDING
    click(driver, 1)
    type_size(driver, "0,5")
    click(driver, 5)
    shows_the_figures_of(driver, "--sounding", str(sounding))
    options = [option.text for option in Select(driver.find_element(By.ID, "variante")).options]
    assert options.count(f"radiosondage {sounding.name}") == 1


def test_a_profile_refused_leaves_the_list_and_the_column(site, tmp_path):
    driver = opened(site, "index.html?variante=3")
    bad = tmp_path / "casse.csv"
    bad.write_text((PROFILES / "brouillard.csv").read_text(encoding="utf-8").replace("\n", "\nx;y;z\n", 2),
                   encoding="utf-8")
    driver.find_element(By.ID, "fichier-profil").send_keys(str(bad))
    box = WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, "dialog#boite[open]"))
    assert "casse.csv" in box.text
    box.find_element(By.XPATH, './/button[.="OK"]').click()
    assert chosen_column(driver) == "variante 3"
    assert "casse.csv" not in [option.text for option in Select(driver.find_element(By.ID, "variante")).options]
    assert query(driver) == "?variante=3"
    assert title(driver) == "Form1"
