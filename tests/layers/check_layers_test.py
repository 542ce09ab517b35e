#!/usr/bin/env python3
"""scripts/check-layers on small trees: an include that goes up, one into a
folder no layer knows, and a file in such a folder are each named, with the
line; includes that go down, and the tests' includes of anything, pass."""

import pathlib
import subprocess
import sys
import tempfile

script = pathlib.Path(sys.argv[1])


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(script), "--root", root], capture_output=True, text=True)
        return done.returncode, done.stderr


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


down = {
    "numeric/extended.h": "#pragma once\n#include <cstdint>\n",
    "atmosphere/model/column.h": '#pragma once\n#include "numeric/extended.h"\n',
    "atmosphere/report/csv.cpp": '#include "atmosphere/model/column.h"\n#include "numeric/extended.h"\n',
    "tests/any_test.cpp": '#include "atmosphere/window/form.h"\n#include "cli/cli.h"\n',
}
status, err = run(down)
check(status == 0 and err == "", f"includes that go down refused: {status} {err!r}")

cases = [
    ("an include that goes up",
     {"numeric/extended.h": '#pragma once\n\n#include "atmosphere/model/column.h"\n'},
     "numeric/extended.h:3: includes atmosphere/model/column.h: numeric does not stand on atmosphere/model"),
    ("a platform file that includes the atmosphere",
     {"platform/forms.cpp": '#include "platform/forms.h"\n#include "atmosphere/session/limits.h"\n'},
     "platform/forms.cpp:2: includes atmosphere/session/limits.h: platform does not stand on atmosphere/session"),
    ("a sideways include between two layers of one height",
     {"atmosphere/sweep/sweep.cpp": '#include "atmosphere/catalogue/catalogue.h"\n'},
     "atmosphere/sweep/sweep.cpp:1: includes atmosphere/catalogue/catalogue.h: atmosphere/sweep does not stand on atmosphere/catalogue"),
    ("an include of a folder no layer knows",
     {"cli/main.cpp": '#include "elsewhere/thing.h"\n'},
     "cli/main.cpp: includes elsewhere/thing.h, in no layer of scripts/check-layers"),
    ("a file of a folder no layer knows",
     {"elsewhere/thing.cpp": "int x;\n"},
     "elsewhere/thing.cpp: its folder « elsewhere » is in no layer of scripts/check-layers"),
]
for what, files, message in cases:
    status, err = run({**down, **files})
    check(status == 1, f"{what}: status {status}")
    check(message in err, f"{what}: {err!r} does not say {message!r}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
