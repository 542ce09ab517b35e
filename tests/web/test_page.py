"""The page (index.html, web/page/form.mjs) in headless Chromium in French,
used as a person uses the window: real clicks on its five buttons, real
typing in its edit box, its menu, its file input. What it paints is the
window's painting call for call (the trace tool's record of the same
session); its table, tooltips, copies and saved files hold the command
line's figures; a bad size or profile is said in the window's words and
changes nothing; the plot and the profile editor open from the menu on the
page's own column; nothing is requested from another origin."""

import csv
import io
import os
import subprocess
import sys
from pathlib import Path

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

SOURCE = Path(os.environ["SKYCALC_SOURCE"])
SITE = Path(os.environ["SKYCALC_WEB_SITE"])
TRACE_TOOL = os.environ["SKYCALC_TRACE"]
sys.path.insert(0, str(SOURCE / "tests" / "python"))
from conftest import PROFILES, SKYCALC, run_cli  # noqa: E402

import served_site as web  # noqa: E402

WAIT = 60


@pytest.fixture(scope="module")
def browser():
    with web.served(SITE) as address, web.browser(language="fr-FR") as driver:
        driver.set_window_size(1400, 1000)
        yield driver, address


# Keeps each click's trace lines as the page replays them.
CAPTURE = """
const done = arguments[arguments.length - 1];
import('./page/canvas.mjs').then(({ Replayer }) => {
  window.replayed = [];
  const replay = Replayer.prototype.replay;
  Replayer.prototype.replay = function (trace) {
    window.replayed.push(...trace.split('\\n').filter((line) => line !== ''));
    return replay.call(this, trace);
  };
  done(null);
});
"""


def open_form(browser, variant):
    driver, address = browser
    web.open_page(driver, address, f"index.html?variante={variant}")
    driver.execute_async_script(CAPTURE)
    return driver


def type_size(driver, text):
    box = driver.find_element(By.ID, "Edit1")
    box.click()
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(text if text else Keys.BACKSPACE)


def message_box(driver):
    """The message box's text, once it shows; closed with its OK button."""
    box = WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, "dialog#boite[open]"))
    assert box.get_attribute("role") == "alertdialog"
    text = box.find_element(By.ID, "boite-texte").text
    box.find_element(By.XPATH, './/button[.="OK"]').click()
    WebDriverWait(driver, WAIT).until(lambda d: not d.find_element(By.ID, "boite").get_attribute("open"))
    return text


def has_message(driver):
    return driver.execute_script("return document.getElementById('boite').open")


def run_session(driver, actions):
    """Clicks and typing as the trace tool takes them ("click:N", "type:T"); the
    page's record in the tool's lines: each click, what it painted, its error."""
    record = []
    for action in actions:
        kind, _, value = action.partition(":")
        if kind == "type":
            type_size(driver, value)
            continue
        driver.execute_script("window.replayed = []")
        driver.find_element(By.ID, f"Button{value}").click()
        record.append(f"click {value}")
        record += driver.execute_script("return window.replayed")
        if has_message(driver):
            record.append(f"error {message_box(driver)}")
    return record


def traced(variant, actions):
    done = subprocess.run([TRACE_TOOL, "--variant", str(variant), "--decimal-separator", ",", *actions],
                          capture_output=True, text=True, check=True)
    return [line for line in done.stdout.splitlines() if not line.startswith("type ")]


@pytest.mark.parametrize("variant, actions", [
    (3, ["click:1", "click:2", "type:0,5", "click:3", "click:4", "click:5"]),
    (2, ["click:1", "type:", "click:5", "type:abc", "click:4", "type: 1 000 ", "click:3", "click:2"]),
    (1, ["click:1", "type:5", "click:3", "type:0,01", "click:5", "type:0,5", "click:4"]),
    (2, ["click:2", "type:0,5", "click:4", "click:1", "click:5"]),
], ids=["every-button", "bad-sizes", "clamped", "before-entry"])
def test_the_page_paints_what_the_window_paints(browser, variant, actions):
    driver = open_form(browser, variant)
    assert run_session(driver, actions) == traced(variant, actions)


def cli_rows(*arguments):
    status, out, err = run_cli(*arguments, "--format", "csv")
    assert status == 0, err
    rows = list(csv.DictReader(io.StringIO(out, newline="")))
    return {int(row["couche"]): row for row in rows if row["couche"] != "total"}, rows


def number(text):
    return float(text.replace(",", "."))


def close_to_fifteen_digits(shown, exact):
    return abs(number(shown) - float(exact)) <= 1e-14 * abs(float(exact))


def table(driver):
    element = driver.find_element(By.ID, "tableau")
    caption = element.find_element(By.TAG_NAME, "caption").text
    headers = [th.text for th in element.find_elements(By.CSS_SELECTOR, "thead th")][1:]
    rows = {}
    for row in element.find_elements(By.CSS_SELECTOR, "tbody tr"):
        name = row.find_element(By.TAG_NAME, "th").text
        rows[name] = [(td.text, td.get_attribute("title")) for td in row.find_elements(By.TAG_NAME, "td")]
    return caption, headers, rows


def hover(driver, x, y):
    """The pointer on the form's surface at (x, y) of its pixels; the tooltip shown."""
    left, top = driver.execute_script(
        "const r = document.getElementById('toile').getBoundingClientRect(); return [r.left, r.top]")
    actions = ActionBuilder(driver)
    actions.pointer_action.move_to_location(int(left + x), int(top + y))
    actions.perform()
    tip = driver.find_element(By.ID, "bulle")
    WebDriverWait(driver, WAIT).until(lambda d: tip.is_displayed() and tip.text != "")
    return tip.text


def test_the_table_and_the_tooltips_hold_the_clicks_figures(browser):
    driver = open_form(browser, 3)
    run_session(driver, ["click:1", "type:0,5", "click:5"])
    caption, headers, rows = table(driver)
    assert caption == "tr. ondes sonores"
    assert list(rows) == [f"couche {layer}" for layer in range(20, 0, -1)] + ["total"]
    layers, _ = cli_rows("--variant", "3", "--droplet", "0.5", "sound")
    keys = ["son100hz", "son10000hz", "vitesseson"]
    assert len(headers) == len(keys)
    for layer in range(1, 21):
        for (shown, tip), key in zip(rows[f"couche {layer}"], keys):
            assert close_to_fifteen_digits(shown, layers[layer][key]), (layer, key, shown)
            assert tip.startswith(f"couche {layer}\n") and shown in tip
    # The box of layer 7 in the first panel, and the first total under it.
    assert hover(driver, 200, 285) == rows["couche 7"][0][1]
    # The totals lie below the form's first view: the surface scrolls to them.
    driver.execute_script("document.getElementById('form1').scrollTop = 1000")
    assert hover(driver, 160, 450) == rows["total"][0][1]


def test_the_variant_is_chosen_in_the_page_and_kept_in_the_address(browser):
    driver = open_form(browser, 1)
    Select(driver.find_element(By.ID, "variante")).select_by_visible_text("variante 3")
    WebDriverWait(driver, WAIT).until(
        lambda d: "variante=3" in d.current_url and d.execute_script("return document.body.dataset.pret === 'oui'"))
    assert Select(driver.find_element(By.ID, "variante")).first_selected_option.text == "variante 3"
    driver.find_element(By.ID, "Button1").click()
    driver.find_element(By.ID, "Button5").click()
    message_box(driver)  # "Edit1" is not a size
    type_size(driver, "0,5")
    driver.find_element(By.ID, "Button5").click()
    _, _, rows = table(driver)
    layers, _ = cli_rows("--variant", "3", "--droplet", "0.5", "sound")
    assert close_to_fifteen_digits(rows["couche 3"][2][0], layers[3]["vitesseson"])


def choose(driver, command):
    """Opens the menu with its button and runs `command`."""
    driver.find_element(By.ID, "commandes").click()
    item = WebDriverWait(driver, WAIT).until(
        lambda d: d.find_element(By.XPATH, f'//ul[@id="menu"]/li[.="{command}"]'))
    assert item.get_attribute("aria-disabled") == "false"
    item.click()


def downloaded(driver, folder, command, name):
    target = folder / name
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(folder)})
    choose(driver, command)
    WebDriverWait(driver, WAIT).until(lambda d: target.is_file() and not any(folder.glob("*.crdownload")))
    data = target.read_bytes()
    target.unlink()
    return data


def png_texts(data):
    """The tEXt fields of a PNG file, in order."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    fields, at = [], 8
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind = data[at + 4:at + 8]
        if kind == b"tEXt":
            keyword, _, text = data[at + 8:at + 8 + length].partition(b"\0")
            fields.append((keyword.decode("latin-1"), text.decode("latin-1")))
        at += 12 + length
    return fields


# The copy as the clipboard receives it: each item's types and texts.
COPIES = """
window.copied = [];
navigator.clipboard.write = async (items) => {
  for (const item of items) {
    const entry = {};
    for (const type of item.types)
      entry[type] = type.startsWith('text/') ? await (await item.getType(type)).text()
                                            : (await item.getType(type)).size;
    window.copied.push(entry);
  }
};
"""


def test_the_commands_copy_and_save_the_clicks_figures(browser, tmp_path):
    driver = open_form(browser, 3)
    menu = driver.find_element(By.ID, "commandes")
    menu.click()
    greyed = driver.find_elements(By.CSS_SELECTOR, '#menu [aria-disabled="true"]')
    assert [item.text for item in greyed] == ["Copier les valeurs", "Copier l'image", "Enregistrer l'image…",
                                              "Enregistrer les valeurs…", "Tracer la courbe…"]
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    run_session(driver, ["click:1", "type:0,5", "click:3"])

    # The command line's CSV, in the spreadsheet convention of a decimal comma.
    saved_csv = downloaded(driver, tmp_path, "Enregistrer les valeurs…", "skycalc.csv")
    cli = subprocess.run([SKYCALC, "--variant", "3", "--droplet", "0.5", "light", "--format", "csv"],
                         capture_output=True, check=True).stdout
    assert b"." not in saved_csv
    assert saved_csv.replace(b",", b".").replace(b";", b",") == cli

    fields = dict(png_texts(downloaded(driver, tmp_path, "Enregistrer l'image…", "skycalc.png")))
    assert fields["Title"] == "tr. ondes lumineuses"
    assert fields["Description"] == "tr. ondes lumineuses ; variante 3 ; taille goutte 0,5 mm (tgoutte 0,0005 m)"
    assert fields["colonne"] == "variante 3"

    driver.execute_script(COPIES)
    choose(driver, "Copier les valeurs")
    WebDriverWait(driver, WAIT).until(lambda d: d.execute_script("return window.copied.length") == 1)
    copied = driver.execute_script("return window.copied[0]")
    assert copied["image/png"] > 0
    lines = copied["text/plain"].split("\n")
    assert lines[0] == fields["Description"]
    _, _, rows = table(driver)
    assert lines[1].split("\t")[0] == "couche" and len(lines) == 1 + 1 + 21 + 1
    assert lines[2].split("\t")[1:] == [shown for shown, _ in rows["couche 20"]]


def open_profile(driver, path):
    driver.find_element(By.ID, "fichier-profil").send_keys(str(path))


def title(driver):
    return driver.find_element(By.ID, "titre").text


def test_a_profile_opened_from_a_file_fills_the_column_at_the_next_entry(browser):
    driver = open_form(browser, 2)
    open_profile(driver, PROFILES / "brouillard.csv")
    WebDriverWait(driver, WAIT).until(lambda d: "brouillard.csv" in title(d))
    assert title(driver) == "Form1 — brouillard.csv (Entrée données pour l'appliquer)"
    assert driver.title == f"skycalc · {title(driver)}"
    run_session(driver, ["click:1", "type:0,5", "click:4"])
    assert title(driver) == "Form1 — brouillard.csv"
    _, _, rows = table(driver)
    layers, _ = cli_rows("--profile", str(PROFILES / "brouillard.csv"), "--droplet", "0.5", "radio")
    first = [key for key in layers[1] if key not in {"taille", "tgoutte", "couche", "variante", "profil"}][0]
    assert close_to_fifteen_digits(rows["couche 4"][0][0], layers[4][first])
    choose(driver, "Profil intégré")
    assert title(driver) == "Form1 (Entrée données pour l'appliquer)"


def test_a_bad_profile_is_said_as_the_command_line_says_it_and_changes_nothing(browser, tmp_path):
    driver = open_form(browser, 1)
    lines = (PROFILES / "nuage-chaud.csv").read_text(encoding="utf-8").splitlines(keepends=True)
    bad = tmp_path / "nuage-faux.csv"
    bad.write_text("".join(lines[:4] + [lines[4].replace(",", ",abc", 1)] + lines[5:]), encoding="utf-8")
    status, _, err = run_cli("--profile", str(bad), "--decimal-separator", ",", "column")
    assert status != 0
    before = title(driver)
    open_profile(driver, bad)
    said = message_box(driver)
    assert said in err and "nuage-faux.csv" in said
    assert title(driver) == before


def table_equals_the_command_lines(driver, source, estimate, keys_count):
    """Every figure of the table of `estimate` at 0,5 mm is the command
    line's for `source`, to 15 significant digits."""
    _, headers, rows = table(driver)
    layers, records = cli_rows(*source, "--droplet", "0.5", estimate)
    keys = [key for key in records[0] if key not in {"taille", "tgoutte", "couche", "variante", "profil"}]
    assert len(headers) == len(keys) == keys_count
    for layer in range(1, 21):
        for (shown, _), key in zip(rows[f"couche {layer}"], keys):
            if layers[layer][key] != "":
                assert close_to_fifteen_digits(shown, layers[layer][key]), (source, layer, key, shown)


ATMOSPHERES = {
    "us1976": "atmosphère type US 1976",
    "p835-annual": "atmosphère de référence annuelle (UIT-R P.835)",
    "p835-low": "atmosphère de référence des basses latitudes (UIT-R P.835)",
    "p835-mid-summer": "atmosphère de référence des latitudes moyennes, été (UIT-R P.835)",
    "p835-mid-winter": "atmosphère de référence des latitudes moyennes, hiver (UIT-R P.835)",
    "p835-high-summer": "atmosphère de référence des hautes latitudes, été (UIT-R P.835)",
    "p835-high-winter": "atmosphère de référence des hautes latitudes, hiver (UIT-R P.835)",
}


@pytest.mark.parametrize("key", list(ATMOSPHERES))
def test_an_atmosphere_chosen_in_the_list_gives_the_command_lines_figures(browser, key):
    driver = open_form(browser, 2)
    Select(driver.find_element(By.ID, "variante")).select_by_visible_text(ATMOSPHERES[key])
    assert title(driver) == f"Form1 — {ATMOSPHERES[key]} (Entrée données pour l'appliquer)"
    assert driver.execute_script("return location.search") == f"?variante=2&atmosphere={key}"
    run_session(driver, ["click:1", "type:0,5", "click:4"])
    assert title(driver) == f"Form1 — {ATMOSPHERES[key]}"
    table_equals_the_command_lines(driver, ("--atmosphere", key), "radio", 6)


SOUNDINGS = PROFILES / "sondages"


@pytest.mark.parametrize("name", ["inversion-hiver.txt", "latitudes-moyennes-ete.txt", "reference-annuelle.csv"])
def test_a_sounding_opened_from_a_file_fills_the_column_at_the_next_entry(browser, name):
    driver = open_form(browser, 1)
    open_profile(driver, SOUNDINGS / name)
    WebDriverWait(driver, WAIT).until(lambda d: name in title(d))
    assert title(driver) == f"Form1 — {name} (Entrée données pour l'appliquer)"
    assert Select(driver.find_element(By.ID, "variante")).first_selected_option.text == f"radiosondage {name}"
    assert driver.execute_script("return location.search") == f"?variante=1&sondage={name}"
    run_session(driver, ["click:1", "type:0,5", "click:5"])
    assert title(driver) == f"Form1 — {name}"
    table_equals_the_command_lines(driver, ("--sounding", str(SOUNDINGS / name)), "sound", 3)


# A file dropped on the form, as a file manager drops it.
DROP = """
const [name, text] = arguments;
const files = new DataTransfer();
files.items.add(new File([text], name, { type: 'text/plain' }));
document.getElementById('form1').dispatchEvent(
  new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
"""


def test_a_file_is_a_profile_else_a_sounding_refused_in_the_words_of_its_kind(browser, tmp_path):
    """A file's kind is told by its content: a profile file, else a sounding;
    refused, the refusal is the sounding reader's when it begins as a sounding
    (its header), the profile reader's otherwise, each the command line's."""
    driver = open_form(browser, 3)
    listing = (SOUNDINGS / "inversion-hiver.txt").read_text(encoding="utf-8")
    bad = {
        "rosée.csv": ("--sounding", "hauteur (m);pression (hPa);température (°C);point de rosée (°C)\r\n"
                                    "300;978;-3;-4,1\r\n531;950;1,8;6,2\r\n"),
        "montée.txt": ("--sounding", listing.replace("  965.0", "  985.0", 1)),
        "notes.txt": ("--profile", "ni un profil, ni un radiosondage\n"),
    }
    for name, (option, text) in bad.items():
        path = tmp_path / name
        path.write_text(text, encoding="utf-8")
        status, _, err = run_cli(option, str(path), "--decimal-separator", ",", "column")
        assert status == 1, err
        driver.execute_script("document.getElementById('fichier-profil').value = ''")
        open_profile(driver, path)
        assert message_box(driver) == err.strip().removeprefix("skycalc : "), name
        assert title(driver) == "Form1"
    # Dropped, a sounding is taken as one too.
    driver.execute_script(DROP, "inversion-hiver.txt", listing)
    WebDriverWait(driver, WAIT).until(lambda d: "inversion-hiver.txt" in title(d))
    assert title(driver) == "Form1 — inversion-hiver.txt (Entrée données pour l'appliquer)"
    assert not has_message(driver)


def test_the_plot_opens_from_the_menu_on_the_pages_column(browser):
    driver = open_form(browser, 3)
    run_session(driver, ["click:1", "type:0,5", "click:5"])
    choose(driver, "Tracer la courbe…")
    dialog = WebDriverWait(driver, WAIT).until(
        lambda d: d.find_element(By.CSS_SELECTOR, 'dialog.courbe[data-pret="oui"]'))
    plotted = driver.execute_script("return Array.from(arguments[0].chart.data[1])", dialog)
    _, rows = cli_rows("--variant", "3", "--droplet", "0.1:2:0.01", "sound")
    totals = [row for row in rows if row["couche"] == "total"]
    assert len(plotted) == len(totals) == 191
    key = next(key for key in ("son100hz", "son10000hz") if totals[0][key] != "")
    assert plotted == [float(row[key]) for row in totals]
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    WebDriverWait(driver, WAIT).until(lambda d: not d.find_elements(By.CSS_SELECTOR, "dialog.courbe[open]"))


def test_the_profile_editor_refuses_a_bad_value_and_uses_a_good_one(browser):
    driver = open_form(browser, 3)
    choose(driver, "Modifier le profil…")
    dialog = WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, "dialog[open]"))
    cell = dialog.find_element(By.CSS_SELECTOR, 'input[aria-label="Couche 3, champ « tempi »"]')
    cell.click()
    cell.send_keys(Keys.CONTROL, "a")
    cell.send_keys("abc")
    dialog.find_element(By.XPATH, './/button[.="Appliquer"]').click()
    alert = WebDriverWait(driver, WAIT).until(lambda d: dialog.find_element(By.CSS_SELECTOR, '[role="alert"]'))
    WebDriverWait(driver, WAIT).until(lambda d: alert.text != "")
    assert alert.text.startswith("Couche 3, champ « tempi » :") and "abc" in alert.text
    assert title(driver) == "Form1"
    cell.send_keys(Keys.CONTROL, "a")
    cell.send_keys("250,5")
    dialog.find_element(By.XPATH, './/button[.="Appliquer"]').click()
    WebDriverWait(driver, WAIT).until(lambda d: title(d) != "Form1")
    assert title(driver) == "Form1 — profil-variante-3.csv (Entrée données pour l'appliquer)"


def test_no_request_leaves_the_site(browser):
    driver = open_form(browser, 3)
    driver.get_log("performance")
    run_session(driver, ["click:1", "type:0,5", "click:2", "click:3"])
    choose(driver, "Tracer la courbe…")
    WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, 'dialog.courbe[data-pret="oui"]'))
    web.open_page(driver, browser[1], "index.html?variante=1")
    requested = web.requested(driver)
    assert any(url.endswith("LiberationSans-Bold.woff2") for url in requested), requested
    assert web.elsewhere(requested, browser[1]) == []
