#!/usr/bin/env python3
"""Runs pytest on the files given, or reports CTest's "skipped" (status 77)
naming what is missing."""

import importlib.util
import sys

missing = [name for name in ("pytest", "numpy") if importlib.util.find_spec(name) is None]
if missing:
    print(f"SKIPPED: missing {', '.join('python3-' + name for name in missing)} (scripts/deps installs them)")
    sys.exit(77)

import pytest  # noqa: E402

sys.exit(pytest.main(["-p", "no:cacheprovider", "-q", *sys.argv[1:]]))
