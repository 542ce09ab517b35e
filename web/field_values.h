// A section's figures as the browser's module hands them to skycalc.mjs,
// under the keys of the reports, each column whole as the reports' library
// gathers it (atmosphere/report/field_columns.h): per layer, 20 values (layer
// 1 first) after 20 for each droplet size, and the estimates' totals, one per
// size; figures as numbers or, asked for, the exact texts the reports write;
// integers as numbers, colours #RRGGBB. A column crosses into JavaScript at
// once, numbers as one Float64Array and texts as one string of lines, which
// skycalc.mjs parts into the arrays of its answers.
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

    // {key: its column of layers} and {key: its column of totals}.
    emscripten::val Layers() const;
    emscripten::val Totals() const;

private:
    const atmosphere::report::FieldColumns& columns_;
};

// Numbers already at hand as a Float64Array, and texts as an array.
emscripten::val FloatArray(const std::vector<double>& values);
emscripten::val TextArray(const std::vector<std::string>& texts);
// A column of values whole: a Float64Array, or its texts as one string, a
// line each.
emscripten::val ValuesColumn(const Values& values);

}  // namespace skycalc_web
