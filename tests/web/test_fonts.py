"""The site's font in headless Chromium: fonts/fonts.css declares Liberation
Sans, regular (400) and bold (700), each loading from the site's own WOFF2
file, displayed as 'block'; the canvas then measures text with the metrics
of the right file for each weight, which are those of fonts-liberation2's
TTF file it was made from."""

import base64
import os
from pathlib import Path
from urllib.parse import urlsplit

import pytest

import served_site as web

SITE = Path(os.environ["SKYCALC_WEB_SITE"])
FACES = {"400": "LiberationSans-Regular.woff2", "700": "LiberationSans-Bold.woff2"}
LIBERATION2 = Path("/usr/share/fonts/truetype/liberation2")

# Finds the page's link to fonts/fonts.css, loads both weights of its family, and
# answers its faces as the document sees them, the files the style sheet
# fetched, and text widths on a canvas: in the family at each weight, in a
# face made here from each WOFF2 file's bytes, in one made from the TTF of
# fonts-liberation2 it comes from, and in the browser's serif face.
FONTS = """
const [faces, ttfs, done] = arguments;
(async () => {
  try {
    // The page's own link to the style sheet, loaded.
    const link = document.querySelector('link[rel="stylesheet"][href="fonts/fonts.css"]');
    if (link === null)
      throw new Error('the page does not link fonts/fonts.css');
    if (link.sheet === null)
      await new Promise((resolve, reject) => {
        link.addEventListener('load', resolve);
        link.addEventListener('error', () => reject(new Error('fonts/fonts.css does not load')));
      });
    for (const weight of Object.keys(faces))
      await document.fonts.load(`${weight} 20px "Liberation Sans"`);
    const declared = [...document.fonts]
      .filter((face) => face.family.replace(/["']/g, '') === 'Liberation Sans')
      .map((face) => ({ weight: face.weight, style: face.style, display: face.display, status: face.status }));
    // The files fetched for the style sheet, before any fetched below.
    const fetched = performance.getEntriesByType('resource')
      .filter((entry) => entry.initiatorType === 'css').map((entry) => entry.name);
    const context = document.createElement('canvas').getContext('2d');
    const text = 'Épaisseur couche 12 : 1 234,5 m — WMgji';
    const width = (font) => { context.font = font; return context.measureText(text).width; };
    // Each glyph's advance, for the letters of French and the figures' signs.
    const glyphs = [...'aàâäbcçdeéèêëfghiîïjklmnoôöpqrstuùûüvwxyÿzœæÀÂÇÉÈÊÔÙŒ0123456789,.;:«»°²³µ%+-−×/()[]']
    const advances = (font) => { context.font = font; return glyphs.map((g) => context.measureText(g).width); };
    const widths = {};
    for (const [weight, file] of Object.entries(faces)) {
      const bytes = await (await fetch(`fonts/${file}`)).arrayBuffer();
      const reference = new FontFace(`Reference ${weight}`, bytes);
      document.fonts.add(await reference.load());
      const ttf = new FontFace(`Debian ${weight}`, Uint8Array.from(atob(ttfs[weight]), (c) => c.charCodeAt(0)));
      document.fonts.add(await ttf.load());
      widths[weight] = {
        family: width(`${weight} 40px "Liberation Sans"`),
        file: width(`40px "Reference ${weight}"`),
        serif: width(`${weight} 40px serif`),
        advances: advances(`${weight} 40px "Liberation Sans"`),
        ttfAdvances: advances(`40px "Debian ${weight}"`),
      };
    }
    done({ declared, widths, fetched });
  } catch (error) {
    done({ error: String(error) });
  }
})();
"""


@pytest.fixture(scope="module")
def fonts():
    with web.served(SITE) as address, web.browser() as driver:
        driver.get(address + "index.html")
        ttfs = {weight: base64.b64encode((LIBERATION2 / file.replace(".woff2", ".ttf")).read_bytes()).decode()
                for weight, file in FACES.items()}
        result = driver.execute_async_script(FONTS, FACES, ttfs)
        assert "error" not in result, result["error"]
        yield address, result


def test_style_sheet_declares_both_weights_loaded_and_blocking(fonts):
    _, result = fonts
    assert sorted(result["declared"], key=lambda face: face["weight"]) == [
        {"weight": weight, "style": "normal", "display": "block", "status": "loaded"} for weight in sorted(FACES)]


def test_font_files_come_from_the_site(fonts):
    address, result = fonts
    origin = urlsplit(address).netloc
    assert {urlsplit(name).netloc for name in result["fetched"]} == {origin}
    assert {urlsplit(name).path for name in result["fetched"]} == {f"/fonts/{file}" for file in FACES.values()}


@pytest.mark.parametrize("weight", sorted(FACES))
def test_canvas_measures_each_weight_with_its_file(fonts, weight):
    _, result = fonts
    widths = result["widths"][weight]
    other = result["widths"]["700" if weight == "400" else "400"]
    assert widths["family"] == widths["file"]
    # The two files' widths differ, and differ from the fallback face: equal
    # widths above say which file painted.
    assert widths["file"] != other["file"]
    assert widths["family"] != widths["serif"]


@pytest.mark.parametrize("weight", sorted(FACES))
def test_each_woff2_keeps_the_metrics_of_its_ttf(fonts, weight):
    # WOFF2 is lossless: every glyph advances as in fonts-liberation2's file.
    _, result = fonts
    widths = result["widths"][weight]
    assert widths["advances"] == widths["ttfAdvances"]
    assert len(set(widths["advances"])) > 10
