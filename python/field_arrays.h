// A section's figures as NumPy arrays under the keys of the reports: per
// layer, layer 1 first, and the totals of an estimate, for any number of
// droplet sizes, as the reports' library gathers them
// (atmosphere/report/field_columns.h).
#pragma once

#include "atmosphere/report/field_columns.h"
#include "atmosphere/report/values.h"
#include "atmosphere/catalogue/catalogue.h"

#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace skycalc_python {

using Numbers = atmosphere::report::Numbers;

class FieldArrays {
public:
    // The arrays of `section` for `sizes` droplet sizes (per layer (sizes, 20),
    // totals (sizes,)), or for the column and its view without sizes (per
    // layer (20,)).
    FieldArrays(atmosphere::Section section, std::optional<std::size_t> sizes, Numbers numbers)
        : columns_(section, sizes, numbers)
    {
    }

    // Takes the values of size k (0 without sizes) from `sources`. Touches no
    // Python object: it runs without the interpreter's lock.
    void Fill(std::size_t k, const atmosphere::report::Sources& sources) { columns_.Fill(k, sources); }

    // Per-layer arrays and totals by key, as filled; with the interpreter's lock.
    pybind11::dict Layers() const;
    pybind11::dict Totals() const;

private:
    atmosphere::report::FieldColumns columns_;
};

// Float64 and text arrays of values already at hand (the droplet sizes).
pybind11::object FloatArray(const std::vector<double>& values);
pybind11::object TextArray(const std::vector<std::string>& texts, const std::vector<pybind11::ssize_t>& shape);
// A figure as its float64, or as its exact text.
double FloatOf(const atmosphere::Figure& figure);
std::string ExactTextOf(const atmosphere::Figure& figure);

}  // namespace skycalc_python
