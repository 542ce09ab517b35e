// The module's functions: each call's arguments made into the session's
// request (arguments.h), its answer computed by the session on its threads
// without the interpreter's lock, and turned into NumPy arrays; and the
// class of the estimates' results.
#pragma once

#include "atmosphere/catalogue/catalogue.h"

#include <pybind11/pybind11.h>

#include <string>

namespace skycalc_python {

struct Estimates {
    std::string estimate;  // "light", "radio" or "sound"
    // "variante 3", "profil brouillard.csv"; for an ensemble, the tuple of
    // its sources' names, as `sources` always is.
    pybind11::object source;
    pybind11::tuple sources;
    pybind11::dict layers;  // key: (sizes, 20)
    pybind11::dict totals;  // key: (sizes,)
    pybind11::object taille;
    pybind11::object tgoutte;
};

// The call of `section`'s function: column() and view() give a dict of
// arrays of 20, the estimates an Estimates. Every size and the source are
// read first, each warning given (UserWarning); an error raises and returns
// nothing.
pybind11::object Call(atmosphere::Section section, const pybind11::args& args, const pybind11::kwargs& kwargs);

// The class Estimates, in `module`.
void BindEstimates(pybind11::module_& module);

}  // namespace skycalc_python
