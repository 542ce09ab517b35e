// light(), radio() and sound(): an estimate's figures for many droplet sizes,
// computed by the reports' ordered sweep on several threads without the
// interpreter's lock, and the class of their result.
#pragma once

#include "atmosphere/catalogue/catalogue.h"

#include <pybind11/pybind11.h>

#include <string>

namespace skycalc_python {

struct Estimates {
    std::string estimate;   // "light", "radio" or "sound"
    std::string source;     // "variante 3", "profil brouillard.csv"
    pybind11::dict layers;  // key: (sizes, 20)
    pybind11::dict totals;  // key: (sizes,)
    pybind11::object taille;
    pybind11::object tgoutte;
};

// The estimate of `section` for the sizes of `droplet` over the column of
// `variant` or `profile`, on `jobs` threads (None: one per core), the figures
// as float64 or as exact texts. Every size and the profile are read first;
// an error raises and returns nothing.
Estimates ComputeEstimates(atmosphere::Section section, pybind11::handle droplet, pybind11::handle variant,
                           pybind11::handle profile, bool exact, pybind11::handle jobs);

// The class Estimates, in `module`.
void BindEstimates(pybind11::module_& module);

}  // namespace skycalc_python
