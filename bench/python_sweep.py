#!/usr/bin/env python3
"""A sweep of 10 000 droplet sizes of the three estimates from Python, against
the same sweep by the command line, in one run, on 1, 2, 4 and 8 processors
(where the process may run on that many):

    PYTHONPATH=build/python /usr/bin/python3 bench/python_sweep.py build/skycalc [REPETITIONS]

The command line writes its CSV to /dev/null:
    skycalc --variant 3 --droplet 0.1:1.99981:0.00019 light radio sound --format csv --jobs N
Python computes skycalc.light, skycalc.radio and skycalc.sound on the same
sizes (the command line's texts of them), as float64 arrays, with jobs=N.
For each N both run on the same N processors (the process's affinity, which
the command line inherits). The runs alternate, so that both share the
machine's load; the script prints the medians of their real and processor
times, and Python's over the command line's.
"""

import csv
import io
import os
import resource
import statistics
import subprocess
import sys
import time

import skycalc

SWEEP = ["--variant", "3", "--droplet", "0.1:1.99981:0.00019"]


def command_line(program, jobs):
    """The real and processor time of one run of the command line."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([program, *SWEEP, "light", "radio", "sound", "--format", "csv", "--jobs", str(jobs)], check=True,
                   stdout=subprocess.DEVNULL)
    real = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return real, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def python(sizes, jobs):
    start, cpu = time.perf_counter(), time.process_time()
    for estimate in (skycalc.light, skycalc.radio, skycalc.sound):
        estimate(sizes, variant=3, jobs=jobs)
    return time.perf_counter() - start, time.process_time() - cpu


def main():
    program = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    out = subprocess.run([program, *SWEEP, "sound", "--format", "csv"], check=True, capture_output=True,
                         text=True).stdout
    records = list(csv.DictReader(io.StringIO(out, newline="")))
    sizes = [record["taille"] for record in records if record["couche"] == "1"]
    assert len(sizes) == 10000

    allowed = sorted(os.sched_getaffinity(0))
    print(f"{len(sizes)} sizes, light radio sound, medians of {repetitions} runs")
    for jobs in (1, 2, 4, 8):
        if jobs > len(allowed):
            continue
        os.sched_setaffinity(0, allowed[:jobs])
        cli, py = [], []
        for _ in range(repetitions):
            cli.append(command_line(program, jobs))
            py.append(python(sizes, jobs))
        cli_real, cli_cpu = (statistics.median(times) for times in zip(*cli))
        py_real, py_cpu = (statistics.median(times) for times in zip(*py))
        print(f"{jobs} processor(s): command line (CSV to /dev/null) real {cli_real:.3f} s, processor "
              f"{cli_cpu:.3f} s; Python (float64 arrays) real {py_real:.3f} s, processor {py_cpu:.3f} s; "
              f"Python / command line: real {py_real / cli_real:.2f}, processor {py_cpu / cli_cpu:.2f}")
    os.sched_setaffinity(0, allowed)


if __name__ == "__main__":
    main()
