"""Sweeps on several threads: the interpreter's lock released while they
compute, and the same figures on any number of threads."""

import threading
import time

import numpy as np
import pytest

import skycalc
from conftest import assert_same_doubles


def test_another_thread_runs_during_a_sweep():
    # The other thread notes the time about every millisecond it runs.
    times = []
    stop = threading.Event()

    def note():
        last = 0.0
        while not stop.is_set():
            now = time.perf_counter()
            if now - last >= 0.001:
                times.append(now)
                last = now

    thread = threading.Thread(target=note)
    thread.start()
    try:
        sizes = np.linspace(0.1, 2, 40000)
        start = time.perf_counter()
        skycalc.light(sizes, variant=3, jobs=1)
        end = time.perf_counter()
    finally:
        stop.set()
        thread.join()
    # Held by the call, the lock would let the other thread run only within a
    # switch interval (5 ms) of the call's start and end, not in its middle half.
    quarter = (end - start) / 4
    assert quarter > 0.025
    assert any(start + quarter < t < end - quarter for t in times)


@pytest.mark.parametrize("exact", [False, True])
@pytest.mark.parametrize("function", [skycalc.light, skycalc.radio, skycalc.sound], ids=lambda f: f.__name__)
def test_the_same_figures_on_any_number_of_threads(function, exact):
    sizes = np.linspace(0.1, 2, 301)
    one = function(sizes, variant=2, jobs=1, exact=exact)
    for jobs in (2, 7, None):
        other = function(sizes, variant=2, jobs=jobs, exact=exact)
        for key in one:
            if exact:
                assert np.array_equal(other[key], one[key]), key
            else:
                assert_same_doubles(other[key], one[key])
        for key in one.total:
            if exact:
                assert np.array_equal(other.total[key], one.total[key]), key
            else:
                assert_same_doubles(other.total[key], one.total[key])


def test_calls_from_several_threads_at_once():
    sizes = np.linspace(0.1, 2, 2000)
    expected = skycalc.sound(sizes, variant=3, jobs=1)
    results = [None] * 4

    def call(k):
        results[k] = skycalc.sound(sizes, variant=3, jobs=2)

    threads = [threading.Thread(target=call, args=(k,)) for k in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for result in results:
        for key in expected:
            assert_same_doubles(result[key], expected[key])
