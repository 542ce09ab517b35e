"""The browser's examples of the documents, as written: each ```js block of
README.md and docs/*.md (but those that say why they are not run) runs in
the page of the site, in Chromium, to its end without an error."""

import os
import re
import sys
from pathlib import Path

import pytest

SOURCE = Path(os.environ["SKYCALC_SOURCE"])
SITE = Path(os.environ["SKYCALC_WEB_SITE"])
sys.path.insert(0, str(SOURCE / "tests" / "web"))
import served_site as web  # noqa: E402

FENCE = re.compile(r"^```js\n(.*?)^```", re.M | re.S)
NOT_RUN = re.compile(r"<!--\s*not run:[^>]*-->\s*$")


def examples():
    found = []
    for document in [SOURCE / "README.md", *sorted((SOURCE / "docs").glob("*.md"))]:
        text = document.read_text(encoding="utf-8")
        for match in FENCE.finditer(text):
            before = text[:match.start()].rstrip("\n").rsplit("\n", 1)[-1]
            if not NOT_RUN.search(before):
                line = text.count("\n", 0, match.start()) + 1
                found.append(pytest.param(match.group(1), id=f"{document.name}:{line}"))
    return found


# The block, its static imports made dynamic, in an async function; its
# outcome: done, or the error it raised.
RUN = """
const [code, done] = arguments;
const body = code.replace(/^import (\\{[^}]*\\}) from ('[^']*');$/gm, 'const $1 = await import($2);');
const AsyncFunction = Object.getPrototypeOf(async function () {}).constructor;
new AsyncFunction(body)().then(() => done({ ok: true }), (error) => done({ error: String(error) }));
"""


@pytest.fixture(scope="module")
def page():
    with web.served(SITE) as address, web.browser() as driver:
        web.open_page(driver, address)
        yield driver


def test_there_are_examples():
    assert examples(), "no ```js example in the documents"


@pytest.mark.parametrize("code", examples())
def test_the_example_runs(page, code):
    assert page.execute_async_script(RUN, code) == {"ok": True}
