// A section's figures, as the session gathered them in columns under the
// reports' keys (atmosphere/report/field_columns.h), turned into read-only
// NumPy arrays: per layer, layer 1 first, for each droplet size (or once for
// the column and its view), and an estimate's totals, one per size.
#pragma once

#include "atmosphere/report/field_columns.h"

#include <pybind11/pybind11.h>

#include <cstddef>
#include <vector>

namespace skycalc_python {

using Values = atmosphere::report::FieldColumns::Values;

// The values as a read-only array of `shape`: float64 (the values' own
// memory, handed over), int64, or NumPy's fixed-width text.
pybind11::object ArrayOf(Values&& values, const std::vector<pybind11::ssize_t>& shape);

// Per-layer arrays and totals by key, each read-only; `columns` gives its
// values over.
pybind11::dict LayerArrays(atmosphere::report::FieldColumns& columns);
pybind11::dict TotalArrays(atmosphere::report::FieldColumns& columns);

}  // namespace skycalc_python
