"""Labelled results: the xarray Dataset's dimensions, coordinates, attributes
and values against the arrays, its units and long names against the
catalogue the module gives; the pandas DataFrame's rows against skycalc's
CSV; column() and view() as a dict that says its source; xarray or pandas
missing named by its Debian package."""

import os
import subprocess
import sys

import numpy as np
import pytest

import skycalc
from conftest import PROFILES, assert_same_doubles, cli_csv, model_double

xr = pytest.importorskip("xarray")
pd = pytest.importorskip("pandas")

CATALOGUE = skycalc._skycalc._catalogue()
FOG = PROFILES / "brouillard.csv"
# A size held to 0.1 mm, two inside, one held to 2 mm.
SIZES = [0.05, 0.5, 1.25, 3]


def catalogue_fields(section):
    return {field["key"]: field for field in CATALOGUE[section]}


def test_the_catalogue_the_module_gives_is_the_docstrings_and_the_windows():
    # The window's captions and units, as the panels show them.
    sound = catalogue_fields("sound")
    assert (sound["son10000hz"]["long_name"], sound["son10000hz"]["unit"]) == ("absorption son (10000 hz)", "dB")
    assert catalogue_fields("light")["lm2"] == {
        "key": "lm2", "unit": "l/m2", "long_name": "eau condensée de la colonne", "layers": False, "total": True,
        "total_unit": "l/m2 ou mm H2O"}
    assert catalogue_fields("radio")["attbf"]["total_unit"] == "W/m2 / W/m2 (f<1GHz)"
    assert catalogue_fields("column")["rhoi"]["long_name"] == "masse volumique, eau nuageuse comprise"
    assert [field["key"] for field in CATALOGUE["leading"]] == ["taille", "tgoutte", "couche"]
    # Every key of every section, in the order the functions give them, with
    # the unit the docstrings write (both read the catalogue, by other code).
    for name in ("column", "view", "light", "radio", "sound"):
        fields = CATALOGUE[name]
        assert all(field["long_name"] for field in fields), name
        doc = getattr(skycalc, name).__doc__
        heading = "Keys (arrays of 20, layer 1 first):" if name in ("column", "view") else "Per-layer keys (r[key]):"
        lines = doc.split(heading, 1)[1].split("\n\n", 1)[0].splitlines()[1:]
        assert [line.split()[0] for line in lines] == [field["key"] for field in fields if field["layers"]]
        for line, field in zip(lines, [field for field in fields if field["layers"]]):
            assert line.split(None, 1)[1].startswith(field["unit"]), line


def check_dataset(ds, result, estimate, ensemble):
    lead = ("source",) if ensemble else ()
    assert dict(ds.sizes) == {**({"source": len(result.sources)} if ensemble else {}),
                              "taille": len(result.taille), "couche": 20}
    assert ds.taille.dims == ds.tgoutte.dims == ("taille",)
    assert ds.taille.attrs == {"units": "mm", "long_name": "taille de goutte, telle que lue"}
    assert ds.tgoutte.attrs["units"] == "m"
    assert ds.couche.values.tolist() == list(range(1, 21)) and ds.couche.attrs == {"long_name": "couche"}
    assert_same_doubles(ds.taille.values, result.taille)
    assert_same_doubles(ds.tgoutte.values, result.tgoutte)
    fields = catalogue_fields(estimate)
    expected = [key for key in fields if key in result] + [f"{key}_total" for key in fields if key in result.total]
    assert list(ds.data_vars) == expected
    for key in result:
        variable = ds[key]
        assert variable.dims == lead + ("taille", "couche")
        assert variable.values.tobytes() == result[key].tobytes()
        assert variable.attrs["long_name"] == fields[key]["long_name"]
        assert variable.attrs.get("units", "") == fields[key]["unit"]
    for key in result.total:
        variable = ds[f"{key}_total"]
        assert variable.dims == lead + ("taille",)
        assert variable.values.tobytes() == result.total[key].tobytes()
        assert variable.attrs == {"long_name": "total : " + fields[key]["long_name"],
                                  "units": fields[key]["total_unit"]}
    assert ds.attrs["version"] == f"skycalc {skycalc.__version__}" and skycalc.__version__.count(".") == 3
    assert ds.attrs["estimate"] == estimate


@pytest.mark.parametrize("estimate", ["light", "radio", "sound"])
def test_a_dataset_holds_the_arrays_with_the_catalogues_labels(estimate):
    function = getattr(skycalc, estimate)
    with pytest.warns(UserWarning):
        one = function(SIZES, profile=FOG)
    ds = one.to_xarray()
    check_dataset(ds, one, estimate, ensemble=False)
    assert ds.attrs["source"] == "profil brouillard.csv" and "source" not in ds.coords

    with pytest.warns(UserWarning):
        ensemble = function(SIZES, variant=[3, 1])
    ds = ensemble.to_xarray()
    check_dataset(ds, ensemble, estimate, ensemble=True)
    assert ds.source.values.tolist() == ["variante 3", "variante 1"] and "source" not in ds.attrs
    # Selected by its label, a source is its own call.
    key = next(iter(ensemble))
    with pytest.warns(UserWarning):
        assert ds[key].sel(source="variante 1").values.tobytes() == function(SIZES, variant=1)[key].tobytes()


def test_the_totals_are_named_so_that_a_person_finds_them():
    ds = skycalc.sound([0.5, 1.0], variant=3).to_xarray()
    assert ds["son10000hz_total"].values.tolist() == skycalc.sound([0.5, 1.0], variant=3).total["son10000hz"].tolist()
    assert ds["son10000hz_total"].attrs == {"long_name": "total : absorption son (10000 hz)", "units": "dB"}
    assert "lm2_total" in skycalc.light(0.5).to_xarray() and "lm2" not in skycalc.light(0.5).to_xarray()
    # A panel without a unit has no units attribute.
    assert "units" not in skycalc.light(0.5).to_xarray()["zetaco2"].attrs


@pytest.mark.parametrize("estimate", ["light", "radio", "sound"])
def test_a_frame_has_the_rows_of_the_command_lines_csv(estimate):
    with pytest.warns(UserWarning):
        result = getattr(skycalc, estimate)(SIZES, variant=[2, 3])
    frame = result.to_pandas()
    header, rows = cli_csv("--variant", "2", "--variant", "3", *[a for s in SIZES for a in ("--droplet", str(s))],
                           estimate)
    keys = [key for key in header if key not in {"taille", "tgoutte", "couche", "variante", "profil"}]
    assert list(frame.columns) == ["source", "taille", "tgoutte", "couche", *keys]
    assert len(frame) == len(rows) == 2 * len(SIZES) * 21
    at = {key: header.index(key) for key in header}
    assert frame["source"].tolist() == [f"variante {row[at['variante']]}" for row in rows]
    assert frame["couche"].tolist() == [row[at["couche"]] if row[at["couche"]] == "total" else int(row[at["couche"]])
                                        for row in rows]
    assert_same_doubles(frame["taille"].to_numpy(), [model_double(row[at["taille"]]) for row in rows])
    assert_same_doubles(frame["tgoutte"].to_numpy(), [float(row[at["tgoutte"]]) for row in rows])
    for key in keys:
        cells = frame[key].to_numpy()
        texts = [row[at[key]] for row in rows]
        # An empty cell of the CSV is NaN, any other the figure's double.
        assert [text == "" for text in texts] == np.isnan(cells).tolist(), key
        filled = np.array([text != "" for text in texts])
        assert_same_doubles(cells[filled], [float(text) for text in texts if text])
    assert frame.attrs == {"estimate": estimate, "version": f"skycalc {skycalc.__version__}"}


def test_an_exact_frame_holds_the_csvs_texts():
    result = skycalc.light([0.5, 1.5], profile=FOG, exact=True)
    frame = result.to_pandas()
    header, rows = cli_csv("--profile", str(FOG), "--droplet", "0.5", "--droplet", "1.5", "light")
    assert "source" not in frame and frame.attrs["source"] == "profil brouillard.csv"
    for key in ["taille", "tgoutte", "absatom", "zetaco", "lm2"]:
        at = header.index(key)
        assert [None if text == "" else text for text in (row[at] for row in rows)] == frame[key].tolist(), key
    ds = result.to_xarray()
    assert ds["absatom"].values.tolist() == result["absatom"].tolist()


@pytest.mark.parametrize("section", ["column", "view"])
def test_the_column_and_its_view_stay_dicts_and_are_labelled(section):
    function = getattr(skycalc, section)
    single = function(variant=2)
    assert isinstance(single, dict) and dict(single).keys() == single.keys()
    assert (single.section, single.source, single.sources) == (section, "variante 2", ("variante 2",))
    ensemble = function(profile=[FOG, FOG], exact=False)
    assert ensemble.source == ensemble.sources == ("profil brouillard.csv",) * 2

    header, rows = cli_csv("--variant", "2", section)
    frame = single.to_pandas()
    assert list(frame.columns) == [key for key in header if key not in {"variante", "profil"}]
    for at, key in enumerate(header):
        if key in single:
            column = frame[key].to_numpy()
            if column.dtype.kind == "f":
                read = model_double if key in {"pression", "temperature"} else float
                assert_same_doubles(column, [read(row[at]) for row in rows])
            else:
                assert [str(cell) for cell in column] == [row[at] for row in rows], key
    assert frame["couche"].tolist() == list(range(1, 21))

    ds = single.to_xarray()
    fields = catalogue_fields(section)
    assert list(ds.data_vars) == list(single) and dict(ds.sizes) == {"couche": 20}
    for key in single:
        assert ds[key].values.tolist() == single[key].tolist()
        assert ds[key].attrs["long_name"] == fields[key]["long_name"]
        assert ds[key].attrs.get("units", "") == fields[key]["unit"]
    assert ds.attrs == {"section": section, "source": "variante 2", "version": f"skycalc {skycalc.__version__}"}

    ds = function(variant=[1, 3]).to_xarray()
    assert ds[next(iter(single))].dims == ("source", "couche")
    assert ds.source.values.tolist() == ["variante 1", "variante 3"]
    frame = function(variant=[1, 3]).to_pandas()
    assert frame["source"].tolist() == ["variante 1"] * 20 + ["variante 3"] * 20


def test_an_ensemble_of_no_source_is_labelled_too():
    none = skycalc.radio([0.5, 1], variant=[])
    ds = none.to_xarray()
    assert dict(ds.sizes) == {"source": 0, "taille": 2, "couche": 20}
    assert len(none.to_pandas()) == 0


@pytest.mark.parametrize("module, method", [("xarray", "to_xarray"), ("pandas", "to_pandas")])
def test_a_missing_module_is_named_by_its_debian_package(module, method):
    # The module made unimportable, as where it is not installed (xarray
    # needs pandas: without pandas, xarray is missing too).
    script = (f"import sys; sys.modules[{module!r}] = None\n"
              "import skycalc\n"
              "for result in (skycalc.sound(0.5), skycalc.column()):\n"
              "    try:\n"
              f"        result.{method}()\n"
              "    except ImportError as error:\n"
              "        print(error)\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60,
                          env=os.environ)
    assert done.returncode == 0, done.stderr
    message = (f"{method}() demande le module Python « {module} », absent : installez le paquet Debian "
               f"python3-{module} (apt install python3-{module})")
    assert done.stdout.splitlines() == [message, message]
