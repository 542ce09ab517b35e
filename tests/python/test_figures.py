"""The module's figures against the command line's CSV of the same build:
every key of every section, as float64 and as exact texts, for each variant,
a profile and a sweep of 10 000 sizes; the arrays' shapes and dtypes; the
forms a droplet size may take."""

import numpy as np
import pytest

import skycalc
from conftest import PROFILES, assert_same_doubles, cli_csv, model_double, sweep_csv

ESTIMATES = {"light": skycalc.light, "radio": skycalc.radio, "sound": skycalc.sound}
# A size clamped below, the smallest, one inside, the largest, one clamped above.
SIZES = ["0.05", "0.1", "0.5", "1.3", "2", "2.5"]


def check_estimates(result, rows):
    """Every per-layer key and total of `result` equals the CSV's, read by
    float; the sizes too."""
    assert set(result) | set(result.total) == set(rows.keys)
    for key in rows.keys:
        layers = rows.texts(key)
        if key in result:
            assert_same_doubles(result[key], [[float(text) for text in size] for size in layers])
        else:
            assert all(text == "" for size in layers for text in size), key
        totals = rows.texts(key, total=True)
        if key in result.total:
            assert_same_doubles(result.total[key], [float(text) for text in totals])
        else:
            assert set(totals) == {""}, key
    assert_same_doubles(result.tgoutte, [float(text) for text in rows.size_texts("tgoutte")])
    # The size read is an extended value: its double is that value rounded.
    assert_same_doubles(result.taille, [model_double(text) for text in rows.size_texts("taille")])


def check_exact(result, rows):
    for key in result:
        assert result[key].tolist() == rows.texts(key), key
    for key in result.total:
        assert result.total[key].tolist() == rows.texts(key, total=True), key
    assert result.tgoutte.tolist() == rows.size_texts("tgoutte")
    assert result.taille.tolist() == rows.size_texts("taille")


@pytest.mark.parametrize("variant", [1, 2, 3])
@pytest.mark.parametrize("name", ESTIMATES)
def test_estimates_equal_the_command_line(variant, name):
    droplets = [arg for size in SIZES for arg in ("--droplet", size)]
    rows = sweep_csv("--variant", str(variant), *droplets, name)
    sizes = [float(size) for size in SIZES]
    with pytest.warns(UserWarning):
        check_estimates(ESTIMATES[name](sizes, variant=variant), rows)
    with pytest.warns(UserWarning):
        check_exact(ESTIMATES[name](sizes, variant=variant, exact=True), rows)


def layer_rows(*args):
    header, rows = cli_csv(*args)
    assert [row[header.index("couche")] for row in rows] == [str(i) for i in range(1, 21)]
    return {key: [row[at] for row in rows] for at, key in enumerate(header) if key not in {"couche", "variante", "profil"}}


# The view's pressure and temperature are extended values the model never
# stores; the float64 is that value rounded to double.
UNSTORED = {"pression", "temperature"}


def check_layers(arrays, texts, exact=False):
    """The arrays equal the CSV's texts: colours and exact figures as texts,
    integers as integers, other figures read by float."""
    assert set(arrays) == set(texts)
    for key, array in arrays.items():
        if array.dtype == np.int64:
            assert array.tolist() == [int(text) for text in texts[key]], key
        elif array.dtype.kind == "U":
            assert exact or key.startswith("couleur_"), key
            assert array.tolist() == texts[key], key
        else:
            assert not exact, key
            read = model_double if key in UNSTORED else float
            assert_same_doubles(array, [read(text) for text in texts[key]])


@pytest.mark.parametrize("variant", [1, 2, 3])
@pytest.mark.parametrize("name", ["column", "view"])
def test_column_and_view_equal_the_command_line(variant, name):
    function = getattr(skycalc, name)
    texts = layer_rows("--variant", str(variant), name)
    check_layers(function(variant), texts)
    check_layers(function(variant, exact=True), texts, exact=True)


def test_a_profile_file_equals_skycalc_profile():
    profile = PROFILES / "brouillard.csv"
    texts = layer_rows("--profile", str(profile), "column", "view")
    column, view = skycalc.column(profile=profile), skycalc.view(profile=str(profile))
    check_layers({**column, **view}, texts)
    for name, function in ESTIMATES.items():
        rows = sweep_csv("--profile", str(profile), "--droplet", "0.5", "--droplet", "1.2", name)
        result = function([0.5, 1.2], profile=profile)
        check_estimates(result, rows)
        assert result.source == "profil brouillard.csv"
    assert skycalc.sound(0.5, variant=2).source == "variante 2"


def test_a_sweep_of_ten_thousand_sizes_equals_the_command_line():
    rows = sweep_csv("--variant", "3", "--droplet", "0.1:1.99981:0.00019", "light", "radio", "sound")
    assert len(rows.blocks) == 10000
    # The sizes as the command line wrote them read back as the same sizes.
    sizes = rows.size_texts("taille")
    results = [function(sizes, variant=3) for function in ESTIMATES.values()]
    for result in results:
        assert_same_doubles(result.tgoutte, [float(text) for text in rows.size_texts("tgoutte")])
        assert_same_doubles(result.taille, [model_double(text) for text in sizes])
    columns = list(zip(*[row for block in rows.blocks for row in block]))
    layer = np.array(columns[rows.header.index("couche")]) != "total"
    for key in rows.keys:
        cells = np.array(columns[rows.header.index(key)])
        result = next(r for r in results if key in r or key in r.total)
        if key in result:
            assert_same_doubles(result[key], cells[layer].astype(np.float64).reshape(10000, 20))
        if key in result.total:
            assert_same_doubles(result.total[key], cells[~layer].astype(np.float64))


def test_shapes_and_dtypes():
    column, view = skycalc.column(), skycalc.view()
    assert all(array.shape == (20,) and array.dtype == np.float64 for array in column.values())
    assert view["altitude"].dtype == np.int64 and view["altitude"].tolist() == list(range(1, 21))
    for key in ("couleur_texte", "couleur_co", "couleur_co2", "couleur_co_co2"):
        assert view[key].dtype == np.dtype("<U7") and all(text.startswith("#") for text in view[key])
    assert skycalc.view(exact=True)["pression"].dtype.kind == "U"
    assert skycalc.view(exact=True)["altitude"].dtype == np.int64

    for sizes, count in ((0.5, 1), ([0.5, 1, 1.5], 3), ([], 0)):
        r = skycalc.light(sizes)
        assert all(r[key].shape == (count, 20) and r[key].dtype == np.float64 for key in r)
        assert all(r.total[key].shape == (count,) and r.total[key].dtype == np.float64 for key in r.total)
        assert r.taille.shape == r.tgoutte.shape == (count,)
        exact = skycalc.light(sizes, exact=True)
        assert all(exact[key].shape == (count, 20) and exact[key].dtype.kind == "U" for key in exact)
        assert exact.tgoutte.dtype.kind == exact.taille.dtype.kind == "U"

    r = skycalc.radio([0.5, 1])
    assert list(r) == list(r.keys()) == ["radar", "attbf", "vitesse", "epsilon", "mu", "hsure"]
    assert len(r) == 6 and "radar" in r and "lm2" not in r and r.get("lm2") is None
    assert dict(r.items()).keys() == set(r)
    with pytest.raises(KeyError):
        r["son100hz"]


@pytest.mark.parametrize("call, text", [
    (lambda: skycalc.sound([0.5, 1.0], variant=3), "<skycalc.Estimates sound, variante 3, 2 tailles>"),
    (lambda: skycalc.light(0.5), "<skycalc.Estimates light, variante 1, 1 taille>"),
    (lambda: skycalc.radio([], variant=2), "<skycalc.Estimates radio, variante 2, 0 taille>"),
    (lambda: skycalc.light([0.5] * 3, profile=PROFILES / "brouillard.csv", exact=True),
     "<skycalc.Estimates light, profil brouillard.csv, 3 tailles>"),
])
def test_the_repr_says_what_the_result_holds(call, text):
    assert repr(call()) == text


# Each form of a size, and the text the command line is given for it.
FORMS = [
    (0.1, "0.1"),
    (0.1 + 0.2, "0.30000000000000004"),
    (1, "1"),
    ("1,5", "1.5"),
    (" 0.7 ", "0.7"),
    ("7e-1", "0.7"),
    (np.float64(0.3), "0.3"),
    (np.float32(0.1), "0.1"),
    (np.int64(2), "2"),
    (np.array(0.9), "0.9"),
]


@pytest.mark.parametrize("size, text", FORMS, ids=[repr(form) for form, _ in FORMS])
def test_a_size_reads_as_its_text_on_the_command_line(size, text):
    rows = sweep_csv("--variant", "3", "--droplet", text, "sound")
    check_estimates(skycalc.sound(size, variant=3), rows)


def test_sequences_of_sizes():
    expected = skycalc.sound([0.25, 0.5, 1.75], variant=3)
    for droplet in ((0.25, 0.5, 1.75), np.array([0.25, 0.5, 1.75]), np.array([0.25, 0.5, 1.75], dtype=np.float32),
                    ["0.25", "0,5", 1.75], (size for size in [0.25, 0.5, 1.75])):
        result = skycalc.sound(droplet, variant=3)
        for key in expected:
            assert_same_doubles(result[key], expected[key])
        assert_same_doubles(result.tgoutte, expected.tgoutte)


@pytest.mark.parametrize("function", [skycalc.light, skycalc.radio, skycalc.sound], ids=lambda f: f.__name__)
@pytest.mark.parametrize("exact", [False, True])
def test_an_ensemble_is_its_sources_single_calls_along_a_leading_dimension(function, exact):
    fog = PROFILES / "brouillard.csv"
    sizes = [0.05, "0,5", 1.25]
    cases = [
        ({"variant": [3, 1, 3]}, [{"variant": 3}, {"variant": 1}, {"variant": 3}]),
        ({"variant": np.array([2, 1])}, [{"variant": 2}, {"variant": 1}]),
        ({"profile": (fog, str(fog))}, [{"profile": fog}, {"profile": fog}]),
    ]
    for ensemble, singles in cases:
        r = function(sizes, exact=exact, jobs=3, **ensemble)
        ones = [function(sizes, exact=exact, **single) for single in singles]
        assert r.sources == tuple(one.source for one in ones) == r.source
        assert repr(r) == f"<skycalc.Estimates {function.__name__}, {len(ones)} sources, 3 tailles>"
        # Doubles bit for bit; texts character for character (a text array
        # is as wide as its longest text, the ensemble's over its sources).
        same = (lambda a, b: a.tolist() == b.tolist()) if exact else (lambda a, b: a.tobytes() == b.tobytes())
        for key in r:
            assert r[key].shape == (len(ones), 3, 20) and not r[key].flags.writeable
            for s, one in enumerate(ones):
                assert same(r[key][s], one[key]), key
        for key in r.total:
            for s, one in enumerate(ones):
                assert same(r.total[key][s], one.total[key]), key
        assert same(r.taille, ones[0].taille)


def test_an_ensemble_of_the_column_and_of_no_source():
    column = skycalc.column(variant=range(1, 4))
    for v in (1, 2, 3):
        single = skycalc.column(variant=v)
        assert all(column[key][v - 1].tobytes() == single[key].tobytes() for key in single)
    assert skycalc.view(variant=[2])["altitude"].shape == (1, 20)
    none = skycalc.sound([0.5, 1], variant=[])
    assert none.sources == () and none["son10000hz"].shape == (0, 2, 20) and none.total["son100hz"].shape == (0, 2)
