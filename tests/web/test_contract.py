"""One request, one answer: the same requests sent through the command line,
the Python module and the browser's module (in Chromium) are refused with
the same French text (each front end's own prefix aside: its options' names,
its language's names of kinds), with the same status where it has one, and
answered with the same figures, bit for bit."""

import os
import struct
import sys
from pathlib import Path

import pytest

SOURCE = Path(os.environ["SKYCALC_SOURCE"])
SITE = Path(os.environ["SKYCALC_WEB_SITE"])
sys.path.insert(0, str(SOURCE / "tests" / "python"))
sys.path.insert(0, os.environ["SKYCALC_PYTHON_PACKAGE"])
from conftest import run_cli, sweep_csv  # noqa: E402

import served_site as web  # noqa: E402
import skycalc  # noqa: E402

NOT_A_NUMBER = "n'est pas une valeur en virgule flottante correcte"
CLI_OPTIONS = ("--variant, --profile, --atmosphere, --sounding, --top, --droplet, --format, --decimal-separator, "
               "--jobs, -h, --help, -v ou --version")
MODULE_OPTIONS = "droplet, variant, profile, atmosphere, sounding, top, exact ou jobs"
# Python's own beside them: an ensemble on a Dask cluster.
PYTHON_OPTIONS = "droplet, variant, profile, atmosphere, sounding, top, exact, jobs, client, errors ou chunk"


@pytest.fixture(scope="module")
def page():
    with web.served(SITE) as address, web.browser() as driver:
        web.open_page(driver, address)
        yield driver


def cli_refusal(*args):
    """skycalc's status and message (its first line, without its prefix)."""
    status, out, err = run_cli(*args)
    assert out == "" and err.startswith("skycalc : "), err
    return status, err.removeprefix("skycalc : ").splitlines()[0]


def python_refusal(**arguments):
    """The Python module's exception's kind and message."""
    droplet = arguments.pop("droplet")
    with pytest.raises(Exception) as error:
        skycalc.sound(droplet, **arguments)
    return type(error.value).__name__, str(error.value)


def module_refusal(driver, options):
    result = web.call(driver, "sound", options)
    assert set(result) == {"error", "type"}, result
    return result["type"], result["error"]


# Each refusal: the command line's words, Python's arguments, the module's
# options; the command line's status, Python's and the module's kinds of
# error; the message of each (one text when the three are the same).
REFUSALS = [
    ("a bad size",
     ["--droplet", "abc", "sound"], {"droplet": "abc"}, {"droplet": "abc"},
     1, "ValueError", "Error", f"'abc' {NOT_A_NUMBER}"),
    ("a bad variant",
     ["--variant", "4", "--droplet", "0.5", "sound"], {"droplet": 0.5, "variant": 4}, {"droplet": 0.5, "variant": 4},
     2, "ValueError", "Error", "variante incorrecte « 4 » : 1, 2 ou 3 attendu"),
    ("a bad number of threads",
     ["--jobs", "0", "--droplet", "0.5", "sound"], {"droplet": 0.5, "jobs": 0}, {"droplet": 0.5, "jobs": 0},
     2, "ValueError", "Error", "nombre de tâches incorrect « 0 » : un entier de 1 à 1024 attendu"),
    ("too many threads",
     ["--jobs", "1025", "--droplet", "0.5", "sound"], {"droplet": 0.5, "jobs": 1025}, {"droplet": 0.5, "jobs": 1025},
     2, "ValueError", "Error", "nombre de tâches incorrect « 1025 » : un entier de 1 à 1024 attendu"),
    ("too many sizes",
     ["--droplet", "0.001:1000:0.001", "sound"], {"droplet": "0.001:1000:0.001"}, {"droplet": "0.001:1000:0.001"},
     2, "ValueError", "Error", "trop de tailles de goutte : 100000 au plus"),
    ("a malformed sweep",
     ["--droplet", "0.1::0.1", "sound"], {"droplet": "0.1::0.1"}, {"droplet": "0.1::0.1"},
     2, "ValueError", "Error", "balayage incorrect « 0.1::0.1 » : DE:A:PAS attendu, un nombre manque"),
    ("a misspelt option",
     ["--varaint", "3", "--droplet", "0.5", "sound"], {"droplet": 0.5, "varaint": 3},
     {"droplet": 0.5, "varaint": 3}, 2, "TypeError", "Error",
     (f"option inconnue « --varaint » : {CLI_OPTIONS} attendue",
      f"option inconnue « varaint » : {PYTHON_OPTIONS} attendue",
      f"option inconnue « varaint » : {MODULE_OPTIONS} attendue")),
    ("a wrong kind",
     None, {"droplet": 0.5, "exact": "oui"}, {"droplet": 0.5, "exact": "oui"},
     None, "TypeError", "TypeError",
     (None, "exact incorrect : True ou False attendu, pas « str »",
      "exact incorrect : true ou false attendu, pas « string »")),
    ("a size of a wrong kind",
     None, {"droplet": [0.5, None]}, {"droplet": [0.5, None]},
     None, "TypeError", "TypeError",
     (None, "taille de goutte incorrecte : un nombre ou un texte attendu, pas « NoneType »",
      "taille de goutte incorrecte : un nombre ou un texte attendu, pas « null »")),
]


@pytest.mark.parametrize("what, words, arguments, options, status, python_kind, module_kind, messages",
                         REFUSALS, ids=[case[0] for case in REFUSALS])
def test_the_same_refusal_everywhere(page, what, words, arguments, options, status, python_kind, module_kind,
                                     messages):
    cli_message, python_message, module_message = messages if isinstance(messages, tuple) else (messages,) * 3
    if words is not None:
        assert cli_refusal(*words) == (status, cli_message)
    assert python_refusal(**arguments) == (python_kind, python_message)
    assert module_refusal(page, options) == (module_kind, module_message)


def bits(values):
    return [struct.unpack("<Q", struct.pack("<d", float(value)))[0] for value in values]


SOUNDING = SOURCE / "profiles" / "sondages" / "inversion-hiver.txt"
# Each source as the command line, Python and the browser's module name it.
SOURCES = [
    (["--variant", "1"], {"variant": 1}, {"variant": 1}),
    (["--variant", "3"], {"variant": 3}, {"variant": 3}),
    (["--atmosphere", "p835-mid-summer"], {"atmosphere": "p835-mid-summer"}, {"atmosphere": "p835-mid-summer"}),
    (["--sounding", str(SOUNDING), "--top", "9000"], {"sounding": SOUNDING, "top": 9000},
     {"sounding": {"name": SOUNDING.name, "text": SOUNDING.read_text(encoding="utf-8")}, "top": 9000}),
]


@pytest.mark.parametrize("words, arguments, options", SOURCES, ids=["variant 1", "variant 3", "atmosphere", "sounding"])
def test_the_same_figures_everywhere(page, words, arguments, options):
    sizes = ["0.05", "0.5", "1,25", "0.1:0.3:0.1"]
    rows = sweep_csv(*words, *[w for s in ["0.05", "0.5", "1.25", "0.1:0.3:0.1"] for w in ("--droplet", s)], "sound")
    python = skycalc.sound(sizes, jobs=2, **arguments)
    module = web.call(page, "sound", {"droplet": sizes, **options})
    assert "error" not in module, module
    assert len(python.tgoutte) == len(rows.blocks) == 6
    assert python.source == module["source"]
    for key in rows.keys:
        expected = [bits(float(text) for text in size) for size in rows.texts(key)]
        assert [bits(size) for size in python[key]] == expected, key
        assert [list(size) for size in module["layers"][key]] == expected, key
        if key in python.total:
            totals = bits(float(text) for text in rows.texts(key, total=True))
            assert bits(python.total[key]) == totals and list(module["total"][key]) == totals, key
        else:
            assert key not in module["total"] and set(rows.texts(key, total=True)) == {""}, key
