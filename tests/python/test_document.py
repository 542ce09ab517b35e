"""The Python document's first examples, as written: the set-up line run in a
shell with the build's package, and the matplotlib sweep run headless (Agg),
its plotted points against the command line's sweep."""

import os
import re
import subprocess

import matplotlib
import numpy as np

matplotlib.use("Agg")  # headless, whatever the environment says
import matplotlib.pyplot as plt  # noqa: E402

from conftest import SOURCE, assert_same_doubles, model_double, sweep_csv

BUILD = os.environ["SKYCALC_BUILD"]


def python_section():
    """The document's part before its labelled results."""
    document = (SOURCE / "docs" / "python.md").read_text(encoding="utf-8")
    return document.split("\n## Labelled results", 1)[0]


def code_blocks(text):
    """The fenced code blocks' texts (a console block's command lines without
    their prompt)."""
    blocks = []
    for language, body in re.findall(r"^```(\w*)\n(.*?)^```", text, re.S | re.M):
        blocks.append("".join(line[2:] + "\n" for line in body.splitlines() if line.startswith("$ "))
                      if language == "console" else body)
    return blocks


def test_the_set_up_line_prints_the_totals_it_says():
    section = python_section()
    [command] = [block.strip() for block in code_blocks(section) if block.startswith("PYTHONPATH=build/python ")]
    printed = re.search(r"^\$ PYTHONPATH.*\n(.*)\n```", section, re.M).group(1)
    # The build's package, wherever the build is.
    done = subprocess.run(["sh", "-c", command.replace("build/python", os.path.join(BUILD, "python"), 1)],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == printed
    rows = sweep_csv("--variant", "3", "--droplet", "0.5", "--droplet", "1", "sound")
    assert np.array2string(np.array([float(t) for t in rows.texts("son10000hz", total=True)])) == printed


def test_the_plot_draws_the_command_lines_sweep(tmp_path, monkeypatch):
    [example] = [block for block in code_blocks(python_section()) if "import matplotlib" in block]
    assert len(example.splitlines()) == 5
    monkeypatch.chdir(tmp_path)
    plt.close("all")
    exec(compile(example, "python.md", "exec"), {})
    assert (tmp_path / "son.png").read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
    x, y = plt.gca().lines[0].get_xydata().T
    rows = sweep_csv("--variant", "3", "--droplet", "0.1:2:0.01", "sound")
    assert len(x) == 191
    assert_same_doubles(x, [model_double(text) for text in rows.size_texts("taille")])
    assert_same_doubles(y, [float(text) for text in rows.texts("son10000hz", total=True)])
    plt.close("all")
