"""An estimate's sources computed as several calls: on a Dask cluster (client=),
a chunk of sources per task, each task calling skycalc in its worker; or in
this process with errors="skip". The answer is the one request's, bit for
bit, its sources in order; a source refused does not lose the others.

The compiled module reads the call (its refusals of the call's form and of
the sizes come first) and hands it here (compute)."""

import math
import os
import warnings
from collections import namedtuple

import numpy as np

from . import _skycalc

# A source refused: its place among the sources given (0 first), the source
# as given (a variant, a path, a key) and skycalc's French message.
Refusal = namedtuple("Refusal", ["index", "source", "message"])

# Tasks per thread of the cluster when the call does not choose `chunk`: a
# few, so that a slow worker does not hold the end back.
TASKS_PER_THREAD = 4


class EnsembleError(ValueError):
    """Sources of an ensemble refused, with errors="raise" (the default) and a
    client: str(error) is the first refused source's French message, what the
    call without a client says ("Profil « mauvais.csv », ligne 5, …");
    error.failures the tuple of every source refused, Refusal(index, source,
    message), in order; error.result the Estimates of the other sources (an
    ensemble of those, in order; None when the call names a single source)."""

    def __init__(self, failures, result):
        super().__init__(failures[0].message)
        self.failures = tuple(failures)
        self.result = result


def restore(state):
    """An Estimates made from its state (its pickle's)."""
    result = _skycalc.Estimates.__new__(_skycalc.Estimates)
    result.__setstate__(state)
    return result


def concatenate(results):
    """The ensembles `results` one after the other: one ensemble of all their
    sources, in order."""
    if len(results) == 1:
        return results[0]
    first = results[0]
    sources = tuple(name for result in results for name in result.sources)
    layers = {key: np.concatenate([result[key] for result in results]) for key in first}
    totals = {key: np.concatenate([result.total[key] for result in results]) for key in first.total}
    return restore((first.estimate, sources, sources, layers, totals, first.taille, first.tgoutte))


def single(result):
    """An ensemble of one source as the call of that source alone gives it."""
    layers = {key: result[key][0] for key in result}
    totals = {key: result.total[key][0] for key in result.total}
    return restore((result.estimate, result.sources[0], result.sources, layers, totals, result.taille,
                    result.tgoutte))


def call(section, droplets, kind, values, top, exact, jobs):
    """The compiled module's estimate of the sources `values` (an ensemble)."""
    arguments = {kind: list(values), "exact": exact, "jobs": jobs}
    if top is not None:
        arguments["top"] = top
    return getattr(_skycalc, section)(droplets, **arguments)


def quiet_in_this_worker():
    """The warnings of a task's calls are not shown in the worker: the caller
    gave them already. Only those of this module's calls are silenced."""
    warnings.filterwarnings("ignore", category=UserWarning, module=r"skycalc\._ensemble$")


def task(section, droplets, kind, values, top, exact, jobs, version, in_worker=True):
    """One chunk of sources, computed where the task runs: (their Estimates,
    the places in the chunk of those computed, [(place, message)] of those
    refused). A chunk whose call fails is computed again source by source."""
    if version != _skycalc.__version__:
        raise RuntimeError(f"skycalc {_skycalc.__version__} sur le travailleur, skycalc {version} chez l'appelant : "
                           "installez la même version partout, les chiffres en dépendent")
    if in_worker:
        quiet_in_this_worker()
    try:
        return call(section, droplets, kind, values, top, exact, jobs), list(range(len(values))), []
    except ValueError:
        pass
    kept, results, refused = [], [], []
    for place, value in enumerate(values):
        try:
            results.append(call(section, droplets, kind, [value], top, exact, jobs))
            kept.append(place)
        except ValueError as error:
            refused.append((place, str(error)))
    return (concatenate(results) if results else None), kept, refused


def checked(kind, values, top):
    """Each source read here, before any is computed, as the one request reads
    them: the warnings of all (recorded, in order) and the message of each
    source refused, by its place."""
    arguments = {} if top is None else {"top": top}
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            _skycalc.column(**{kind: list(values)}, **arguments)
            return list(caught), {}
        except ValueError:
            pass
    recorded, refused = [], {}
    for place, value in enumerate(values):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            try:
                _skycalc.column(**{kind: [value]}, **arguments)
            except ValueError as error:
                refused[place] = str(error)
        recorded.extend(caught)
    return recorded, refused


def for_workers(kind, value):
    """A source as a worker reads it: a file by its absolute path (a worker's
    folder is not the caller's), anything else as given."""
    if kind in ("profile", "sounding"):
        return os.path.abspath(os.fspath(value))
    return value


def chunks_of(count, chunk, client):
    if chunk is None:
        threads = sum(client.nthreads().values()) if client is not None else 1
        chunk = max(1, math.ceil(count / (TASKS_PER_THREAD * max(threads, 1))))
    return [range(start, min(start + chunk, count)) for start in range(0, count, chunk)]


def compute(section, droplets, clamped, kind, sources, ensemble, top, exact, jobs, client, errors, chunk):
    """The estimate `section` of the sizes `droplets` (texts the compiled
    module read, `clamped` its warning of the sizes held) for the sources
    given under `kind`: on `client`'s workers, or here."""
    if client is not None and not (hasattr(client, "submit") and hasattr(client, "gather")):
        raise TypeError("client incorrect : un dask.distributed.Client attendu, pas "
                        f"« {type(client).__name__} »")
    if not kind:
        # No source given: variant 1, as the one request takes it.
        kind, sources = "variant", 1
    values = list(sources) if ensemble else [sources]
    recorded, refused = checked(kind, values, top)
    # The warnings the call without a client gives, in its order: each
    # source's, then the sizes held; where the caller called.
    for warning in recorded:
        warnings.warn(warning.message, warning.category, stacklevel=2)
    if clamped:
        warnings.warn(clamped, UserWarning, stacklevel=2)

    good = [place for place in range(len(values)) if place not in refused]
    version = _skycalc.__version__
    if client is None:
        # Here, in one chunk, its warnings given above already.
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            outcomes = [task(section, droplets, kind, [values[p] for p in good], top, exact, jobs, version,
                             in_worker=False)] if good else []
        parts = [good] if good else []
    else:
        # Each task's calls on one thread unless `jobs` says otherwise: the
        # workers' threads run tasks side by side.
        task_jobs = 1 if jobs is None else jobs
        parts = [[good[k] for k in part] for part in chunks_of(len(good), chunk, client)]
        futures = [client.submit(task, section, droplets, kind, [for_workers(kind, values[p]) for p in part], top,
                                 exact, task_jobs, version, pure=False) for part in parts]
        outcomes = client.gather(futures)

    results = []
    for part, (result, _, failures) in zip(parts, outcomes):
        if result is not None:
            results.append(result)
        for place, message in failures:
            refused[part[place]] = message
    if results:
        result = concatenate(results)
    else:
        # None computed: an ensemble of no source, its keys and shapes.
        result = call(section, droplets, kind, [], top, exact, 1)
    failures = [Refusal(place, values[place], refused[place]) for place in sorted(refused)]

    if not failures:
        return result if ensemble else single(result)
    if errors == "skip" and ensemble:
        for failure in failures:
            warnings.warn(f"source {failure.index} ignorée : {failure.message}", UserWarning, stacklevel=2)
        return result
    raise EnsembleError(failures, result if ensemble else None)
