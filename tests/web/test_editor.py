"""The page's "Modifier le profil…" dialog in headless Chromium, by typing
and clicking in it: its table holds the profile in use as the command line
writes it; a bad cell is refused with the command line's own message for
the same file, told by layer and field, its cell focused, nothing used; a
good edit is used and changes the figures; the file saved is the text used."""

import csv
import io
import os
import re
import sys
from pathlib import Path

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SOURCE = Path(os.environ["SKYCALC_SOURCE"])
SITE = Path(os.environ["SKYCALC_WEB_SITE"])
sys.path.insert(0, str(SOURCE / "tests" / "python"))
from conftest import PROFILES, run_cli  # noqa: E402

import served_site as web  # noqa: E402

# Builds the page's context from the module on the page's thread and opens
# the dialog from it. The one place that knows how the page gives its
# context: with the page's menu, globalThis.skycalcPage and a click on
# "Modifier le profil…". What the dialog hands the page (useProfile) and
# the files it offers for download are kept in window.editorTest.
OPEN_EDITOR = """
const [variant, mark, variantText, opened, done] = arguments;
(async () => {
  const { load } = await import('./skycalc.mjs');
  const sc = await load();
  let openedProfile = opened;
  const used = [], downloads = [], blobs = new Map();
  window.editorTest = { sc, used, downloads };
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const address = createObjectURL(blob);
    blobs.set(address, blob);
    return address;
  };
  HTMLAnchorElement.prototype.click = function () {
    downloads.push({ name: this.download, blob: blobs.get(this.href) });
  };
  const ctx = {
    sc, decimalMark: mark, variant,
    columnInUse: () => openedProfile ? { name: openedProfile.name, options: { profile: openedProfile } }
                                     : { name: `variante ${variant}`, options: { variant } },
    openedSource: () => openedProfile && { profile: openedProfile },
    lastEstimate: () => null,
    dropletText: () => (mark === ',' ? '0,5' : '0.5'),
    profileInUse: () => openedProfile ?? { name: `variante ${variant}`, text: variantText },
    useProfile: (profile) => {
      used.push(profile);
      try {
        sc.column({ profile });
      } catch (error) {
        return error.message;
      }
      openedProfile = profile;
      return null;
    },
    estimateCaptions: { light: 'tr. ondes lumineuses', radio: 'tr. ondes élec.-méc.', sound: 'tr. ondes sonores' },
  };
  const editor = await import('./page/editor.mjs');
  editor.openEditor(ctx);
  done(true);
})();
"""


@pytest.fixture(scope="module")
def site():
    with web.served(SITE) as address, web.browser() as driver:
        yield driver, address


def variant_csv(variant, mark):
    """The variant's profile file as the command line writes it."""
    status, out, err = run_cli("--variant", str(variant), "profile", "--format", "csv",
                               "--decimal-separator", mark)
    assert status == 0, err
    return out


def rows_of(text, mark):
    """A profile file's header and records."""
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=";" if mark == "," else ","))
    return rows[0], rows[1:]


def edited(text, mark, layer, field, value):
    """The profile file `text` with `field` of `layer` set to `value`."""
    header, rows = rows_of(text, mark)
    out = io.StringIO(newline="")
    writer = csv.writer(out, delimiter=";" if mark == "," else ",", lineterminator="\r\n")
    writer.writerow(header)
    for row in rows:
        if row[header.index("couche")] == str(layer):
            row[header.index(field)] = value
        writer.writerow(row)
    return out.getvalue()


def cli_told_by_layer(tmp_path, text, mark, layer, warnings=False):
    """What the command line says of the profile file `text` (its refusal, or
    its warnings), each message's place in the file told as the layer's."""
    path = tmp_path / "profil.csv"
    path.write_text(text, encoding="utf-8")
    status, _, err = run_cli("--profile", str(path), "column", "--decimal-separator", mark)
    assert status == (0 if warnings else 1), err
    prefix = "skycalc : attention : " if warnings else "skycalc : "
    lines = [line.removeprefix(prefix) for line in err.splitlines()]
    return [re.sub(r"^Profil « profil\.csv », ligne \d+, ", f"Couche {layer}, ", line) for line in lines]


def open_editor(site, variant=3, mark=".", opened=None):
    driver, address = site
    web.open_page(driver, address)
    driver.execute_async_script(OPEN_EDITOR, variant, mark, variant_csv(variant, mark), opened)
    return WebDriverWait(driver, 30, poll_frequency=0.05).until(
        lambda d: d.find_element(By.CSS_SELECTOR, "dialog[open]"))


def cell(dialog, layer, field):
    return dialog.find_element(By.CSS_SELECTOR, f'input[aria-label="Couche {layer}, champ « {field} »"]')


def type_into(dialog, layer, field, text):
    """Replaces a cell's text as a person does: selects it all, then types."""
    target = cell(dialog, layer, field)
    target.click()
    target.send_keys(Keys.CONTROL, "a")
    target.send_keys(text if text else Keys.BACKSPACE)


def click(dialog, caption):
    dialog.find_element(By.XPATH, f'.//button[normalize-space()="{caption}"]').click()


def press_escape(driver):
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()


def used(driver):
    return driver.execute_script("return window.editorTest.used")


def wait(driver, condition):
    return WebDriverWait(driver, 30, poll_frequency=0.05).until(condition)


@pytest.mark.parametrize("mark", [".", ","])
def test_the_table_is_the_variants_profile_file(site, mark):
    driver, address = site
    dialog = open_editor(site, 3, mark)
    assert dialog.accessible_name == "Modifier le profil — variante 3"
    assert driver.execute_script("return document.activeElement.closest('dialog') !== null")
    header, rows = rows_of(variant_csv(3, mark), mark)
    fields = [field for field in header if field not in ("couche", "variante", "profil")]
    headers = dialog.find_elements(By.CSS_SELECTOR, "thead th")
    assert headers[0].text == "Couche"
    assert [th.find_element(By.CLASS_NAME, "champ").text for th in headers[1:]] == fields
    # Each field's header says what it holds, with its unit.
    said = {th.find_element(By.CLASS_NAME, "champ").text: th.text.split("\n")[1:] for th in headers[1:]}
    assert said["tempi"] == ["température", "(K)"]
    assert said["li"] == ["épaisseur", "(m)"]
    assert said["zetanox"][-1] == "(kg/kg)" and "azote" in said["zetanox"][0]
    assert len(dialog.find_elements(By.CSS_SELECTOR, "tbody tr")) == 20
    for row in rows:
        layer = row[header.index("couche")]
        for field in fields:
            assert cell(dialog, layer, field).get_attribute("value") == row[header.index(field)], (layer, field)
    assert cell(dialog, 7, "tempi").accessible_name == "Couche 7, champ « tempi »"
    # Nothing the dialog needs comes from elsewhere.
    requested = web.requested(driver)
    assert any(url.endswith("page/editor.mjs") for url in requested), requested
    assert web.elsewhere(requested, address) == []
    press_escape(driver)
    wait(driver, lambda d: not d.find_elements(By.CSS_SELECTOR, "dialog[open]"))
    assert used(driver) == []


# A cell typed that the profile reader refuses: not a number, out of range,
# empty, and implausible with the column it gives refused.
FAULTS = [
    (".", 3, "tempi", "abc"),
    (",", 5, "li", "0"),
    (".", 9, "saturation", ""),
    (",", 2, "saturation", "105,2"),
]


@pytest.mark.parametrize("mark, layer, field, text", FAULTS)
def test_a_bad_cell_is_refused_in_the_command_lines_words(site, tmp_path, mark, layer, field, text):
    driver, _ = site
    dialog = open_editor(site, 3, mark)
    type_into(dialog, layer, field, text)
    click(dialog, "Appliquer")
    alert = dialog.find_element(By.CSS_SELECTOR, '[role="alert"]')
    wait(driver, lambda d: alert.text)
    expected = cli_told_by_layer(tmp_path, edited(variant_csv(3, mark), mark, layer, field, text), mark, layer)
    assert [alert.text] == expected
    assert expected[0].startswith(f"Couche {layer}, champ « {field} » : ")
    focused = driver.switch_to.active_element
    assert focused.get_attribute("aria-label") == f"Couche {layer}, champ « {field} »"
    assert focused.get_attribute("aria-invalid") == "true"
    # Saving is refused alike; nothing is used, nothing offered.
    click(dialog, "Enregistrer le profil…")
    wait(driver, lambda d: alert.text == expected[0])
    assert used(driver) == []
    assert driver.execute_script("return window.editorTest.downloads.length") == 0
    press_escape(driver)
    wait(driver, lambda d: not d.find_elements(By.CSS_SELECTOR, "dialog[open]"))
    assert used(driver) == []


# A good edit, and one whose value is accepted with the warning a file gets.
EDITS = [
    (",", 5, "tempi", "250,5"),
    (".", 6, "zetao2", "0.99"),
]


@pytest.mark.parametrize("mark, layer, field, text", EDITS)
def test_a_good_edit_is_used_and_changes_the_figures(site, tmp_path, mark, layer, field, text):
    driver, _ = site
    dialog = open_editor(site, 3, mark)
    type_into(dialog, layer, field, text)
    click(dialog, "Appliquer")
    wait(driver, lambda d: used(d))
    [profile] = used(driver)
    assert profile["name"] == "profil-variante-3.csv"
    # The text used is the variant's profile with that one value changed.
    path = tmp_path / "utilise.csv"
    path.write_text(profile["text"], encoding="utf-8")
    status, out, err = run_cli("--profile", str(path), "profile", "--format", "csv")
    assert status == 0, err
    expected = edited(variant_csv(3, "."), ".", layer, field, text.replace(",", "."))
    drop = lambda text: [row[:-2] for row in csv.reader(io.StringIO(text, newline=""))]  # noqa: E731 (variante, profil)
    assert drop(out) == drop(expected)
    # The column's figures of that layer change.
    changed = driver.execute_script("""
        const { sc, used } = window.editorTest;
        const [before, after] = [sc.column({ variant: 3 }), sc.column({ profile: used[0] })];
        return Object.keys(before).filter((key) => before[key][arguments[0] - 1] !== after[key][arguments[0] - 1]);
    """, layer)
    assert field in changed
    warnings = cli_told_by_layer(tmp_path, edited(variant_csv(3, mark), mark, layer, field, text), mark, layer,
                                 warnings=True) if field == "zetao2" else []
    if warnings:
        assert warnings[0].startswith(f"Couche {layer}, champ « {field} » : ")
        items = dialog.find_elements(By.CSS_SELECTOR, '[role="status"] li')
        assert [item.text for item in items] == [w for w in warnings if w]
        press_escape(driver)
    wait(driver, lambda d: not d.find_elements(By.CSS_SELECTOR, "dialog[open]"))
    assert len(used(driver)) == 1


BROUILLARD = (PROFILES / "brouillard.csv").read_text(encoding="utf-8")


@pytest.mark.parametrize("opened, name", [
    (None, "profil-variante-2.csv"),
    ({"name": "brouillard.csv", "text": BROUILLARD}, "brouillard.csv"),
])
def test_the_file_saved_is_the_text_used(site, opened, name):
    driver, _ = site
    dialog = open_editor(site, 2, ".", opened)
    if opened:
        # The cells as the file writes them.
        assert cell(dialog, 1, "zetaco").get_attribute("value") == "1.2e-7"
    type_into(dialog, 4, "saturation", "0.4")
    click(dialog, "Enregistrer le profil…")
    download = wait(driver, lambda d: d.execute_async_script("""
        const done = arguments[0];
        const [download] = window.editorTest.downloads;
        if (download === undefined) done(null);
        else download.blob.text().then((text) => done({ name: download.name, text }));
    """))
    assert download["name"] == name
    assert driver.execute_script("return document.querySelector('dialog[open]') !== null")
    click(dialog, "Appliquer")
    wait(driver, lambda d: used(d))
    assert used(driver) == [{"name": name, "text": download["text"]}]
    assert ",0.4," in download["text"]
