// A section's figures as the browser's module gives them, under the keys of
// the reports: per layer (20 values, layer 1 first) for each droplet size,
// and the estimates' totals, one per size, as the reports' library gathers
// them (atmosphere/report/field_columns.h): figures as numbers or, asked for,
// the exact texts the reports write; integers as numbers, colours #RRGGBB.
#pragma once

#include "atmosphere/report/field_columns.h"

#include <emscripten/val.h>

#include <cstddef>
#include <string>
#include <vector>

namespace skycalc_web {

using Values = atmosphere::report::FieldColumns::Values;

// The values of a section as the session gathered them.
class FieldValues {
public:
    explicit FieldValues(const atmosphere::report::FieldColumns& columns) : columns_(columns) {}

    // {key: [per size, an array of 20]} (without sizes {key: array of 20}),
    // and {key: one value per size}: Float64Array where the values are
    // numbers, arrays of strings where they are texts.
    emscripten::val Layers() const;
    emscripten::val Totals() const;

private:
    const atmosphere::report::FieldColumns& columns_;
};

// Numbers already at hand as a Float64Array, and texts as an array.
emscripten::val FloatArray(const std::vector<double>& values);
emscripten::val TextArray(const std::vector<std::string>& texts);
// A column of values whole: a Float64Array, or an array of texts.
emscripten::val ValuesArray(const Values& values);

}  // namespace skycalc_web
