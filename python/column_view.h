// column() and view(): the layer column and what "vue atmosphere" paints of
// it, as arrays of 20, layer 1 first.
#pragma once

#include "atmosphere/catalogue/catalogue.h"

#include <pybind11/pybind11.h>

namespace skycalc_python {

// The arrays of `section` (the column or its view) over the column of
// `variant` or `profile`, the figures as float64 or as exact texts.
pybind11::dict LayerArrays(atmosphere::Section section, pybind11::handle variant, pybind11::handle profile, bool exact);

}  // namespace skycalc_python
