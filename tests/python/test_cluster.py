"""Ensembles on a Dask cluster (client=): a local cluster of two worker
processes gives the call without a client, bit for bit, in order, whatever
the chunks; a source refused raises its French message naming the file and
loses none of the others (errors="raise"), or is skipped with a warning
(errors="skip", with or without a client); the sources' warnings are given in
the caller, once, in order."""

import logging
import warnings

import numpy as np
import pytest

import skycalc
from conftest import PROFILES

distributed = pytest.importorskip("distributed")

SIZES = list(np.round(np.linspace(0.1, 2, 23), 4)) + [2.5]
FUNCTIONS = [skycalc.light, skycalc.radio, skycalc.sound]


@pytest.fixture(scope="module")
def client():
    # Two worker processes of one thread, no fixed port (loopback only), quiet.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=":0",
                                  host="127.0.0.1", silence_logs=logging.ERROR) as cluster, \
            distributed.Client(cluster, timeout="60s") as client:
        yield client


def random_profiles(folder, count, seed):
    """`count` profile files made from the example profiles, each layer's
    temperature shifted and its saturation scaled at random."""
    rng = np.random.default_rng(seed)
    examples = sorted(PROFILES.glob("*.csv"))
    paths = []
    for n in range(count):
        lines = examples[n % len(examples)].read_text(encoding="utf-8").splitlines()
        header = lines[0].split(",")
        rows = [lines[0]]
        for line in lines[1:]:
            fields = line.split(",")
            fields[header.index("tempi")] = f"{float(fields[header.index('tempi')]) + rng.normal(0, 2):.3f}"
            saturation = float(fields[header.index("saturation")]) * rng.uniform(0.8, 1.2)
            fields[header.index("saturation")] = f"{min(saturation, 2.9):.4f}"
            rows.append(",".join(fields))
        path = folder / f"aleatoire-{n:02d}.csv"
        path.write_text("\n".join(rows) + "\n", encoding="utf-8")
        paths.append(path)
    return paths


def assert_same(result, expected):
    """The same Estimates: keys, sources, and every array's bytes and dtype
    (a text array as wide as the call's)."""
    assert (result.estimate, result.source, result.sources) == (expected.estimate, expected.source,
                                                                 expected.sources)
    assert list(result) == list(expected) and list(result.total) == list(expected.total)
    pairs = [(result[key], expected[key]) for key in expected]
    pairs += [(result.total[key], expected.total[key]) for key in expected.total]
    pairs += [(result.taille, expected.taille), (result.tgoutte, expected.tgoutte)]
    for got, want in pairs:
        assert got.dtype == want.dtype and got.shape == want.shape and got.tobytes() == want.tobytes()
        assert not got.flags.writeable
    assert repr(result) == repr(expected)


def calls(call):
    """What a call returns, and the warnings it gives: (text, file)."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = call()
    return result, [(str(w.message), w.filename, w.category) for w in caught]


@pytest.mark.parametrize("function", FUNCTIONS, ids=lambda f: f.__name__)
def test_an_ensemble_on_the_cluster_is_the_call_without_one(client, tmp_path, function):
    paths = random_profiles(tmp_path, 36, seed=len(function.__name__))
    expected, expected_warnings = calls(lambda: function(SIZES, profile=paths, jobs=1))
    assert len(expected.sources) == 36 and expected_warnings[-1][0].startswith("1 taille de goutte ramenée")
    # One chunk each, chunks of 5 (the last one short), one chunk for all.
    for chunk in (None, 5, 100):
        result, given = calls(lambda: function(SIZES, profile=paths, client=client, chunk=chunk))
        assert_same(result, expected)
        # The same warnings, once, where the caller called.
        assert given == expected_warnings
    exact = function(SIZES[:3], profile=[str(path) for path in paths[:7]], exact=True, client=client, chunk=3)
    assert_same(exact, function(SIZES[:3], profile=paths[:7], exact=True))


def test_every_kind_of_source_and_a_single_one(client):
    for sources in ({"variant": [3, 1, 2, 3]}, {"atmosphere": ["us1976", "p835-mid-winter"]}, {"variant": 2},
                    {"profile": PROFILES / "nuage-chaud.csv"}, {}):
        assert_same(skycalc.radio([0.5, 1.5], client=client, chunk=1, **sources),
                    skycalc.radio([0.5, 1.5], **sources))
    none = skycalc.sound([0.5], profile=[], client=client)
    assert none.sources == () and none["son100hz"].shape == (0, 1, 20)


def test_the_implausible_values_warn_in_the_caller_once_each(client, profile_copy):
    def percent(lines):
        header = lines[0].rstrip("\n").split(",")
        fields = lines[5].rstrip("\n").split(",")
        fields[header.index("saturation")] = "60"
        return lines[:5] + [",".join(fields) + "\n"] + lines[6:]

    path = profile_copy("brouillard.csv", "pourcent.csv", percent)
    profiles = [PROFILES / "brouillard.csv", path, PROFILES / "pollution.csv", path]
    expected, expected_warnings = calls(lambda: skycalc.light([0.5, 0.01], profile=profiles))
    result, given = calls(lambda: skycalc.light([0.5, 0.01], profile=profiles, client=client, chunk=1))
    assert_same(result, expected)
    assert given == expected_warnings and len(given) == 3
    assert all(filename == __file__ and category is UserWarning for _, filename, category in given)


def bad_temperature(lines):
    header = lines[0].rstrip("\n").split(",")
    fields = lines[4].rstrip("\n").split(",")
    fields[header.index("tempi")] = "abc"
    return lines[:4] + [",".join(fields) + "\n"] + lines[5:]


@pytest.mark.parametrize("with_client", [True, False], ids=["client", "here"])
def test_a_refused_profile_loses_none_of_the_others(client, tmp_path, profile_copy, with_client):
    paths = random_profiles(tmp_path, 12, seed=7)
    bad = profile_copy("brouillard.csv", "mauvais.csv", bad_temperature)
    given = paths[:4] + [bad] + paths[4:9] + [tmp_path / "absent.csv"] + paths[9:]
    others, _ = calls(lambda: skycalc.sound(SIZES, profile=paths, jobs=1))
    # What the call without a client says: the first refused source's message.
    with pytest.raises(ValueError) as serial:
        skycalc.sound(SIZES, profile=given)
    assert str(serial.value).startswith("Profil « mauvais.csv », ligne 5, champ « tempi » : « abc »")
    with pytest.raises(ValueError) as absent:
        skycalc.sound(SIZES, profile=tmp_path / "absent.csv")
    on = {"client": client} if with_client else {}

    if with_client:
        with pytest.raises(skycalc.EnsembleError) as error:
            calls(lambda: skycalc.sound(SIZES, profile=given, **on))
        assert str(error.value) == str(serial.value)
        assert error.value.failures == ((4, bad, str(serial.value)), (10, tmp_path / "absent.csv", str(absent.value)))
        assert error.value.failures[0].source == bad and error.value.failures[1].index == 10
        assert_same(error.value.result, others)

    result, given_warnings = calls(lambda: skycalc.sound(SIZES, profile=given, errors="skip", **on))
    assert_same(result, others)
    assert [text for text, _, _ in given_warnings] == [
        "1 taille de goutte ramenée entre 0,1 et 2 mm",
        f"source 4 ignorée : {serial.value}",
        f"source 10 ignorée : {absent.value}",
    ]
    # None left: an ensemble of no source.
    result, _ = calls(lambda: skycalc.sound(SIZES, profile=[bad, bad], errors="skip", **on))
    assert result.sources == () and result["son10000hz"].shape == (0, len(SIZES), 20)


def test_a_single_source_refused_raises_whatever_errors_says(client, profile_copy):
    bad = profile_copy("brouillard.csv", "mauvais.csv", bad_temperature)
    for errors in ("raise", "skip"):
        with pytest.raises(skycalc.EnsembleError) as error:
            skycalc.light(0.5, profile=bad, client=client, errors=errors)
        assert str(error.value).startswith("Profil « mauvais.csv »") and error.value.result is None


def test_a_task_computes_its_sources_one_by_one_when_its_chunk_fails(profile_copy):
    # What a worker does when a source fails there only (a file it cannot
    # read, a fault of the arithmetic): the task itself, run here.
    from skycalc import _ensemble
    bad = str(profile_copy("brouillard.csv", "mauvais.csv", bad_temperature))
    values = [str(PROFILES / "pollution.csv"), bad, str(PROFILES / "brouillard.csv")]
    result, places, refused = _ensemble.task("radio", ["0.5", "1"], "profile", values, None, False, 1,
                                             skycalc.__version__, in_worker=False)
    assert places == [0, 2] and [place for place, _ in refused] == [1]
    assert refused[0][1].startswith("Profil « mauvais.csv », ligne 5")
    assert_same(result, skycalc.radio(["0.5", "1"], profile=[values[0], values[2]]))
    with pytest.raises(RuntimeError, match="skycalc 0.9 chez l'appelant : installez la même version partout"):
        _ensemble.task("radio", ["0.5"], "variant", [1], None, False, 1, "0.9", in_worker=False)


@pytest.mark.parametrize("arguments, error, message", [
    ({"errors": "ignore"}, ValueError, "errors incorrect « 'ignore' » : « raise » ou « skip » attendu"),
    ({"errors": 1}, ValueError, "errors incorrect « 1 » : « raise » ou « skip » attendu"),
    ({"chunk": 2}, TypeError, "chunk demande un client : sound(droplet, variant=None, profile=None, *, "
     "atmosphere=None, sounding=None, top=None, exact=False, jobs=None, client=None, errors=\"raise\", chunk=None)"),
    ({"client": object(), "chunk": 0}, ValueError,
     "chunk incorrect « 0 » : un entier positif attendu (sources par tâche)"),
    ({"client": object(), "chunk": True}, ValueError,
     "chunk incorrect « True » : un entier positif attendu (sources par tâche)"),
    ({"client": 3}, TypeError, "client incorrect : un dask.distributed.Client attendu, pas « int »"),
])
def test_what_the_cluster_arguments_refuse(arguments, error, message):
    with pytest.raises(error) as refused:
        skycalc.sound(0.5, variant=[1, 2], **arguments)
    assert str(refused.value) == message
