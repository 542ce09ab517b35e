// A section's figures as the browser's module gives them, under the keys of
// the reports: per layer (20 values, layer 1 first) for each droplet size,
// and the estimates' totals, one per size, as the reports' library gathers
// them (atmosphere/report/field_columns.h): figures as numbers or, asked for,
// the exact texts the reports write; integers as numbers, colours #RRGGBB.
#pragma once

#include "atmosphere/report/field_columns.h"
#include "atmosphere/report/values.h"
#include "atmosphere/catalogue/catalogue.h"

#include <emscripten/val.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace skycalc_web {

using Numbers = atmosphere::report::Numbers;

class FieldValues {
public:
    // For `sizes` droplet sizes, or for the column and its view without
    // sizes (one set of layers, no totals).
    FieldValues(atmosphere::Section section, std::optional<std::size_t> sizes, Numbers numbers)
        : columns_(section, sizes, numbers)
    {
    }

    // Takes the values of size k (0 without sizes) from `sources`.
    void Fill(std::size_t k, const atmosphere::report::Sources& sources) { columns_.Fill(k, sources); }

    // {key: [per size, an array of 20]} (without sizes {key: array of 20}),
    // and {key: one value per size}: Float64Array where the values are
    // numbers, arrays of strings where they are texts.
    emscripten::val Layers() const;
    emscripten::val Totals() const;

private:
    atmosphere::report::FieldColumns columns_;
};

// Numbers already at hand (the droplet sizes) as a Float64Array, and texts as an array.
emscripten::val FloatArray(const std::vector<double>& values);
emscripten::val TextArray(const std::vector<std::string>& texts);

}  // namespace skycalc_web
