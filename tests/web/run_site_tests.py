#!/usr/bin/python3
"""Runs the browser tests, or reports CTest's "skipped" (status 77) when the
site was not built (scripts/build-web builds it)."""

import os
import sys
from pathlib import Path

site = Path(os.environ["SKYCALC_WEB_SITE"])
if not (site / "skycalc_core.wasm").is_file():
    print(f"SKIPPED: the site is not built in {site} (scripts/build-web builds it)")
    sys.exit(77)
# tests/web on the path: served_site.py.
sys.path.insert(0, str(Path(__file__).parent))

import pytest  # noqa: E402

sys.exit(pytest.main(["-p", "no:cacheprovider", "-q", *sys.argv[1:]]))
