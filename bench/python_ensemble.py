#!/usr/bin/env python3
"""An ensemble of 1 000 profiles × 191 droplet sizes of the three estimates
from Python: on one thread, on N threads (jobs=N), and on a local Dask
cluster of 2 worker processes of one thread each (client=), in one run:

    PYTHONPATH=build/python /usr/bin/python3 bench/python_ensemble.py [REPETITIONS]

The profiles are noisy copies of profiles/brouillard.csv (each layer's
temperature shifted by N(0, 1 K), NumPy's generator with a fixed seed),
written to a temporary folder. The runs alternate, so that they share the
machine's load; the script prints the medians of their real times, each
over the one thread's (its floor), and checks that every way gives the same
figures, bit for bit. Then the cluster's own cost: the real time of a task
that computes almost nothing (one source, one size, chunk=1), and the
ensemble size from which the cluster is faster than one thread.
"""

import os
import pathlib
import statistics
import sys
import tempfile
import time

import numpy as np
from dask.distributed import Client, LocalCluster

import skycalc

SOURCE = pathlib.Path(__file__).resolve().parent.parent
SIZES = np.round(np.arange(0.1, 2.001, 0.01), 2)
ESTIMATES = (skycalc.light, skycalc.radio, skycalc.sound)


def profiles(folder, count, seed=2026):
    rng = np.random.default_rng(seed)
    lines = (SOURCE / "profiles" / "brouillard.csv").read_text(encoding="utf-8").splitlines()
    at = lines[0].split(",").index("tempi")
    paths = []
    for n in range(count):
        rows = [lines[0]]
        for line, shift in zip(lines[1:], np.round(rng.normal(0.0, 1.0, len(lines) - 1), 2)):
            fields = line.split(",")
            fields[at] = f"{float(fields[at]) + shift:.2f}"
            rows.append(",".join(fields))
        path = folder / f"brouillard-{n:04d}.csv"
        path.write_text("\n".join(rows) + "\n", encoding="utf-8")
        paths.append(path)
    return paths


def timed(compute):
    start = time.perf_counter()
    results = compute()
    return time.perf_counter() - start, results


def three(paths, **how):
    return [estimate(SIZES, profile=paths, **how) for estimate in ESTIMATES]


def same(a, b):
    return all(x[k].tobytes() == y[k].tobytes() for x, y in zip(a, b) for k in x) and \
        all(x.total[k].tobytes() == y.total[k].tobytes() for x, y in zip(a, b) for k in x.total)


def main():
    repetitions = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    threads = len(os.sched_getaffinity(0))
    with tempfile.TemporaryDirectory() as folder:
        paths = profiles(pathlib.Path(folder), 1000)
        start = time.perf_counter()
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=":0",
                          host="127.0.0.1") as cluster, Client(cluster) as client:
            print(f"cluster of 2 workers started in {time.perf_counter() - start:.2f} s")
            ways = {"one thread (jobs=1)": {"jobs": 1}, "2 threads (jobs=2)": {"jobs": 2},
                    f"{threads} threads (jobs={threads})": {"jobs": threads},
                    "2-worker cluster (client=)": {"client": client}}
            times = {name: [] for name in ways}
            floor = None
            for _ in range(repetitions):
                for name, how in ways.items():
                    seconds, results = timed(lambda: three(paths, **how))
                    times[name].append(seconds)
                    floor = floor or results
                    assert same(results, floor), name
            one = statistics.median(times["one thread (jobs=1)"])
            print(f"1000 profiles x {len(SIZES)} sizes, light radio sound, medians of {repetitions} runs:")
            for name, seconds in times.items():
                median = statistics.median(seconds)
                print(f"  {name}: {median:.3f} s, {median / one:.2f} of one thread, "
                      f"{median / 1000 * 1e3:.3f} ms per source")

            # A task that computes almost nothing: its real time is the
            # cluster's cost of a task (scheduling, sending, gathering).
            tiny = [paths[0]] * 200
            overhead = []
            for _ in range(repetitions):
                seconds, _ = timed(lambda: skycalc.sound(0.5, profile=tiny, client=client, chunk=1))
                floor_seconds, _ = timed(lambda: skycalc.sound(0.5, profile=tiny, jobs=1))
                overhead.append((seconds - floor_seconds) / len(tiny))
            print(f"a task of one source at one size: {statistics.median(overhead) * 1e3:.3f} ms of real time "
                  "beyond its computing")

            # From which ensemble size the cluster beats one thread.
            print("ensemble size: one thread, cluster (light radio sound, 191 sizes, medians)")
            for count in (5, 10, 20, 50, 100, 300):
                serial = statistics.median(timed(lambda: three(paths[:count], jobs=1))[0] for _ in range(repetitions))
                spread = statistics.median(timed(lambda: three(paths[:count], client=client))[0]
                                           for _ in range(repetitions))
                print(f"  {count}: {serial * 1e3:.1f} ms, {spread * 1e3:.1f} ms ({spread / serial:.2f})")


if __name__ == "__main__":
    main()
