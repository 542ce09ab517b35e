"""The lower atmosphere as a column of 20 layers, and how it treats light, radio
waves and sound: the model of skycalc's window programs and command line, its
figures as NumPy arrays.

    >>> import skycalc
    >>> r = skycalc.sound([0.5, 1.0], variant=3)
    >>> r["son10000hz"].shape, r.total["son10000hz"].shape
    ((2, 20), (2,))

See help(skycalc.column), help(skycalc.view), help(skycalc.light),
help(skycalc.radio) and help(skycalc.sound).
"""

from collections.abc import Mapping as _Mapping

from ._skycalc import Estimates, column, light, radio, sound, view

__all__ = ["Estimates", "column", "view", "light", "radio", "sound"]

# An Estimates is a read-only mapping of the per-layer keys to their arrays.
_Mapping.register(Estimates)
