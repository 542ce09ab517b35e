// A call's arguments turned into the session's one request: which parts,
// the droplet sizes as texts, the source, exactness and threads. Everything
// a person can get wrong in the call's form (an unknown keyword, an argument
// given twice, one of the wrong kind) is refused here in French, as
// TypeError; what the request holds wrongly (a variant that is not 1, 2 or 3,
// a number of threads out of range) is the session's to refuse.
#pragma once

#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/session/request.h"

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

namespace skycalc_python {

// How an estimate's sources are computed when they are not the one request
// of this process: on a Dask client's workers, a chunk of sources per task,
// or here one chunk at a time, a source refused skipped (skycalc/_ensemble.py).
enum class Refused { Raise, Skip };
struct Distribution {
    pybind11::object client;  // None: no cluster
    Refused errors = Refused::Raise;
    pybind11::object chunk;  // the sources per task, an integer; None: chosen
    // The sources as given (a sequence for an ensemble), the keyword they
    // were given under ("variant", "profile", "atmosphere", "sounding"; empty
    // for none), the sounding's top, the threads of each call.
    std::string kind;
    pybind11::object sources;
    pybind11::object top;
    pybind11::object jobs;
};

// A call's request, and whether its sources were given as a sequence (an
// ensemble: every result then has a leading `source` dimension).
struct CallRequest {
    atmosphere::session::Request request;
    bool ensemble = false;
    // Set when the call gives a client or errors="skip".
    std::optional<Distribution> distribution;
};

// The request of `section`'s function (column, view, light, radio, sound)
// called with `args` and `kwargs`. Runs Python code (a path's __fspath__, a
// size's __str__): call it with the interpreter's lock, before computing.
CallRequest RequestOf(atmosphere::Section section, const pybind11::args& args, const pybind11::kwargs& kwargs);

}  // namespace skycalc_python
