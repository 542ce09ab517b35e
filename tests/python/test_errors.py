"""Errors and warnings: the window's and the command line's French messages
as ValueError, nothing returned; one warning per call for sizes held to
0.1 .. 2 mm."""

import subprocess
import warnings

import numpy as np
import pytest

import skycalc
from conftest import PROFILES, cli_csv, run_cli

FUNCTIONS = [skycalc.light, skycalc.radio, skycalc.sound]
NOT_A_NUMBER = "n'est pas une valeur en virgule flottante correcte"


def french_locale_exists():
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    return "fr_fr.utf8" in listed


@pytest.mark.parametrize("droplet, message", [
    ("abc", f"'abc' {NOT_A_NUMBER}"),
    ("", f"'' {NOT_A_NUMBER}"),
    ("1,5.0", f"'1,5.0' {NOT_A_NUMBER}"),
    (float("nan"), f"'nan' {NOT_A_NUMBER}"),
    (float("inf"), f"'inf' {NOT_A_NUMBER}"),
    ("1e400", "Débordement en virgule flottante"),
    (10**400, "Débordement en virgule flottante"),
    # The first size that does not read, after ten thousand that do.
    ([0.5] * 10000 + ["x1", "1e400"], f"'x1' {NOT_A_NUMBER}"),
])
@pytest.mark.parametrize("function", FUNCTIONS, ids=lambda f: f.__name__)
def test_a_size_that_does_not_read(function, droplet, message):
    with pytest.raises(ValueError) as error:
        function(droplet, variant=3)
    assert str(error.value) == message


@pytest.mark.parametrize("text", ["abc", "1e400"])
def test_the_command_line_says_the_same(text):
    status, out, err = run_cli("--droplet", text, "sound")
    assert (status, out) == (1, "")
    with pytest.raises(ValueError) as error:
        skycalc.sound(text)
    assert err == f"skycalc : {error.value}\n"


@pytest.mark.parametrize("droplet, name", [
    (None, "NoneType"), (True, "bool"), (np.True_, "bool_"), (b"0.5", "bytes"), (1 + 2j, "complex"),
    ([[0.5, 1.0]], "list"), (np.zeros((2, 2)), "ndarray"), ([0.5, object()], "object"),
])
def test_what_is_not_a_size(droplet, name):
    with pytest.raises(TypeError) as error:
        skycalc.light(droplet)
    assert str(error.value) == f"taille de goutte incorrecte : un nombre ou un texte attendu, pas « {name} »"


@pytest.mark.parametrize("arguments, message", [
    ({"variant": 4}, "variante incorrecte « 4 » : 1, 2 ou 3 attendu"),
    ({"variant": "2"}, "variante incorrecte « '2' » : 1, 2 ou 3 attendu"),
    ({"variant": True}, "variante incorrecte « True » : 1, 2 ou 3 attendu"),
    ({"variant": 1, "profile": PROFILES / "brouillard.csv"},
     "variant et profile s'excluent : la colonne vient d'une variante, d'un profil, d'une atmosphère type "
     "ou d'un radiosondage"),
])
def test_wrong_arguments(arguments, message):
    for function in FUNCTIONS:
        with pytest.raises(ValueError) as error:
            function(0.5, **arguments)
        assert str(error.value) == message
    if "jobs" not in arguments:
        for function in (skycalc.column, skycalc.view):
            with pytest.raises(ValueError) as error:
                function(**arguments)
            assert str(error.value) == message


@pytest.mark.parametrize("jobs, written", [
    (0, "0"), (-3, "-3"), (1025, "1025"), (2000, "2000"), (10**30, str(10**30)), (True, "True"), (2.0, "2.0"),
    ("2", "'2'"),
])
def test_the_threads_have_the_command_lines_limit(jobs, written):
    message = f"nombre de tâches incorrect « {written} » : un entier de 1 à 1024 attendu"
    for function in FUNCTIONS:
        with pytest.raises(ValueError) as error:
            function(0.5, jobs=jobs)
        assert str(error.value) == message
    if isinstance(jobs, int) and not isinstance(jobs, bool):
        status, out, err = run_cli("--jobs", written, "--droplet", "0.5", "sound")
        assert (status, out) == (2, "") and err.startswith(f"skycalc : {message}\n")


def test_the_limit_itself_is_allowed():
    assert skycalc.sound([0.5, 1], variant=3, jobs=1024).total["son10000hz"].tolist() == \
        skycalc.sound([0.5, 1], variant=3, jobs=1).total["son10000hz"].tolist()


@pytest.mark.parametrize("open_profile, name", [
    (lambda path: open(path, encoding="utf-8"), "TextIOWrapper"),
    (lambda path: open(path, "rb"), "BufferedReader"),
    (lambda path: 3, "int"),
    # An ensemble's member that is not a path.
    (lambda path: [str(path), 3], "int"),
])
def test_a_profile_that_is_not_a_path(open_profile, name):
    profile = open_profile(PROFILES / "brouillard.csv")
    try:
        message = f"profil incorrect : un chemin de fichier (str, bytes ou os.PathLike) attendu, pas « {name} »"
        for call in (lambda: skycalc.column(profile=profile), lambda: skycalc.view(profile=profile),
                     lambda: skycalc.light(0.5, profile=profile)):
            with pytest.raises(TypeError) as error:
                call()
            assert str(error.value) == message
    finally:
        if hasattr(profile, "close"):
            profile.close()


def test_every_form_of_a_path_reads_the_same_profile():
    path = PROFILES / "brouillard.csv"
    expected = skycalc.column(profile=path, exact=True)
    for form in (str(path), bytes(path), path):
        got = skycalc.column(profile=form, exact=True)
        assert {k: v.tolist() for k, v in got.items()} == {k: v.tolist() for k, v in expected.items()}


def bad_temperature(lines):
    header = lines[0].rstrip("\r\n").split(",")
    fields = lines[4].rstrip("\r\n").split(",")
    fields[header.index("tempi")] = "abc"
    return lines[:4] + [",".join(fields) + "\n"] + lines[5:]


def too_much_co2(lines):
    header = lines[0].rstrip("\r\n").split(",")
    fields = lines[7].rstrip("\r\n").split(",")
    fields[header.index("zetaco2")] = "0.9"
    fields[header.index("zetao2")] = "0.5"
    return lines[:7] + [",".join(fields) + "\n"] + lines[8:]


@pytest.mark.parametrize("edit", [bad_temperature, too_much_co2, lambda lines: lines[:12]],
                         ids=["field", "nitrogen", "missing layers"])
def test_a_profile_refused_says_what_skycalc_says(profile_copy, edit):
    path = profile_copy("brouillard.csv", "mauvais.csv", edit)
    status, out, err = run_cli("--profile", str(path), "column")
    assert (status, out) == (1, "") and err.startswith("skycalc : Profil « mauvais.csv »")
    for call in (lambda: skycalc.column(profile=path), lambda: skycalc.view(profile=str(path)),
                 lambda: skycalc.sound([0.5, 1], profile=path)):
        with pytest.raises(ValueError) as error:
            call()
        assert err == f"skycalc : {error.value}\n"


@pytest.mark.parametrize("language, reason", [
    ({"LC_ALL": "C"}, "No such file or directory"),
    ({"LC_ALL": "fr_FR.UTF-8"}, "Aucun fichier ou dossier de ce type"),
    ({"LC_ALL": "", "LANG": "fr_FR.UTF-8"}, "Aucun fichier ou dossier de ce type"),
])
def test_a_profile_that_cannot_be_read(tmp_path, monkeypatch, language, reason):
    if "fr_FR.UTF-8" in language.values() and not french_locale_exists():
        pytest.skip("the locale fr_FR.UTF-8 is not generated on this machine (scripts/deps generates it)")
    # The session's language, read when the file is refused.
    monkeypatch.delenv("LANGUAGE", raising=False)
    for name, value in language.items():
        monkeypatch.setenv(name, value)
    path = tmp_path / "absent.csv"
    status, _, err = run_cli("--profile", str(path), "column", env=language)
    with pytest.raises(ValueError) as error:
        skycalc.light(0.5, profile=path)
    assert str(error.value) == f"Profil « absent.csv » : le fichier ne peut pas être ouvert ({reason})"
    assert status == 1 and err == f"skycalc : {error.value}\n"


@pytest.mark.parametrize("sizes, message", [
    ([0.05, 0.1, 1, 2, 2.5, "3"], "3 tailles de goutte ramenées entre 0,1 et 2 mm"),
    ("0,01", "1 taille de goutte ramenée entre 0,1 et 2 mm"),
    ([0.1, 0.5, 2], None),
    ([], None),
])
def test_one_warning_per_call_for_sizes_held(sizes, message):
    for function in FUNCTIONS:
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            function(sizes)
        assert [str(w.message) for w in caught] == ([message] if message else [])
        # Where the caller called.
        assert all(w.category is UserWarning and w.filename == __file__ for w in caught)


def test_a_warning_raised_as_an_error_returns_nothing():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(UserWarning, match="1 taille de goutte ramenée"):
            skycalc.light([0.5, 3])


def percent_saturation(lines):
    """The saturation of layers 5 and 6 written as a percentage."""
    header = lines[0].rstrip("\r\n").split(",")
    for layer in (5, 6):
        fields = lines[layer].rstrip("\r\n").split(",")
        fields[header.index("saturation")] = "60"
        lines[layer] = ",".join(fields) + "\n"
    return lines


def test_implausible_values_warn_once_each_and_are_used(profile_copy):
    path = profile_copy("brouillard.csv", "pourcent.csv", percent_saturation)
    status, out, err = run_cli("--profile", str(path), "column", "--format", "csv")
    expected = [f"Profil « pourcent.csv », ligne {line}, champ « saturation » : « 60 » est hors de la plage "
                "plausible 0 … 3 (un multiple de la limite de condensation, pas un pourcentage) ; valeur acceptée"
                for line in (6, 7)]
    assert status == 0 and err == "".join(f"skycalc : attention : {w}\n" for w in expected)
    for call in (lambda: skycalc.column(profile=path), lambda: skycalc.view(profile=path),
                 lambda: skycalc.sound([0.5, 1], profile=path)):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            call()
        assert [str(w.message) for w in caught] == expected
        assert all(w.category is UserWarning and w.filename == __file__ for w in caught)
    # Used as given: the figures are the command line's.
    header, rows = cli_csv("--profile", str(path), "column")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        column = skycalc.column(profile=path)
    assert [float(r[header.index("zetah2ovap")]) for r in rows] == list(column["zetah2ovap"])


def test_the_example_profiles_give_no_warning():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        for example in sorted(PROFILES.glob("*.csv")):
            skycalc.column(profile=example)


def test_a_refusal_writes_its_numbers_with_a_point(profile_copy):
    path = profile_copy("brouillard.csv", "chaud.csv", too_much_co2)
    with pytest.raises(ValueError) as error:
        skycalc.column(profile=path)
    assert "« zetao2 » 0.5 + « zetaco » 1.2E-7 + « zetaco2 » 0.9" in str(error.value)
    assert "le reste d'azote serait -0.40431301 ;" in str(error.value)
