// The droplet sizes a Python caller asks for, each read by the session
// layer's rule with Python's decimal-mark policy (a comma or a point,
// whatever the locale): the one place of the module that reads droplet sizes.
#pragma once

#include "numeric/extended.h"

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

namespace skycalc_python {

// The sizes, in the caller's order.
struct DropletSizes {
    std::vector<numeric::Extended> millimetres;  // each number as read, in mm
    std::vector<double> tgouttes;                // the diameters the estimates use, in metres, clamped
    std::size_t clamped = 0;                     // how many the clamp to 0.1 .. 2 mm changed
};

// Reads `droplet`: a size, or an iterable of sizes (a list, a NumPy array...).
// A size is a text, with "." or "," as its decimal mark, or a number read
// through its shortest text (a Python float, or a NumPy float64, as repr
// writes it; another NumPy float as NumPy writes it in its own precision; an
// integer in full). Every size is read before this returns: a text that is
// not a number raises numeric::EConvertError, a size whose thousandth
// overflows a double numeric::EOverflow, and anything that is not a size
// pybind11::type_error.
DropletSizes ReadDropletSizes(pybind11::handle droplet);

}  // namespace skycalc_python
