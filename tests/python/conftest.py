"""What the tests of the Python module share: the command line of the same
build, its CSV, and how the model rounds an extended value to a double."""

import csv
import io
import math
import os
import subprocess
from fractions import Fraction
from pathlib import Path

import numpy as np
import pytest

SKYCALC = os.environ["SKYCALC_CLI"]
SOURCE = Path(os.environ["SKYCALC_SOURCE"])
PROFILES = SOURCE / "profiles"
# The columns of a report that are not one of a section's keys.
NOT_KEYS = {"taille", "tgoutte", "couche", "variante", "profil"}


def run_cli(*args, env=None):
    """skycalc's status, standard output and standard error, in a C session
    unless `env` says otherwise."""
    done = subprocess.run([SKYCALC, *args], capture_output=True, text=True, timeout=600,
                          env={**os.environ, "LC_ALL": "C.UTF-8", **(env or {})})
    return done.returncode, done.stdout, done.stderr


def cli_csv(*args):
    """skycalc's CSV: the header's keys and the records, as lists of texts."""
    status, out, err = run_cli(*args, "--format", "csv")
    assert status == 0, err
    rows = list(csv.reader(io.StringIO(out, newline="")))
    return rows[0], rows[1:]


class SizeRows:
    """The records of a sweep, per droplet size: 20 layers, then the totals."""

    def __init__(self, header, rows):
        self.header = header
        self.keys = [key for key in header if key not in NOT_KEYS]
        assert len(rows) % 21 == 0
        self.blocks = [rows[k:k + 21] for k in range(0, len(rows), 21)]
        for block in self.blocks:
            assert [row[header.index("couche")] for row in block] == [str(i) for i in range(1, 21)] + ["total"]

    def texts(self, key, total=False):
        """The texts of a key: (sizes, 20), or (sizes,) on the totals' rows."""
        at = self.header.index(key)
        if total:
            return [block[20][at] for block in self.blocks]
        return [[row[at] for row in block[:20]] for block in self.blocks]

    def size_texts(self, key):
        at = self.header.index(key)
        return [block[0][at] for block in self.blocks]


def sweep_csv(*args):
    return SizeRows(*cli_csv(*args))


def model_double(text):
    """The double nearest the 80-bit extended value nearest the number `text`,
    halves to even both times: what the model's extended value, written
    exactly, rounds to when it is stored."""
    value = Fraction(text)
    if value == 0:
        return float(text)
    magnitude = abs(value)
    shift = 63 - (magnitude.numerator.bit_length() - magnitude.denominator.bit_length())
    scaled = magnitude * Fraction(2) ** shift
    while scaled >= 2**64:
        shift -= 1
        scaled /= 2
    while scaled < 2**63:
        shift += 1
        scaled *= 2
    # Fraction's round() rounds halves to even; float() of a Fraction rounds
    # correctly, halves to even.
    return math.copysign(float(Fraction(round(scaled)) / Fraction(2) ** shift), value)


def assert_same_doubles(actual, expected):
    """The same shape, float64, and the same bits (a -0 is not a 0)."""
    expected = np.asarray(expected, dtype=np.float64)
    assert actual.dtype == np.float64
    assert actual.shape == expected.shape
    different = np.flatnonzero(actual.view(np.int64) != expected.view(np.int64))
    assert different.size == 0, (
        f"{different.size} values differ, first at {np.unravel_index(different[0], actual.shape)}: "
        f"{actual.flat[different[0]]!r} != {expected.flat[different[0]]!r}")


@pytest.fixture
def profile_copy(tmp_path):
    """Writes a copy of an example profile under another name, its lines
    changed by `edit`, and gives its path."""

    def copy(example, name, edit=lambda lines: lines):
        lines = (PROFILES / example).read_text(encoding="utf-8").splitlines(keepends=True)
        path = tmp_path / name
        path.write_text("".join(edit(lines)), encoding="utf-8")
        return path

    return copy
