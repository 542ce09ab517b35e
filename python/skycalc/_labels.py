"""The results labelled: an xarray.Dataset or a pandas.DataFrame of an
Estimates or of column()'s and view()'s arrays, with the catalogue's units and
long names (the window's captions) as the compiled module gives them. xarray
and pandas are optional: each is imported when asked for, and a missing one
is named by its Debian package."""

import functools
import importlib

import numpy as np

from . import _skycalc

LAYERS = 20
# The label of the totals' rows, as the command line's CSV writes it.
TOTAL = "total"


def require(module, package, asked):
    """The module `module`, or an ImportError in French naming its Debian
    package."""
    try:
        return importlib.import_module(module)
    except ImportError as error:
        raise ImportError(f"{asked} demande le module Python « {module} », absent : installez le paquet Debian "
                          f"{package} (apt install {package})", name=module) from error


@functools.cache
def catalogue():
    return _skycalc._catalogue()


def fields(section):
    """The catalogue's fields of a section, by key, in the reports' order."""
    return {field["key"]: field for field in catalogue()[section]}


def leading(key):
    return next(field for field in catalogue()["leading"] if field["key"] == key)


def version():
    return f"skycalc {_skycalc.__version__}"


def label(unit, long_name):
    """A variable's attributes: its long name, and its unit where it has one."""
    return {"long_name": long_name, **({"units": unit} if unit else {})}


def total_name(key):
    """The name of a key's total among the variables: son10000hz_total."""
    return f"{key}_{TOTAL}"


def total_long_name(field):
    """A total's long name: "total", then the figure's caption, as the
    window's tooltip of a total reads."""
    return f"{TOTAL} : {field['long_name']}"


def is_ensemble(result):
    return not isinstance(result.source, str)


def by_source(array, ensemble):
    """The array with a leading source dimension, one source long when the
    result is not an ensemble's."""
    array = np.asarray(array)
    return array if ensemble else array[np.newaxis]


def attributes(result, what):
    attrs = {what[0]: what[1]}
    if not is_ensemble(result):
        attrs["source"] = result.source
    attrs["version"] = version()
    return attrs


def layer_coordinate():
    couche = leading("couche")
    return ("couche", np.arange(1, LAYERS + 1, dtype=np.int64), label(couche["unit"], couche["long_name"]))


def source_coordinate(result):
    return ("source", np.array(result.sources, dtype=str), {"long_name": "source"})


def estimates_dataset(result):
    """r.to_xarray(): see Estimates.to_xarray."""
    xr = require("xarray", "python3-xarray", "to_xarray()")
    ensemble = is_ensemble(result)
    lead = ("source",) if ensemble else ()
    taille, tgoutte = leading("taille"), leading("tgoutte")
    coords = {
        "taille": ("taille", result.taille, label(taille["unit"], taille["long_name"])),
        "tgoutte": ("taille", result.tgoutte, label(tgoutte["unit"], tgoutte["long_name"])),
        "couche": layer_coordinate(),
    }
    if ensemble:
        coords["source"] = source_coordinate(result)
    variables = {}
    for key, field in fields(result.estimate).items():
        if key in result:
            variables[key] = (lead + ("taille", "couche"), result[key], label(field["unit"], field["long_name"]))
    for key, field in fields(result.estimate).items():
        if key in result.total:
            variables[total_name(key)] = (lead + ("taille",), result.total[key],
                                          label(field["total_unit"], total_long_name(field)))
    return xr.Dataset(variables, coords=coords, attrs=attributes(result, ("estimate", result.estimate)))


def layers_dataset(layers):
    """column(...).to_xarray(): see Layers.to_xarray."""
    xr = require("xarray", "python3-xarray", "to_xarray()")
    ensemble = is_ensemble(layers)
    lead = ("source",) if ensemble else ()
    coords = {"couche": layer_coordinate()}
    if ensemble:
        coords["source"] = source_coordinate(layers)
    section = fields(layers.section)
    variables = {key: (lead + ("couche",), array, label(section[key]["unit"], section[key]["long_name"]))
                 for key, array in layers.items()}
    return xr.Dataset(variables, coords=coords, attrs=attributes(layers, ("section", layers.section)))


def blank_cells(array, shape):
    """Cells for a key where it has no figure (a total-only key's layers, a
    key without a total on the totals' rows): NaN, or None among texts."""
    if np.asarray(array).dtype.kind == "f":
        return np.full(shape, np.nan)
    return np.full(shape, None, dtype=object)


def estimates_frame(result):
    """r.to_pandas(): see Estimates.to_pandas."""
    pd = require("pandas", "python3-pandas", "to_pandas()")
    ensemble = is_ensemble(result)
    sources, sizes = len(result.sources), len(result.tgoutte)
    # Each source, each size: its 20 layers, then its totals' row.
    shape = (sources, sizes, LAYERS + 1)
    columns = {}
    if ensemble:
        columns["source"] = np.repeat(np.array(result.sources, dtype=object), sizes * (LAYERS + 1))
    columns["taille"] = np.tile(np.repeat(np.asarray(result.taille), LAYERS + 1), sources)
    columns["tgoutte"] = np.tile(np.repeat(np.asarray(result.tgoutte), LAYERS + 1), sources)
    columns["couche"] = np.tile(np.array([*range(1, LAYERS + 1), TOTAL], dtype=object), sources * sizes)
    for key in fields(result.estimate):
        if key not in result and key not in result.total:
            continue
        some = result[key] if key in result else result.total[key]
        layers = by_source(result[key], ensemble) if key in result else blank_cells(some, shape[:2] + (LAYERS,))
        totals = by_source(result.total[key], ensemble) if key in result.total else blank_cells(some, shape[:2])
        if layers.dtype != totals.dtype:
            layers, totals = layers.astype(object), totals.astype(object)
        cells = np.concatenate([layers, totals[..., np.newaxis]], axis=2)
        columns[key] = cells.reshape(-1)
    frame = pd.DataFrame(columns)
    frame.attrs = attributes(result, ("estimate", result.estimate))
    return frame


def layers_frame(layers):
    """column(...).to_pandas(): see Layers.to_pandas."""
    pd = require("pandas", "python3-pandas", "to_pandas()")
    ensemble = is_ensemble(layers)
    sources = len(layers.sources)
    columns = {}
    if ensemble:
        columns["source"] = np.repeat(np.array(layers.sources, dtype=object), LAYERS)
    columns["couche"] = np.tile(np.arange(1, LAYERS + 1, dtype=np.int64), sources)
    for key, array in layers.items():
        columns[key] = by_source(array, ensemble).reshape(-1)
    frame = pd.DataFrame(columns)
    frame.attrs = attributes(layers, ("section", layers.section))
    return frame
