"""The worked example of docs/python.md, run as it is written there: three
hundred noisy copies of a profile on a local cluster, the spread plotted
(Agg) and its numbers printed; every figure against the call without a
client, bit for bit, and the printed numbers the page's."""

import contextlib
import io
import re

import numpy as np
import pytest

import skycalc
from conftest import SOURCE

pytest.importorskip("distributed")
pytest.importorskip("xarray")
matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

PAGE = SOURCE / "docs" / "python.md"


def example():
    section = PAGE.read_text(encoding="utf-8").split("\n## A worked example", 1)[1]
    [code] = re.findall(r"```python\n(.*?)```", section, re.S)
    printed = re.search(r"it writes `dispersion.png` and prints\n\n    (.*)\n", section).group(1)
    return code, printed


def test_the_worked_example_runs_as_written(tmp_path, monkeypatch):
    code, printed = example()
    # Run from the top of the repository, as the page says, writing its
    # picture there: here, the picture goes to a temporary folder.
    monkeypatch.chdir(SOURCE)
    code = code.replace('plt.savefig("dispersion.png")', f'plt.savefig({str(tmp_path / "dispersion.png")!r})')
    assert str(tmp_path) in code
    plt.close("all")
    namespace = {"__name__": "__main__"}
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(compile(code, str(PAGE), "exec"), namespace)
    assert out.getvalue() == printed + "\n"
    assert (tmp_path / "dispersion.png").read_bytes().startswith(b"\x89PNG\r\n\x1a\n")

    # The same profiles, again from the seed, computed without a client.
    result = namespace["result"]
    folder = tmp_path / "profils"
    folder.mkdir()
    paths = namespace["profiles"](folder, 300)
    serial = skycalc.sound(namespace["SIZES"], profile=paths, jobs=1)
    assert result.sources == serial.sources == tuple(f"profil brouillard-{n:03d}.csv" for n in range(300))
    for got, want in [*((result[k], serial[k]) for k in serial), *((result.total[k], serial.total[k]) for k in
                                                                  serial.total), (result.taille, serial.taille)]:
        assert got.tobytes() == want.tobytes()
    # The numbers printed, from the serial call's totals at 1 mm.
    at_1mm = serial.total["son10000hz"][:, list(serial.taille).index(1.0)]
    assert printed == (f"300 profils, à 1 mm : médiane {float(np.median(at_1mm))!r} dB, "
                       f"de {float(at_1mm.min())!r} à {float(at_1mm.max())!r} dB")
    # The band plotted is the 5 % and 95 % quantiles of each size's totals.
    band = plt.gca().collections[0].get_paths()[0].vertices
    low = np.quantile(serial.total["son10000hz"], 0.05, axis=0)
    assert np.array_equal(band[1:len(low) + 1, 1], low)
    plt.close("all")
