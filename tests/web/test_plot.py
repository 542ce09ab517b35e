"""The page's plot dialog ("Tracer la courbe…", web/page/plot.mjs) in headless
Chromium, driven through its own controls, against the command line of the
native build: the curves drawn equal `skycalc --droplet 0.1:2:0.01` bit for
bit (a total, one layer's figure, an overlaid variant), the values saved are
the command line's CSV byte for byte, the picture saved is a PNG, hovering
reads a point as the window writes it, the edit box's size is marked when it
reads, Escape closes, and uPlot comes from the site."""

import os
import subprocess
import sys
from decimal import ROUND_HALF_EVEN, Decimal
from pathlib import Path

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

SOURCE = Path(os.environ["SKYCALC_SOURCE"])
SITE = Path(os.environ["SKYCALC_WEB_SITE"])
sys.path.insert(0, str(SOURCE / "tests" / "python"))
from conftest import PROFILES, SKYCALC, model_double, sweep_csv  # noqa: E402

import served_site as web  # noqa: E402

SWEEP = ("--droplet", "0.1:2:0.01")
CAPTIONS = {"light": "tr. ondes lumineuses", "radio": "tr. ondes élec.-méc.", "sound": "tr. ondes sonores"}
DIALOG = "dialog.courbe"


@pytest.fixture(scope="module")
def page():
    with web.served(SITE) as address, web.browser() as driver:
        web.open_page(driver, address)
        yield driver, address


# The page's context as the page hands it to its dialogs, built here from
# the module loaded in the page, and the dialog opened on it.
OPEN = """
const [column, opened, last, dropletText, done] = arguments;
(async () => {
  document.querySelectorAll('dialog.courbe').forEach((dialog) => dialog.close());
  const { load } = await import('./skycalc.mjs');
  window.plotTestModule ??= await load();
  const ctx = {
    sc: window.plotTestModule,
    decimalMark: ',',
    variant: column.variant ?? 1,
    columnInUse: () => ({ name: column.profile ? column.profile.name : `variante ${column.variant}`,
                          options: column }),
    openedSource: () => opened,
    lastEstimate: () => last,
    dropletText: () => dropletText,
    profileInUse: () => null,
    useProfile: () => null,
    estimateCaptions: { light: 'tr. ondes lumineuses', radio: 'tr. ondes élec.-méc.',
                        sound: 'tr. ondes sonores' },
  };
  const plot = await import('./page/plot.mjs');
  plot.openPlot(ctx);
  done(null);
})().catch((error) => done(String(error)));
"""


def open_plot(driver, column, last="sound", opened=None, droplet="0,5"):
    """Opens the dialog after an estimate `last` on `column` (the module's
    options of a source) with `opened` ({profile} or {sounding}, or None),
    and waits until its curves are drawn."""
    assert driver.execute_async_script(OPEN, column, opened, last, droplet) is None
    wait_ready(driver)
    return driver.find_element(By.CSS_SELECTOR, DIALOG)


def wait_ready(driver, figure=None):
    def ready(d):
        state = d.execute_script(
            "const dialog = document.querySelector(arguments[0]);"
            "return dialog && [dialog.dataset.pret, dialog.dataset.figure];", DIALOG)
        return state and state[0] == "oui" and (figure is None or state[1] == figure)
    WebDriverWait(driver, 120, poll_frequency=0.05).until(ready)


# The chart's data: the sizes, then each curve shown with its legend, as the
# doubles' hex (null where a value is missing).
CHART = """
const chart = document.querySelector(arguments[0]).chart;
const hex = (values) => values.some((value) => value === null) ? null
    : Array.from(new Uint8Array(Float64Array.from(values).buffer),
                 (byte) => byte.toString(16).padStart(2, '0')).join('');
return chart.data.map((values, k) => ({ label: chart.series[k].label, shown: chart.series[k].show, hex: hex(values) }))
    .filter((series, k) => k === 0 || series.shown);
"""


def chart(driver):
    return [(series["label"], web.decoded({"hex": series["hex"]}) if series["hex"] else None)
            for series in driver.execute_script(CHART, DIALOG)]


def same_bits(values, texts, read=float):
    assert values is not None
    assert list(values) == [web.bits(read(text)) for text in texts]


def choose(driver, figure=None, layer=None):
    dialog = driver.find_element(By.CSS_SELECTOR, DIALOG)
    if figure is not None:
        Select(dialog.find_element(By.XPATH, ".//label[.='Figure :']/following-sibling::select[1]")) \
            .select_by_visible_text(figure)
    if layer is not None:
        Select(dialog.find_element(By.CSS_SELECTOR, "select[aria-label='couche']")).select_by_visible_text(layer)


def check_curve(values, rows, key, layer):
    """A curve against the command line's sweep: the total, or layer `layer`."""
    if layer == "total":
        same_bits(values, rows.texts(key, total=True))
    else:
        same_bits(values, [size[layer - 1] for size in rows.texts(key)])


def window_text(value, mark=","):
    """A figure's text as the window writes it: 15 significant digits, halves
    to even, fixed from 0.00001 to below 1E15, else a mantissa and "E"."""
    exact = Decimal(value)
    if exact == 0:
        return "0"
    rounded = exact.quantize(Decimal(1).scaleb(exact.adjusted() - 14), rounding=ROUND_HALF_EVEN)
    if Decimal("0.00001") <= abs(rounded) < Decimal(10) ** 15:
        text = format(rounded, "f")
        if "." in text:
            text = text.rstrip("0").rstrip(".")
    else:
        sign, digits, _ = rounded.normalize().as_tuple()
        figures = "".join(map(str, digits))
        text = ("-" if sign else "") + figures[0] + ("." + figures[1:] if len(figures) > 1 else "") + \
            f"E{rounded.adjusted()}"
    return text.replace(".", mark)


def test_a_total_after_a_sound_estimate_equals_the_command_line(page):
    driver, _ = page
    dialog = open_plot(driver, {"variant": 3})
    assert dialog.find_element(By.TAG_NAME, "h2").text == \
        "Courbe — tr. ondes sonores — total — absorption son (f = 100 hz)"
    rows = sweep_csv("--variant", "3", *SWEEP, "sound")
    (x_label, x), (label, first) = chart(driver)
    assert label == "colonne en usage (variante 3)"
    same_bits(x, rows.size_texts("taille"), model_double)
    assert len(x) == 191
    check_curve(first, rows, "son100hz", "total")

    choose(driver, figure="tr. ondes sonores : absorption son (10000 hz) (dB)")
    wait_ready(driver, "son10000hz/total")
    check_curve(chart(driver)[1][1], rows, "son10000hz", "total")
    assert "tr. ondes sonores — total — absorption son (10000 hz)" in dialog.find_element(By.TAG_NAME, "h2").text


def test_an_overlaid_variant_and_a_layer_equal_their_command_lines(page):
    driver, _ = page
    profile = PROFILES / "nuage-chaud.csv"
    opened = {"profile": {"name": profile.name, "text": profile.read_text(encoding="utf-8")}}
    dialog = open_plot(driver, {"variant": 2}, last="radio", opened=opened)
    driver.execute_script("window.chartAtOpen = document.querySelector(arguments[0]).chart", DIALOG)
    # An overlay: the first variant, then the profile opened.
    for name in ("variante 1", f"profil {profile.name}"):
        dialog.find_element(By.XPATH, f".//fieldset//label[normalize-space(.)='{name}']/input").click()
    wait_ready(driver)
    choose(driver, figure="tr. ondes lumineuses : Infra-rouge atomique basse énergie (W/m2 / radian) "
                          "capteur plan 3.14 radians", layer="couche 7")
    wait_ready(driver, "infrarouge/couche 7")
    drawn = dict(chart(driver)[1:])
    assert list(drawn) == ["colonne en usage (variante 2)", "variante 1", f"profil {profile.name}"]
    legend = dialog.find_element(By.CSS_SELECTOR, ".u-legend").text
    assert all(name in legend for name in drawn)
    for name, source in [("colonne en usage (variante 2)", ("--variant", "2")), ("variante 1", ("--variant", "1")),
                         (f"profil {profile.name}", ("--profile", str(profile)))]:
        check_curve(drawn[name], sweep_csv(*source, *SWEEP, "light"), "infrarouge", 7)
    # A figure without a total takes a layer.
    choose(driver, figure="tr. ondes élec.-méc. : vitesse des ondes électro-magnétiques (m/s)")
    wait_ready(driver, "vitesse/couche 7")
    rows = sweep_csv("--variant", "2", *SWEEP, "radio")
    check_curve(chart(driver)[1][1], rows, "vitesse", 7)
    layers = [option.text for option in
              Select(dialog.find_element(By.CSS_SELECTOR, "select[aria-label='couche']")).options]
    assert layers == [f"couche {layer}" for layer in range(20, 0, -1)]
    # Overlays, figures and layers changed the chart's data, never the chart.
    assert driver.execute_script("return document.querySelector(arguments[0]).chart === window.chartAtOpen", DIALOG)


def overlay(dialog):
    """The overlay's boxes: each label's text and colour ("rgb(r, g, b)"), the
    atmospheres' list apart."""
    return [(label.get_attribute("textContent").strip(), label.value_of_css_property("color"),
             label.find_element(By.XPATH, "..").tag_name == "div")
            for label in dialog.find_elements(By.CSS_SELECTOR, "fieldset label")]


def rgb(hex_colour):
    red, green, blue = (int(hex_colour[k:k + 2], 16) for k in (1, 3, 5))
    return f"rgba({red}, {green}, {blue}, 1)"


# The module's sources for a column in use and a profile opened.
SOURCES = """
const [column, opened, done] = arguments;
import('./skycalc.mjs').then(async ({ load }) => {
  window.plotTestModule ??= await load();
  done(window.plotTestModule.plotSources(column, opened));
});
"""


def test_the_sources_names_and_colours_are_the_modules(page):
    """An atmosphere in use, a sounding opened: every box and every curve
    named and coloured as the module (and so the window) names and colours
    it; the column's curve and the sounding's the command line's."""
    driver, _ = page
    sounding = PROFILES / "sondages" / "inversion-hiver.txt"
    column = {"atmosphere": "p835-low"}
    opened = {"sounding": {"name": sounding.name, "text": sounding.read_text(encoding="utf-8")}}
    dialog = open_plot(driver, column, opened=opened)
    sources = driver.execute_async_script(SOURCES, column, opened)
    assert [source["name"] for source in sources[:5]] == [
        "colonne en usage (atmosphère de référence des basses latitudes (UIT-R P.835))",
        "variante 1", "variante 2", "variante 3", f"radiosondage {sounding.name}"]
    assert len(sources) == 5 + 7
    assert overlay(dialog) == [(source["name"], rgb(source["colour"]), source["kind"] == "atmosphere")
                               for source in sources[1:]]
    dialog.find_element(By.XPATH, f".//fieldset//label[normalize-space(.)='radiosondage {sounding.name}']/input").click()
    wait_ready(driver)
    series = driver.execute_script(
        "return document.querySelector(arguments[0]).chart.series.slice(1)"
        ".map((s) => [s.label, s.stroke()])", DIALOG)
    assert series == [[source["name"], source["colour"]] for source in sources]
    drawn = dict(chart(driver)[1:])
    check_curve(drawn[sources[0]["name"]], sweep_csv("--atmosphere", "p835-low", *SWEEP, "sound"), "son100hz",
                "total")
    check_curve(drawn[f"radiosondage {sounding.name}"], sweep_csv("--sounding", str(sounding), *SWEEP, "sound"),
                "son100hz", "total")


def test_an_overlaid_atmosphere_equals_its_command_line(page):
    driver, _ = page
    dialog = open_plot(driver, {"variant": 1}, last="light")
    summary = dialog.find_element(By.CSS_SELECTOR, "details.atmospheres > summary")
    assert summary.text == "Atmosphères types"
    box = dialog.find_element(By.XPATH, ".//details//label[normalize-space(.)='atmosphère type US 1976']/input")
    shown = "return arguments[0].checkVisibility()"
    assert not driver.execute_script(shown, box), "the list opens on demand"
    summary.click()
    assert driver.execute_script(shown, box)
    box.click()
    wait_ready(driver)
    assert summary.text == "Atmosphères types (1)"
    choose(driver, layer="couche 12")
    wait_ready(driver)
    drawn = dict(chart(driver)[1:])
    assert list(drawn) == ["colonne en usage (variante 1)", "atmosphère type US 1976"]
    key = driver.execute_script("return document.querySelector(arguments[0]).dataset.figure", DIALOG).split("/")[0]
    check_curve(drawn["atmosphère type US 1976"], sweep_csv("--atmosphere", "us1976", *SWEEP, "light"), key, 12)


def cli_bytes(*args):
    done = subprocess.run([SKYCALC, *args], capture_output=True, timeout=600,
                          env={**os.environ, "LC_ALL": "C.UTF-8"})
    assert done.returncode == 0, done.stderr
    return done.stdout


def saved(driver, folder, button, name):
    """Clicks `button` of the dialog and gives the bytes of the file downloaded."""
    target = folder / name
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(folder)})
    driver.find_element(By.CSS_SELECTOR, DIALOG).find_element(By.XPATH, f'.//button[.="{button}"]').click()
    WebDriverWait(driver, 60, poll_frequency=0.05).until(
        lambda d: target.is_file() and not any(folder.glob("*.crdownload")))
    data = target.read_bytes()
    target.unlink()
    return data


@pytest.mark.parametrize("column, arguments, last", [
    ({"variant": 3}, ("--variant", "3"), "sound"),
    ("brouillard.csv", ("--profile", str(PROFILES / "brouillard.csv")), "light"),
], ids=["variant", "profile"])
def test_the_values_saved_are_the_command_lines_csv(page, tmp_path, column, arguments, last):
    driver, _ = page
    if isinstance(column, str):
        column = {"profile": {"name": column, "text": (PROFILES / column).read_text(encoding="utf-8")}}
    open_plot(driver, column, last=last)
    assert saved(driver, tmp_path, "Enregistrer les valeurs…", "courbe.csv") == \
        cli_bytes("--format", "csv", *SWEEP, *arguments, last)
    picture = saved(driver, tmp_path, "Enregistrer l'image…", "courbe.png")
    assert picture.startswith(b"\x89PNG\r\n\x1a\n")
    assert int.from_bytes(picture[16:20], "big") >= 480


def test_hovering_reads_a_point(page):
    driver, _ = page
    dialog = open_plot(driver, {"variant": 1})
    rows = sweep_csv("--variant", "1", *SWEEP, "sound")
    over = dialog.find_element(By.CSS_SELECTOR, ".u-over")
    hover = dialog.find_element(By.TAG_NAME, "output")
    for fraction in (0.25, 0.8):
        ActionChains(driver).move_to_element_with_offset(
            over, int(over.size["width"] * (fraction - 0.5)), 0).perform()
        WebDriverWait(driver, 10, poll_frequency=0.05).until(
            lambda d: hover.get_attribute("data-indice") is not None and hover.text)
        k = int(hover.get_attribute("data-indice"))
        assert abs(k - fraction * 190) <= 3
        size, value = rows.size_texts("taille")[k], rows.texts("son100hz", total=True)[k]
        assert hover.text.split("\n") == ["colonne en usage (variante 1)",
                                          f"taille {window_text(model_double(size))} mm",
                                          f"{window_text(float(value))} dB"]


@pytest.mark.parametrize("droplet, mark", [("0,5", "0,5"), ("1,25", "1,25"), ("0.5", None), ("abc", None)])
def test_the_edit_boxs_size_is_marked_when_it_reads(page, droplet, mark):
    driver, _ = page
    dialog = open_plot(driver, {"variant": 1}, droplet=droplet)
    assert dialog.get_attribute("data-marque") == mark


def test_escape_closes(page):
    driver, _ = page
    dialog = open_plot(driver, {"variant": 2}, last="light")
    assert dialog.find_element(By.TAG_NAME, "h2").text.startswith("Courbe — tr. ondes lumineuses — total — ")
    # The keys go where the focus is: in the dialog, on its first control.
    assert driver.execute_script("return document.querySelector(arguments[0]).contains(document.activeElement)",
                                 DIALOG)
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    WebDriverWait(driver, 10, poll_frequency=0.05).until(
        lambda d: d.execute_script("return document.querySelector(arguments[0]) === null", DIALOG))


def test_uplot_is_served_from_the_site(page):
    driver, address = page
    web.open_page(driver, address)
    driver.get_log("performance")
    open_plot(driver, {"variant": 1})
    requested = web.requested(driver)
    assert {address + "vendor/uplot/uPlot.esm.js", address + "vendor/uplot/uPlot.min.css"} <= set(requested)
    assert web.elsewhere(requested, address) == []
    assert "MIT" in (SITE / "vendor" / "uplot" / "LICENSE").read_text(encoding="utf-8")


@pytest.mark.parametrize("variant, allowed", [(3, True), (1, False)])
def test_a_logarithmic_scale_only_for_values_above_zero(page, variant, allowed):
    # Variant 1's sound totals are all 0; variant 3's above 0 at every size.
    driver, _ = page
    dialog = open_plot(driver, {"variant": variant})
    log = dialog.find_element(By.XPATH, ".//label[normalize-space(.)='échelle logarithmique']/input")
    assert log.is_enabled() == allowed
    if allowed:
        before = chart(driver)
        log.click()
        assert driver.execute_script("return document.querySelector(arguments[0]).chart.scales.y.distr", DIALOG) == 3
        assert chart(driver) == before
