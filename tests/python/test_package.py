"""The package as it is installed and as an editor reads it: the files
`cmake --install --component python` puts in place, the folder where
Debian's Python finds them under /usr and under a prefix like /usr/local,
the installed copy imported and computing; the type stubs naming every public function, its
parameters, every key of every result and what each array holds; the
docstrings carrying the signatures and every key."""

import ast
import inspect
import os
import site
import subprocess
import sys
import sysconfig
from collections.abc import Mapping
from pathlib import Path

import numpy as np
import pytest

import skycalc

BUILD = Path(os.environ["SKYCALC_BUILD"])
STUBS = Path(skycalc.__file__).with_name("_skycalc.pyi")
PACKAGE_FILES = {"__init__.py", "_layers.py", "_labels.py", "_ensemble.py", "_skycalc.pyi", "py.typed",
                 "_skycalc" + sysconfig.get_config_var("EXT_SUFFIX")}
ESTIMATES = {"light": skycalc.light, "radio": skycalc.radio, "sound": skycalc.sound}
# What an array of each stub type holds.
DTYPE_KINDS = {"Floats": "f", "Integers": "i", "Texts": "U"}


# The folder chosen for the package (-DSKYCALC_PYTHON_INSTALL_DIR), or empty
# for the default, which follows the prefix.
CHOSEN_DIR = os.environ.get("SKYCALC_PYTHON_INSTALL_DIR", "")
VERSIONED_DIR = f"lib/python{sys.version_info.major}.{sys.version_info.minor}/dist-packages"


def install(prefix, destdir=None):
    """`cmake --install` of the Python package alone, under PREFIX (and DESTDIR)."""
    env = {k: v for k, v in os.environ.items() if k != "DESTDIR"}
    if destdir is not None:
        env["DESTDIR"] = str(destdir)
    done = subprocess.run([os.environ["CMAKE"], "--install", str(BUILD), "--component", "python",
                           "--prefix", str(prefix)], capture_output=True, text=True, timeout=300, env=env)
    assert done.returncode == 0, done.stdout + done.stderr


@pytest.fixture(scope="module")
def installed(tmp_path_factory):
    """The folder holding the package `cmake --install` puts in a fresh prefix
    like /usr/local."""
    prefix = tmp_path_factory.mktemp("root") / "usr" / "local"
    install(prefix)
    return prefix / (CHOSEN_DIR or VERSIONED_DIR)


@pytest.mark.skipif(CHOSEN_DIR != "", reason="a folder chosen for every prefix")
@pytest.mark.parametrize("prefix", ["/usr", "/usr/local"])
def test_debians_python_finds_the_package_where_the_install_puts_it(tmp_path, prefix):
    # Debian's interpreter, its /usr moved under a temporary folder: the
    # folders it reads for that /usr (for /usr/local among them,
    # lib/python3.X/dist-packages), and nothing else of the machine's or
    # of PYTHONPATH. /usr is installed with DESTDIR, as the package is made.
    if not any(path.endswith("/dist-packages") for path in site.getsitepackages()):
        pytest.skip(f"{sys.executable} is not Debian's Python (no dist-packages)")
    if prefix == "/usr":
        install(prefix, destdir=tmp_path)
    else:
        install(f"{tmp_path}{prefix}")
    script = ("import site, sys; [site.addsitedir(path) for path in site.getsitepackages([sys.argv[1]])]; "
              "import skycalc; print(skycalc.__file__)")
    done = subprocess.run([sys.executable, "-I", "-c", script, str(tmp_path / "usr")], capture_output=True,
                          text=True, timeout=60, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    expected = "lib/python3/dist-packages" if prefix == "/usr" else VERSIONED_DIR
    assert Path(done.stdout.strip()) == tmp_path / prefix.lstrip("/") / expected / "skycalc" / "__init__.py"


def test_install_puts_the_package_and_nothing_else_there(installed):
    assert {path.name for path in installed.iterdir()} == {"skycalc"}
    assert {path.name for path in (installed / "skycalc").iterdir()} == PACKAGE_FILES


def test_the_installed_copy_imports_and_computes_as_the_build_does(installed):
    script = ("import skycalc; print(skycalc.__file__); "
              "print(repr(skycalc.sound(variant=3, droplet=[0.5, 1.0]).total['son10000hz'].tolist()))")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60,
                          env={**os.environ, "PYTHONPATH": str(installed)}, cwd=installed.parent)
    assert done.returncode == 0, done.stderr
    where, figures = done.stdout.splitlines()
    assert Path(where).parent == installed / "skycalc"
    assert figures == repr(skycalc.sound([0.5, 1.0], variant=3).total["son10000hz"].tolist())


def stub_tree():
    return ast.parse(STUBS.read_text(encoding="utf-8"))


def stub_classes():
    return {node.name: node for node in stub_tree().body if isinstance(node, ast.ClassDef)}


def stub_fields(name):
    """A TypedDict's keys and their types' names."""
    return {node.target.id: ast.unparse(node.annotation)
            for node in stub_classes()[name].body if isinstance(node, ast.AnnAssign)}


def stub_literal(name):
    """The strings of a Literal[...] alias."""
    for node in stub_tree().body:
        if isinstance(node, ast.Assign) and node.targets[0].id == name:
            return {element.value for element in node.value.slice.elts}
    raise AssertionError(f"no alias {name} in the stubs")


def package_classes():
    """The classes the package's own Python files define (they need no stub)."""
    return {node.name for path in Path(skycalc.__file__).parent.glob("_*.py")
            for node in ast.parse(path.read_text(encoding="utf-8")).body if isinstance(node, ast.ClassDef)}


def test_stubs_name_every_public_function_and_class():
    names = set(stub_functions()) | set(stub_classes()) | package_classes()
    public = set(skycalc.__all__)
    assert public <= names
    assert {name for name in names if hasattr(skycalc, name)} == public
    assert public == {name for name in dir(skycalc) if not name.startswith("_")}


def stub_functions():
    """Each function's definition in the stubs: of overloads the first, whose
    defaults are the function's; for a name declared of a callable protocol
    its __call__, without self. The module's private functions aside."""
    functions = {}
    for node in stub_tree().body:
        if isinstance(node, ast.FunctionDef) and not node.name.startswith("_"):
            functions.setdefault(node.name, node)
        elif isinstance(node, ast.AnnAssign) and ast.unparse(node.annotation) in stub_classes():
            protocol = stub_classes()[node.annotation.id]
            [call] = [n for n in protocol.body if isinstance(n, ast.FunctionDef) and n.name == "__call__"]
            assert call.args.args[0].arg == "self"
            functions[node.target.id] = ast.FunctionDef(
                name=node.target.id, args=ast.arguments(
                    posonlyargs=[], args=call.args.args[1:], kwonlyargs=call.args.kwonlyargs,
                    kw_defaults=call.args.kw_defaults, defaults=call.args.defaults))
    return functions


def test_stubs_give_each_function_its_parameters():
    functions = stub_functions()
    assert set(functions) == {"column", "view", *ESTIMATES}
    for node in functions.values():
        arguments = node.args
        stub = ([(a.arg, inspect.Parameter.POSITIONAL_OR_KEYWORD) for a in arguments.args]
                + [(a.arg, inspect.Parameter.KEYWORD_ONLY) for a in arguments.kwonlyargs])
        stub_defaults = [ast.literal_eval(d) for d in arguments.defaults] + [
            inspect.Parameter.empty if d is None else ast.literal_eval(d) for d in arguments.kw_defaults]
        parameters = inspect.signature(getattr(skycalc, node.name)).parameters.values()
        assert [(p.name, p.kind) for p in parameters] == stub, node.name
        # The defaults of the positional parameters are the last ones.
        actual = [p.default for p in parameters]
        assert actual[len(actual) - len(stub_defaults):] == stub_defaults, node.name


@pytest.mark.parametrize("exact", [False, True])
@pytest.mark.parametrize("name, stub", [("column", "Column"), ("view", "View")])
def test_stubs_give_each_key_of_the_column_and_view_with_its_type(name, stub, exact):
    result = getattr(skycalc, name)(variant=2, exact=exact)
    fields = stub_fields(stub + ("Texts" if exact else ""))
    assert list(fields) == list(result)
    for key, type_name in fields.items():
        assert result[key].dtype.kind == DTYPE_KINDS[type_name], key
        assert result[key].shape == (20,), key


@pytest.mark.parametrize("name", ESTIMATES)
def test_stubs_give_each_key_and_total_of_the_estimates(name):
    result = ESTIMATES[name](0.5)
    assert stub_literal(name.capitalize() + "Key") == set(result)
    assert stub_literal(name.capitalize() + "TotalKey") == set(result.total)


def test_stubs_give_the_properties_of_estimates():
    properties = {node.name for node in stub_classes()["Estimates"].body
                  if isinstance(node, ast.FunctionDef) and not node.name.startswith("_")}
    public = {name for name in dir(skycalc.Estimates) if not name.startswith("_")}
    assert public - {name for name in dir(Mapping) if not name.startswith("_")} == properties
    assert isinstance(skycalc.sound(1), Mapping)


def documented_keys(doc, heading):
    """The keys listed, one a line, under `heading` in a docstring."""
    lines = doc.split(heading, 1)[1].split("\n\n", 1)[0].splitlines()[1:]
    return [line.split()[0] for line in lines]


def test_docstrings_carry_the_signature_and_list_every_key():
    assert skycalc.__doc__ and skycalc._skycalc.__doc__ and skycalc.Estimates.__doc__
    for name in ("column", "view", *ESTIMATES):
        # Python takes the signature from the docstring's first line (help,
        # inspect) and leaves the rest as the docstring.
        function = getattr(skycalc, name)
        assert function.__text_signature__ is not None, name
        assert function.__doc__.split("\n", 1)[0] and name + "(" not in function.__doc__.split("\n", 1)[0]
    for name in ("column", "view"):
        doc = getattr(skycalc, name).__doc__
        assert documented_keys(doc, "Keys (arrays of 20, layer 1 first):") == list(getattr(skycalc, name)())
    for name, function in ESTIMATES.items():
        result = function(0.5)
        assert documented_keys(function.__doc__, "Per-layer keys (r[key]):") == list(result), name
        assert documented_keys(function.__doc__, "Totals (r.total[key]):") == list(result.total), name


def test_docstrings_say_which_figures_the_model_does_not_store():
    doc = skycalc.view.__doc__
    unstored = [line.split()[0] for line in doc.splitlines() if "not stored by the model" in line]
    assert unstored == ["pression", "temperature"]
    assert "integers" in next(line for line in doc.splitlines() if line.strip().startswith("altitude"))
    # The stubs say the same.
    view = STUBS.read_text(encoding="utf-8").split("class View(TypedDict):", 1)[1].split("class", 1)[0]
    assert [line.split(":")[0].strip() for line in view.splitlines() if "not stored" in line] == unstored
    assert np.issubdtype(skycalc.view()["altitude"].dtype, np.integer)
