"""Types of skycalc's compiled module: its functions, the keys of their
results and what each array holds."""

import os
from collections.abc import Iterable, Mapping, Sequence
from typing import Any, Literal, Protocol, TypedDict, Union, overload

import numpy as np
from numpy.typing import NDArray

Floats = NDArray[np.float64]
Integers = NDArray[np.int64]
# Exact texts of figures, and colours "#RRGGBB".
Texts = NDArray[np.str_]

# A droplet size in mm: a number, or a text with "." or "," as decimal mark.
Size = Union[float, int, str, np.number[Any]]
Droplet = Union[Size, Iterable[Size], NDArray[Any]]
Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
# One source, or a sequence of them: an ensemble, whose results have a
# leading `source` dimension.
Variants = Union[int, Sequence[int], NDArray[np.integer[Any]]]
Paths = Union[Path, Sequence[Path]]

class Column(TypedDict):
    """The layer column, 20 values per key, layer 1 first: each the double the
    model stores."""

    li: Floats  # thickness, m
    rhoi: Floats  # density, cloud water included, kg/m3
    pi: Floats  # pressure, Pa
    tempi: Floats  # temperature, K
    Rchimi: Floats  # gas constant, J/(kg K)
    zetao2: Floats  # mass fractions, kg/kg
    zetan2: Floats
    zetaco: Floats
    zetaco2: Floats
    zetanox: Floats
    zetah2ovap: Floats  # water vapour
    zetah2ols: Floats  # condensed water

class ColumnTexts(TypedDict):
    """The layer column as exact texts (exact=True)."""

    li: Texts
    rhoi: Texts
    pi: Texts
    tempi: Texts
    Rchimi: Texts
    zetao2: Texts
    zetan2: Texts
    zetaco: Texts
    zetaco2: Texts
    zetanox: Texts
    zetah2ovap: Texts
    zetah2ols: Texts

class View(TypedDict):
    """What "vue atmosphere" paints, 20 values per key, layer 1 first."""

    altitude: Integers  # the label's number: the layer's top at about 1000 m times it
    pression: Floats  # bar; not stored by the model: the extended value rounded to double
    temperature: Floats  # °C; not stored by the model: the extended value rounded to double
    conc_nuage: Floats  # cloud water, kg/kg
    couleur_texte: Texts  # colour of the labels, "#RRGGBB"
    couleur_co: Texts  # colours of the CO, CO2 and CO+CO2 bands, "#RRGGBB"
    couleur_co2: Texts
    couleur_co_co2: Texts

class ViewTexts(TypedDict):
    """The view with its figures as exact texts (exact=True)."""

    altitude: Integers
    pression: Texts
    temperature: Texts
    conc_nuage: Texts
    couleur_texte: Texts
    couleur_co: Texts
    couleur_co2: Texts
    couleur_co_co2: Texts

# The per-layer keys of each estimate, and those with a total.
LightKey = Literal["absatom", "diffdir", "diffind", "infrarouge", "zetaco2", "zetaco"]
LightTotalKey = Literal["absatom", "diffdir", "diffind", "infrarouge", "lm2"]
RadioKey = Literal["radar", "attbf", "vitesse", "epsilon", "mu", "hsure"]
RadioTotalKey = Literal["radar", "attbf"]
SoundKey = Literal["son100hz", "son10000hz", "vitesseson"]
SoundTotalKey = Literal["son100hz", "son10000hz"]
Key = Union[LightKey, RadioKey, SoundKey]
TotalKey = Union[LightTotalKey, RadioTotalKey, SoundTotalKey]

class Estimates(Mapping[Key, NDArray[Any]]):
    """The figures of light(), radio() or sound() for each droplet size: per
    layer, arrays of shape (sizes, 20), layer 1 first, (sources, sizes, 20)
    for an ensemble; float64, or str with exact=True."""

    def __getitem__(self, key: Key) -> NDArray[Any]: ...
    def __iter__(self) -> Any: ...
    def __len__(self) -> int: ...
    @property
    def total(self) -> dict[TotalKey, NDArray[Any]]:
        """The totals: arrays of shape (sizes,), (sources, sizes) for an ensemble."""
    @property
    def taille(self) -> NDArray[Any]:
        """The sizes as read, mm."""
    @property
    def tgoutte(self) -> NDArray[Any]:
        """The diameters used, m, held to 0.0001 .. 0.002."""
    @property
    def estimate(self) -> Literal["light", "radio", "sound"]: ...
    @property
    def source(self) -> str | tuple[str, ...]:
        """Where the column comes from: "variante 3", "profil brouillard.csv";
        for an ensemble, the tuple of its sources' names."""
    @property
    def sources(self) -> tuple[str, ...]:
        """The sources' names, in order (one for a single source)."""
    def to_xarray(self) -> Any:
        """An xarray.Dataset (dimensions taille, couche; source for an ensemble)."""
    def to_pandas(self) -> Any:
        """A tidy pandas.DataFrame, the rows of skycalc's CSV."""

# column() and view() give a skycalc.Layers (a dict subclass, skycalc/_layers.py,
# with source, sources, to_xarray and to_pandas); typed here by their keys.
@overload
def column(
    variant: Variants | None = None,
    profile: Paths | None = None,
    *,
    atmosphere: str | Sequence[str] | None = None,
    sounding: Paths | None = None,
    top: float | str | None = None,
    exact: Literal[False] = False,
) -> Column: ...
@overload
def column(
    variant: Variants | None = None,
    profile: Paths | None = None,
    *,
    atmosphere: str | Sequence[str] | None = None,
    sounding: Paths | None = None,
    top: float | str | None = None,
    exact: Literal[True],
) -> ColumnTexts: ...
@overload
def view(
    variant: Variants | None = None,
    profile: Paths | None = None,
    *,
    atmosphere: str | Sequence[str] | None = None,
    sounding: Paths | None = None,
    top: float | str | None = None,
    exact: Literal[False] = False,
) -> View: ...
@overload
def view(
    variant: Variants | None = None,
    profile: Paths | None = None,
    *,
    atmosphere: str | Sequence[str] | None = None,
    sounding: Paths | None = None,
    top: float | str | None = None,
    exact: Literal[True],
) -> ViewTexts: ...
class EstimateFunction(Protocol):
    """light(), radio() and sound(): one estimate for each droplet size."""

    def __call__(
        self,
        droplet: Droplet,
        variant: Variants | None = None,
        profile: Paths | None = None,
        *,
        atmosphere: str | Sequence[str] | None = None,
        sounding: Paths | None = None,
        top: float | str | None = None,
        exact: bool = False,
        jobs: int | None = None,
        client: Any = None,
        errors: Literal["raise", "skip"] = "raise",
        chunk: int | None = None,
    ) -> Estimates: ...

light: EstimateFunction
radio: EstimateFunction
sound: EstimateFunction

# skycalc's version, as `skycalc --version` gives it.
__version__: str

class Field(TypedDict):
    """A field of the catalogue, as _catalogue() gives it."""

    key: str
    unit: str
    long_name: str
    layers: bool
    total: bool
    total_unit: str

def _catalogue() -> dict[str, tuple[Field, ...]]: ...
