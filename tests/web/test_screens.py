"""The page on three screens in headless Chromium in French: a phone's
360 × 740, a tablet's 768 × 1024 and a desktop's 1280 × 900. The page never
scrolls sideways; the window keeps its geometry in a box that follows the
page (the whole surface in view at 1280, zoomed to fit or scrolling inside
its box on the narrower ones, the pointer's tooltips where the figures
are); every dialog, the menu and the help lie inside the viewport; the
keyboard reaches every control; "Premiers pas" opens once by itself, says
what the program does and leads to the model's document; axe-core finds no
serious or critical fault with each dialog open; the console stays clean."""

import os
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
sys.path.insert(0, str(SOURCE / "tests" / "python"))
from conftest import PROFILES  # noqa: E402

import served_site as web  # noqa: E402

WAIT = 60
# width, height, a phone's or tablet's touch screen (its viewport as the page's meta tag asks)
SCREENS = {"phone": (360, 740, True), "tablet": (768, 1024, True), "desktop": (1280, 900, False)}
AXE = SITE.parent / "npm" / "node_modules" / "axe-core" / "axe.min.js"


@pytest.fixture(scope="module")
def site():
    with web.served(SITE) as address, web.browser(language="fr-FR") as driver:
        yield driver, address


def on_screen(site, screen, page="index.html"):
    driver, address = site
    width, height, mobile = SCREENS[screen]
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
    web.open_page(driver, address, page)
    assert driver.execute_script("return [innerWidth, innerHeight]") == [width, height]
    return driver


def click(driver, element_id):
    driver.find_element(By.ID, element_id).click()


def type_size(driver, text):
    box = driver.find_element(By.ID, "Edit1")
    box.click()
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys(text)


def estimate(driver, size="0,5", button="Button5"):
    click(driver, "Button1")
    click(driver, "Button2")
    type_size(driver, size)
    click(driver, button)
    WebDriverWait(driver, WAIT).until(lambda d: d.find_elements(By.ID, "tableau"))


# Where an element lies against the viewport, and whether its content
# overflows it sideways.
GEOMETRY = """
const element = arguments[0];
const r = element.getBoundingClientRect();
return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: innerWidth, height: innerHeight,
         overflows: element.scrollWidth > element.clientWidth + 1 };
"""


def inside_viewport(driver, element, what):
    g = driver.execute_script(GEOMETRY, element)
    assert g["left"] >= 0 and g["top"] >= 0 and g["right"] <= g["width"] and g["bottom"] <= g["height"], (what, g)
    assert not g["overflows"], (what, g)
    return g


def no_sideways_scroll(driver):
    widths = driver.execute_script(
        "const e = document.documentElement; return [e.scrollWidth, e.clientWidth, document.body.scrollWidth]")
    assert widths[0] <= widths[1] and widths[2] <= widths[1], widths


@pytest.mark.parametrize("screen", SCREENS)
def test_the_page_says_what_it_is_and_never_scrolls_sideways(site, screen):
    driver = on_screen(site, screen)
    assert driver.find_element(By.TAG_NAME, "h1").text == "skycalc"
    assert "atmosphère" in driver.find_element(By.ID, "presentation").text
    assert driver.title == "skycalc · Form1"
    no_sideways_scroll(driver)
    estimate(driver)
    no_sideways_scroll(driver)
    # The form's box: the surface whole where there is room, fitted to the
    # page elsewhere; never wider than the page.
    box = driver.find_element(By.ID, "form1")
    surface = inside_viewport(driver, driver.find_element(By.ID, "toile"), "the surface")
    zoom = float(box.get_attribute("data-zoom"))
    if screen == "desktop":
        assert zoom == 1
        assert surface["right"] - surface["left"] == 1050 and surface["bottom"] - surface["top"] == 470
    else:
        assert zoom < 1
        assert abs((surface["right"] - surface["left"]) - 1050 * zoom) < 1
    assert not driver.execute_script("const b = arguments[0]; return b.scrollWidth > b.clientWidth", box)

    # At its own size on a narrow screen, the surface scrolls in its box, not the page.
    Select(driver.find_element(By.ID, "zoom")).select_by_visible_text("100 %")
    WebDriverWait(driver, WAIT).until(lambda d: box.get_attribute("data-zoom") == "1")
    no_sideways_scroll(driver)
    scrolls = driver.execute_script("const b = arguments[0]; return b.scrollWidth > b.clientWidth", box)
    assert scrolls == (screen != "desktop")
    Select(driver.find_element(By.ID, "zoom")).select_by_visible_text("ajusté à la page")


def test_the_pointer_finds_the_figures_at_any_zoom(site):
    driver = on_screen(site, "phone")
    estimate(driver)
    zoom = float(driver.find_element(By.ID, "form1").get_attribute("data-zoom"))
    assert zoom < 0.5
    # Layer 7's box of the first panel at (200, 285) of the window's pixels.
    left, top = driver.execute_script(
        "const r = document.getElementById('toile').getBoundingClientRect(); return [r.left, r.top]")
    actions = ActionBuilder(driver)
    actions.pointer_action.move_to_location(int(left + 200.5 * zoom), int(top + 285.5 * zoom))
    actions.perform()
    tip = driver.find_element(By.ID, "bulle")
    WebDriverWait(driver, WAIT).until(lambda d: tip.is_displayed() and tip.text != "")
    row = driver.find_element(By.XPATH, '//table[@id="tableau"]//tr[th="couche 7"]/td[1]')
    assert tip.text == row.get_attribute("title")
    inside_viewport(driver, tip, "the tooltip")


def open_dialog(driver, which):
    """Opens one of the page's dialogs as a person does; gives it."""
    if which == "boite":
        type_size(driver, "abc")
        click(driver, "Button5")
        return WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, "dialog#boite[open]"))
    if which == "premiers-pas":
        click(driver, "aide")
        return WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, "dialog#premiers-pas[open]"))
    if which == "menu":
        click(driver, "commandes")
        return WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, "#menu:not([hidden])"))
    command = {"courbe": "Tracer la courbe…", "editeur": "Modifier le profil…"}[which]
    click(driver, "commandes")
    driver.find_element(By.XPATH, f'//ul[@id="menu"]/li[.="{command}"]').click()
    selector = 'dialog.courbe[data-pret="oui"]' if which == "courbe" else "dialog.profil-editeur[open]"
    return WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, selector))


def close_dialog(driver, which, dialog):
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    if which == "menu":
        WebDriverWait(driver, WAIT).until(lambda d: not dialog.is_displayed())
    else:
        WebDriverWait(driver, WAIT).until(
            lambda d: not d.execute_script("return document.querySelector('dialog[open]')"))


DIALOGS = ["boite", "premiers-pas", "menu", "courbe", "editeur"]


@pytest.mark.parametrize("screen", SCREENS)
def test_every_dialog_lies_inside_the_viewport(site, screen):
    driver = on_screen(site, screen)
    estimate(driver)
    for which in DIALOGS:
        dialog = open_dialog(driver, which)
        inside_viewport(driver, dialog, which)
        if which == "menu":
            for item in dialog.find_elements(By.CSS_SELECTOR, "[role=menuitem]"):
                inside_viewport(driver, item, item.text)
        else:
            # Its buttons in sight, not only within reach of a scroll.
            for button in dialog.find_elements(By.TAG_NAME, "button"):
                inside_viewport(driver, button, f"{which}: {button.text}")
        if which == "courbe":
            # The chart within its dialog, its axis to the sweep's end.
            plot = inside_viewport(driver, dialog.find_element(By.CSS_SELECTOR, ".u-wrap"), "the chart")
            frame = driver.execute_script(GEOMETRY, dialog)
            assert plot["right"] <= frame["right"], (plot, frame)
            assert driver.execute_script("const c = arguments[0].chart; return c.scales.x.max >= 2", dialog)
        no_sideways_scroll(driver)
        close_dialog(driver, which, dialog)


def test_the_keyboard_reaches_every_control(site):
    driver = on_screen(site, "phone")
    reached = []
    for _ in range(60):
        ActionChains(driver).send_keys(Keys.TAB).perform()
        reached.append(driver.execute_script("return document.activeElement.id"))
    # Once round the page, from its first control.
    wanted = ["variante", "zoom", "commandes", "aide", "Button1", "Button2", "Button3", "Button4", "Button5", "Edit1"]
    assert "variante" in reached, reached
    once = reached[reached.index("variante"):]
    assert [name for name in once if name in wanted][:len(wanted)] == wanted, reached
    # The menu by the keyboard: down its items, Enter runs one.
    driver.find_element(By.ID, "commandes").send_keys(Keys.ARROW_DOWN)
    focused = WebDriverWait(driver, WAIT).until(
        lambda d: d.execute_script("return document.activeElement.closest('#menu') && document.activeElement.textContent"))
    assert focused == "Copier les valeurs"
    ActionChains(driver).send_keys(Keys.END, Keys.ENTER).perform()
    WebDriverWait(driver, WAIT).until(lambda d: d.find_elements(By.CSS_SELECTOR, "dialog.profil-editeur[open]"))
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()


def test_premiers_pas_opens_once_and_leads_to_the_models_document(site):
    driver, address = site
    on_screen(site, "tablet")
    driver.execute_script("localStorage.clear()")
    driver.get(address + "index.html")
    help_box = WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, "dialog#premiers-pas[open]"))
    text = help_box.text
    # What the program computes, the buttons in their order, every command
    # of the menu, the keyboard.
    assert "20 couches" in text and "lumière" in text and "son" in text
    at = [text.index(caption) for caption in
          ("Entrée données", "vue atmosphere", "taille goutte (mm)", "tr. ondes lumineuses")]
    assert at == sorted(at)
    commands = [item.get_attribute("textContent") for item in driver.find_elements(By.CSS_SELECTOR, "#menu [role=menuitem]")]
    assert all(command in text for command in commands), commands
    assert "Tab" in text and "Échap" in text
    help_box.find_element(By.XPATH, './/button[.="Fermer"]').click()
    # Remembered: not again by itself, but from the bar.
    web.open_page(driver, address)
    driver.get(address + "index.html")
    WebDriverWait(driver, WAIT).until(lambda d: d.execute_script("return document.body.dataset.pret === 'oui'"))
    assert not driver.execute_script("return document.getElementById('premiers-pas').open")
    click(driver, "aide")
    help_box = WebDriverWait(driver, WAIT).until(lambda d: d.find_element(By.CSS_SELECTOR, "dialog#premiers-pas[open]"))
    help_box.find_element(By.LINK_TEXT, "le modèle de l'atmosphère").click()
    WebDriverWait(driver, WAIT).until(lambda d: d.current_url.endswith("docs/model.html"))
    # docs/model.md, rendered: its title, its tables, and every link within
    # it leading to one of its headings.
    assert driver.find_element(By.TAG_NAME, "h1").text == "The atmosphere model of skycalc"
    assert driver.find_elements(By.CSS_SELECTOR, "main table")
    assert "## " not in driver.find_element(By.TAG_NAME, "main").text
    targets = driver.execute_script(
        "return [...document.querySelectorAll('main a[href^=\"#\"]')].map((a) => a.hash.slice(1))")
    assert targets and all(driver.execute_script("return document.getElementById(arguments[0]) !== null", t)
                           for t in targets), targets
    no_sideways_scroll(driver)
    driver.find_element(By.LINK_TEXT, "Retour au calcul").click()
    WebDriverWait(driver, WAIT).until(lambda d: d.execute_script("return document.body.dataset.pret === 'oui'"))


# Runs axe-core in the page; answers the serious and critical violations.
AXE_RUN = """
const [source, done] = arguments;
(async () => {
  if (window.axe === undefined)
    (0, eval)(source);
  const result = await axe.run(document, { resultTypes: ['violations'] });
  done(result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')) })));
})().catch((error) => done([{ id: 'axe', impact: String(error) }]));
"""


@pytest.mark.parametrize("screen", ["phone", "desktop"])
def test_axe_finds_no_serious_fault_with_each_dialog_open(site, screen):
    assert AXE.is_file(), f"{AXE}: scripts/build-web installs axe-core"
    source = AXE.read_text(encoding="utf-8")
    driver = on_screen(site, screen)
    assert driver.execute_async_script(AXE_RUN, source) == []
    estimate(driver)
    assert driver.execute_async_script(AXE_RUN, source) == [], "after a click"
    for which in DIALOGS:
        dialog = open_dialog(driver, which)
        assert driver.execute_async_script(AXE_RUN, source) == [], which
        close_dialog(driver, which, dialog)


def test_no_console_error_through_a_session(site, tmp_path):
    driver = on_screen(site, "desktop")
    driver.get_log("browser")
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(tmp_path)})
    estimate(driver)
    for which in DIALOGS:
        close_dialog(driver, which, open_dialog(driver, which))
    driver.find_element(By.ID, "fichier-profil").send_keys(str(PROFILES / "brouillard.csv"))
    WebDriverWait(driver, WAIT).until(lambda d: "brouillard.csv" in d.find_element(By.ID, "titre").text)
    Select(driver.find_element(By.ID, "variante")).select_by_visible_text("variante 2")
    estimate(driver, "1,2", "Button3")
    web.open_page(driver, site[1], "index.html?variante=3")
    logged = [entry for entry in driver.get_log("browser") if entry["level"] in ("SEVERE", "WARNING")]
    assert logged == []
