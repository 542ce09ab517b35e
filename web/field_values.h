// A section's figures as the browser's module gives them, under the keys of
// the reports: per layer (20 values, layer 1 first) for each droplet size,
// and the estimates' totals, one per size. Each value comes from
// atmosphere::report::ValueOf; figures are the stored doubles (the extended
// value rounded to double where the model stores none) or, asked for, the
// exact texts the reports write; integers are numbers and colours #RRGGBB.
#pragma once

#include "atmosphere/model/figures.h"
#include "atmosphere/session/catalogue.h"
#include "atmosphere/report/values.h"

#include <emscripten/val.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace skycalc_web {

enum class Numbers { Float, Exact };

class FieldValues {
public:
    // For `sizes` droplet sizes, or for the column and its view without
    // sizes (one set of layers, no totals).
    FieldValues(atmosphere::Section section, std::optional<std::size_t> sizes, Numbers numbers);

    // Takes the values of size k (0 without sizes) from `sources`.
    void Fill(std::size_t k, const atmosphere::report::Sources& sources);

    // {key: [per size, an array of 20]} (without sizes {key: array of 20}),
    // and {key: one value per size}: Float64Array where the values are
    // numbers, arrays of strings where they are texts.
    emscripten::val Layers() const;
    emscripten::val Totals() const;

private:
    struct Values {
        bool texts = false;
        std::vector<double> numbers;
        std::vector<std::string> strings;
        void Set(std::size_t index, const atmosphere::report::FieldValue& value, Numbers numbers);
        // The values from `first` on, `count` of them, as one JavaScript array.
        emscripten::val Array(std::size_t first, std::size_t count) const;
    };
    struct Column {
        const atmosphere::Field* field;
        std::optional<Values> layers;
        std::optional<Values> total;
    };

    atmosphere::Section section_;
    std::optional<std::size_t> sizes_;
    Numbers numbers_;
    std::vector<Column> columns_;
};

// Numbers already at hand (the droplet sizes) as a Float64Array, and texts as an array.
emscripten::val FloatArray(const std::vector<double>& values);
emscripten::val TextArray(const std::vector<std::string>& texts);

}  // namespace skycalc_web
