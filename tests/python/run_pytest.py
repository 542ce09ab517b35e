#!/usr/bin/env python3
"""Runs pytest on the files given, or reports CTest's "skipped" (status 77)
naming what is missing."""

import importlib.util
import sys


def main():
    missing = [name for name in ("pytest", "numpy") if importlib.util.find_spec(name) is None]
    if missing:
        print(f"SKIPPED: missing {', '.join('python3-' + name for name in missing)} (scripts/deps installs them)")
        return 77
    import pytest
    return pytest.main(["-p", "no:cacheprovider", "-q", *sys.argv[1:]])


# Only when run: a Dask worker process that a test starts imports this file
# again, as the main module of its parent.
if __name__ == "__main__":
    sys.exit(main())
