// The catalogue's labels for the package's labelled results (xarray,
// pandas): each section's keys with their units and long names, as the
// window's captions and the reports give them, and the build's version.
#pragma once

#include <pybind11/pybind11.h>

namespace skycalc_python {

// `_catalogue()` and `__version__`, in `module`.
void BindCatalogue(pybind11::module_& module);

}  // namespace skycalc_python
