"""skycalc in the browser: the module skycalc.mjs of the site scripts/build-web
makes, in headless Chromium, against the command line's CSV of the native
build: every key, per layer and total, bit for bit (and the exact texts
character for character), for the three variants, an example profile given
as text and a sweep, on the page's thread and in the module's worker; the
errors' French messages; the captions and units of a profile table's
headers; and not one request to another origin."""

import os
import sys
from pathlib import Path

import pytest

SOURCE = Path(os.environ["SKYCALC_SOURCE"])
SITE = Path(os.environ["SKYCALC_WEB_SITE"])
sys.path.insert(0, str(SOURCE / "tests" / "python"))
from conftest import PROFILES, cli_csv, model_double, run_cli, sweep_csv  # noqa: E402

import served_site as web  # noqa: E402

ESTIMATES = ["light", "radio", "sound"]
# A size clamped below, the smallest, one inside (with a comma), the largest,
# one clamped above; numbers and texts.
SIZES = [0.05, "0.1", "0,5", 1.3, "2", 2.5]
SIZE_ARGUMENTS = ["0.05", "0.1", "0.5", "1.3", "2", "2.5"]
UNSTORED = {"pression", "temperature"}  # the view's extended values the model never stores


@pytest.fixture(scope="module")
def page():
    with web.served(SITE) as address, web.browser() as driver:
        web.open_page(driver, address)
        yield driver, address


def same_bits(actual, texts, read=float):
    """The doubles' bits equal those of the CSV's texts read by `read`."""
    assert list(actual) == [web.bits(read(text)) for text in texts]


def check_estimates(result, rows, exact=False):
    assert "error" not in result, result
    assert set(result["layers"]) | set(result["total"]) == set(rows.keys)
    for key in rows.keys:
        layers, totals = rows.texts(key), rows.texts(key, total=True)
        if key in result["layers"]:
            assert len(result["layers"][key]) == len(layers)
            for size, texts in zip(result["layers"][key], layers):
                if exact:
                    assert size == texts, key
                else:
                    same_bits(size, texts)
        else:
            assert all(text == "" for size in layers for text in size), key
        if key in result["total"]:
            if exact:
                assert result["total"][key] == totals, key
            else:
                same_bits(result["total"][key], totals)
        else:
            assert set(totals) == {""}, key
    if exact:
        assert result["tgoutte"] == rows.size_texts("tgoutte")
        assert result["taille"] == rows.size_texts("taille")
    else:
        same_bits(result["tgoutte"], rows.size_texts("tgoutte"))
        same_bits(result["taille"], rows.size_texts("taille"), model_double)


@pytest.mark.parametrize("name", ESTIMATES)
@pytest.mark.parametrize("variant", [1, 2, 3])
def test_estimates_equal_the_command_line(page, variant, name):
    driver, _ = page
    droplets = [arg for size in SIZE_ARGUMENTS for arg in ("--droplet", size)]
    rows = sweep_csv("--variant", str(variant), *droplets, name)
    check_estimates(web.call(driver, name, {"variant": variant, "droplet": SIZES}), rows)
    check_estimates(web.call(driver, name, {"variant": variant, "droplet": SIZES, "exact": True}), rows, exact=True)


@pytest.mark.parametrize("variant", [1, 2, 3])
def test_column_and_view_equal_the_command_line(page, variant):
    driver, _ = page
    header, records = cli_csv("--variant", str(variant), "column", "view")
    texts = {key: [row[at] for row in records] for at, key in enumerate(header)
             if key not in {"couche", "variante", "profil"}}
    arrays = {}
    for name in ("column", "view"):
        result = web.call(driver, name, {"variant": variant})
        assert "error" not in result, result
        arrays.update(result["layers"])
    assert set(arrays) == set(texts)
    for key, values in arrays.items():
        if key.startswith("couleur_"):
            assert values == texts[key], key
        else:
            same_bits(values, texts[key], model_double if key in UNSTORED else float)
    # The exact texts, each layer's, as the command line writes them;
    # integers stay numbers.
    exact = {}
    for name in ("column", "view"):
        exact.update(web.call(driver, name, {"variant": variant, "exact": True})["layers"])
    assert set(exact) == set(texts)
    for key, values in exact.items():
        if isinstance(values, list):
            assert values == texts[key], key
        else:
            same_bits(values, texts[key], int)


def test_a_profile_given_as_text_equals_skycalc_profile(page):
    driver, _ = page
    path = PROFILES / "nuage-chaud.csv"
    profile = {"name": path.name, "text": path.read_text(encoding="utf-8")}
    for name in ESTIMATES:
        rows = sweep_csv("--profile", str(path), "--droplet", "0.5", "--droplet", "1.2", name)
        result = web.call(driver, name, {"profile": profile, "droplet": [0.5, "1.2"]})
        check_estimates(result, rows)
        assert result["source"] == f"profil {path.name}"


@pytest.mark.parametrize("worker", [False, True], ids=["page", "worker"])
def test_a_sweep_equals_the_command_line(page, worker):
    driver, _ = page
    rows = sweep_csv("--variant", "3", "--droplet", "0.1:2:0.01", "light", "radio", "sound")
    assert len(rows.blocks) == 191
    sizes = rows.size_texts("taille")
    results = [web.call(driver, name, {"variant": 3, "droplet": sizes}, worker=worker) for name in ESTIMATES]
    for result in results:
        assert "error" not in result, result
        same_bits(result["tgoutte"], rows.size_texts("tgoutte"))
    for key in rows.keys:
        result = next(r for r in results if key in r["layers"] or key in r["total"])
        if key in result["layers"]:
            for size, texts in zip(result["layers"][key], rows.texts(key)):
                same_bits(size, texts)
        if key in result["total"]:
            same_bits(result["total"][key], rows.texts(key, total=True))


def cli_message(*args):
    status, out, err = run_cli(*args)
    assert status != 0 and out == ""
    assert err.startswith("skycalc : ")
    return err.removeprefix("skycalc : ").splitlines()[0]


@pytest.mark.parametrize("worker", [False, True], ids=["page", "worker"])
def test_errors_are_the_command_lines_french_messages(page, tmp_path, worker):
    driver, _ = page
    broken = (PROFILES / "brouillard.csv").read_text(encoding="utf-8").replace("\n", "\nx;y;z\n", 2)
    (tmp_path / "casse.csv").write_text(broken, encoding="utf-8")
    cases = [
        ({"variant": 3, "droplet": "abc"}, ("--variant", "3", "--droplet", "abc", "sound")),
        ({"variant": 3, "droplet": "1e400"}, ("--variant", "3", "--droplet", "1e400", "sound")),
        ({"variant": 4, "droplet": 0.5}, ("--variant", "4", "--droplet", "0.5", "sound")),
        ({"profile": {"name": "casse.csv", "text": broken}, "droplet": 0.5},
         ("--profile", str(tmp_path / "casse.csv"), "--droplet", "0.5", "sound")),
    ]
    for options, arguments in cases:
        result = web.call(driver, "sound", options, worker=worker)
        assert result == {"error": cli_message(*arguments), "type": "Error"}, options
    # What has no command line: the module's own French messages.
    both = web.call(driver, "light", {"variant": 1, "profile": {"name": "p", "text": ""}, "droplet": 1})
    assert both == {"error": "variant et profile s'excluent : la colonne vient d'une variante, d'un profil, d'une atmosphère type "
     "ou d'un radiosondage",
                    "type": "Error"}
    not_a_size = web.call(driver, "radio", {"droplet": [0.5, True]})
    assert not_a_size == {"error": "taille de goutte incorrecte : un nombre ou un texte attendu, pas « boolean »",
                          "type": "TypeError"}


def test_the_profile_table_names_each_fields_caption_and_unit(page):
    """profileFields() gives, beside each field of the table, the caption and
    the unit of its header."""
    driver, _ = page
    status, text, err = run_cli("--variant", "2", "profile", "--format", "csv")
    assert status == 0, err
    table = web.call(driver, "profileFields", text)["layers"]
    headers = dict(zip(table["fields"], zip(table["captions"], table["units"])))
    assert list(headers) == ["li", "tempi", "zetao2", "zetaco", "zetaco2", "zetanox", "saturation", "pression"]
    assert headers["li"] == ("épaisseur", "m")
    assert headers["tempi"] == ("température", "K")
    assert headers["zetaco2"] == ("fraction massique de CO2", "kg/kg")
    assert headers["saturation"] == ("vapeur d'eau au départ / limite de condensation", "")
    assert headers["pression"] == ("pression de la couche de référence", "Pa")


def test_no_request_leaves_the_site(page):
    driver, address = page
    web.open_page(driver, address, "index.html?variante=2")
    web.call(driver, "sound", {"variant": 2, "droplet": [0.5, 1]}, worker=True)
    requested = web.requested(driver)
    assert any(url.endswith("skycalc_core.wasm") for url in requested), requested
    assert web.elsewhere(requested, address) == []


PLOT_TEXTS = """
const done = arguments[arguments.length - 1];
(async () => {
  const { load } = await import('./skycalc.mjs');
  const sc = await load();
  const captions = { light: 'tr. ondes lumineuses', radio: 'tr. ondes élec.-méc.', sound: 'tr. ondes sonores' };
  const first = sc.plotFirstChoice('sound');
  const refusal = (call) => {
    try {
      call();
    } catch (error) {
      return error.message;
    }
    return null;
  };
  done({
    sources: sc.plotSources({ variant: 3 }, 'brouillard.csv'),
    opened: sc.plotSources({ profile: { name: 'brume.csv', text: '' } }).map((s) => s.name),
    sounding: sc.plotSources({ atmosphere: 'us1976' }, { sounding: { name: 'sonde.txt', text: '' } })
      .slice(0, 5).map((s) => [s.name, s.kind]),
    atmosphereInUse: sc.plotSources({ atmosphere: 'p835-low' }, { atmosphere: 'p835-low' }).map((s) => s.kind),
    figures: sc.plotFigures(captions).figures.length,
    keys: sc.plotFigures(captions).figures.filter((f) => f.estimate === 'sound').map((f) => f.key),
    first,
    texts: sc.plotChoiceTexts(captions, { ...first, layer: 7 }),
    name: sc.sourceName({ variant: 2 }),
    names: [sc.sourceName({ atmosphere: 'p835-mid-winter' }), sc.sourceName({ sounding: { name: 'a.csv' } })],
    unknown: refusal(() => sc.sourceName({ atmosphere: 'us1967' })),
    atmospheres: sc.atmospheres(),
  });
})();
"""


def test_the_plot_takes_its_names_and_colours_from_the_module(page):
    """What the window's plot decides (atmosphere/painting/plot_figures), the
    page's takes from the module: the sources' names and colours, the figures
    offered, a choice's title and axes."""
    driver, _ = page
    got = driver.execute_async_script(PLOT_TEXTS)
    atmospheres = [(item["key"], item["name"]) for item in got["atmospheres"]]
    assert atmospheres == [
        ("us1976", "atmosphère type US 1976"),
        ("p835-annual", "atmosphère de référence annuelle (UIT-R P.835)"),
        ("p835-low", "atmosphère de référence des basses latitudes (UIT-R P.835)"),
        ("p835-mid-summer", "atmosphère de référence des latitudes moyennes, été (UIT-R P.835)"),
        ("p835-mid-winter", "atmosphère de référence des latitudes moyennes, hiver (UIT-R P.835)"),
        ("p835-high-summer", "atmosphère de référence des hautes latitudes, été (UIT-R P.835)"),
        ("p835-high-winter", "atmosphère de référence des hautes latitudes, hiver (UIT-R P.835)"),
    ]
    colours = ["#b45a00", "#007d7d", "#be0078", "#737300", "#0073b9", "#6e3c1e", "#6e6478"]
    assert got["sources"] == [
        {"name": "colonne en usage (variante 3)", "colour": "#000000", "kind": "column", "options": {}},
        {"name": "variante 1", "colour": "#c81e1e", "kind": "variant", "options": {"variant": 1}},
        {"name": "variante 2", "colour": "#148228", "kind": "variant", "options": {"variant": 2}},
        {"name": "variante 3", "colour": "#1e46d2", "kind": "variant", "options": {"variant": 3}},
        {"name": "profil brouillard.csv", "colour": "#963caa", "kind": "opened", "options": {}},
    ] + [{"name": name, "colour": colour, "kind": "atmosphere", "options": {"atmosphere": key}}
         for (key, name), colour in zip(atmospheres, colours)]
    assert got["opened"] == ["colonne en usage (profil brume.csv)", "variante 1", "variante 2", "variante 3"] + \
        [name for _, name in atmospheres]
    # A sounding opened is a source of its own; an atmosphere in use is among
    # the atmospheres, not again as the profile opened.
    assert got["sounding"] == [["colonne en usage (atmosphère type US 1976)", "column"], ["variante 1", "variant"],
                               ["variante 2", "variant"], ["variante 3", "variant"],
                               ["radiosondage sonde.txt", "opened"]]
    assert got["atmosphereInUse"] == ["column"] + ["variant"] * 3 + ["atmosphere"] * 7
    assert got["names"] == ["atmosphère de référence des latitudes moyennes, hiver (UIT-R P.835)",
                            "radiosondage a.csv"]
    assert got["unknown"].startswith("atmosphère type inconnue « us1967 » : us1976, p835-annual, ")
    assert got["figures"] == 6 + 6 + 3
    assert got["keys"] == ["son100hz", "son10000hz", "vitesseson"]
    assert got["first"] == {"estimate": "sound", "panel": 1, "layer": 0}
    texts = got["texts"]
    assert texts["choice"] == {"estimate": "sound", "panel": 1, "layer": 7}
    assert texts["title"].startswith("tr. ondes sonores — couche 7 — ")
    assert texts["xLabel"] == "taille goutte (mm)" and texts["yLabel"].startswith("couche 7")
    assert [layer["name"] for layer in texts["layers"]][:2] == ["total", "couche 20"]
    assert got["name"] == "variante 2"
