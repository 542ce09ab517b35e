"""What column() and view() give: a dict of the command line's keys to their
arrays, layer 1 first, that also says where the column comes from and can be
labelled (to_xarray, to_pandas)."""


class Layers(dict):
    """The arrays of column() or view() by key: a dict (r["pi"], dict(r),
    r.items() as ever), arrays of 20, (sources, 20) for an ensemble.

    section: "column" or "view". source: where the column comes from,
    "variante 3", "profil brouillard.csv"; for an ensemble the tuple of its
    sources' names, as `sources` always is. Its repr is the dict's.
    to_xarray(), to_pandas(): the arrays labelled with the catalogue's units and
    long names (see their help)."""

    def __init__(self, arrays, section, source, sources):
        super().__init__(arrays)
        self.section = section
        self.source = source
        self.sources = tuple(sources)

    def __reduce__(self):
        return (Layers, (dict(self), self.section, self.source, self.sources))

    def to_xarray(self):
        """An xarray.Dataset: one variable per key over `couche` (1 … 20), with a
        leading `source` dimension for an ensemble (its coordinate the sources'
        names); each variable's units and long_name from the catalogue;
        attributes `section`, `source` (one source) and `version` (skycalc's).
        Needs python3-xarray."""
        from ._labels import layers_dataset
        return layers_dataset(self)

    def to_pandas(self):
        """A pandas.DataFrame, one row per layer (column `couche`, 1 … 20) and one
        column per key, an ensemble's rows each with its `source` first, source
        after source; df.attrs as the Dataset's attributes. Needs python3-pandas."""
        from ._labels import layers_frame
        return layers_frame(self)
