"""The lower atmosphere as a column of 20 layers, and how it treats light, radio
waves and sound: the model of skycalc's window programs and command line, its
figures as NumPy arrays.

    >>> import skycalc
    >>> r = skycalc.sound([0.5, 1.0], variant=3)
    >>> r["son10000hz"].shape, r.total["son10000hz"].shape
    ((2, 20), (2,))

Labelled, with the catalogue's units and captions: r.to_xarray() (an
xarray.Dataset), r.to_pandas() (a pandas.DataFrame); the same for column()
and view(). An ensemble on a Dask cluster: skycalc.sound(sizes,
profile=[...], client=client).

See help(skycalc.column), help(skycalc.view), help(skycalc.light),
help(skycalc.radio), help(skycalc.sound) and help(skycalc.Estimates).
"""

from collections.abc import Mapping as _Mapping

from . import _labels
from ._ensemble import EnsembleError
from ._layers import Layers
from ._skycalc import Estimates, __version__, column, light, radio, sound, view

__all__ = ["Estimates", "Layers", "EnsembleError", "column", "view", "light", "radio", "sound"]

# An Estimates is a read-only mapping of the per-layer keys to their arrays.
_Mapping.register(Estimates)


def _estimates_to_xarray(self):
    """An xarray.Dataset with dimensions `taille` (the sizes read, mm; the
    coordinate `tgoutte` beside it, m) and `couche` (1 … 20), a leading `source`
    dimension for an ensemble (its coordinate the sources' names): one variable
    per key over (taille, couche), each total as KEY_total over taille
    (son10000hz_total), each with its units and long_name from the catalogue
    (the window's captions); attributes `estimate`, `source` (one source) and
    `version` (skycalc's). Needs python3-xarray."""
    return _labels.estimates_dataset(self)


def _estimates_to_pandas(self):
    """A tidy pandas.DataFrame as skycalc's CSV: for each size, one row per
    layer (`couche` 1 … 20) and a row of the totals (`couche` "total"), with
    the columns taille, tgoutte, couche and one per key (NaN where the CSV's
    cell is empty); an ensemble's rows each with its `source` first, source
    after source; df.attrs as the Dataset's attributes. Needs python3-pandas."""
    return _labels.estimates_frame(self)


Estimates.to_xarray = _estimates_to_xarray
Estimates.to_pandas = _estimates_to_pandas
Estimates.to_xarray.__name__ = "to_xarray"
Estimates.to_pandas.__name__ = "to_pandas"
