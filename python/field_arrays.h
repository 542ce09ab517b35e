// A section's figures as NumPy arrays under the keys of the reports: per
// layer, layer 1 first, and the totals of an estimate, for any number of
// droplet sizes. Each value comes from atmosphere::report::ValueOf, which
// maps every key to its figure.
#pragma once

#include "atmosphere/report/cells.h"
#include "atmosphere/report/values.h"
#include "atmosphere/session/catalogue.h"
#include "numeric/extended.h"

#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace skycalc_python {

// How the figures are given: as float64 (the stored double, or the extended
// value rounded to double where the model stores none), or as the exact text
// the reports write (the shortest text that reads back as that value).
enum class Numbers { Float, Exact };

class FieldArrays {
public:
    // The arrays of `section` for `sizes` droplet sizes (per layer (sizes, 20),
    // totals (sizes,)), or for the column and its view without sizes (per
    // layer (20,)).
    FieldArrays(atmosphere::Section section, std::optional<std::size_t> sizes, Numbers numbers);

    // Takes the values of size k (0 without sizes) from `sources`. Touches no
    // Python object: it runs without the interpreter's lock.
    void Fill(std::size_t k, const atmosphere::report::Sources& sources);

    // Per-layer arrays and totals by key, as filled; with the interpreter's lock.
    pybind11::dict Layers() const;
    pybind11::dict Totals() const;

    // The keys with a total: the estimates' panels that have one, and the
    // light estimate's condensed water of the column.
    static bool HasTotal(const atmosphere::Field& field);
    static bool HasLayers(const atmosphere::Field& field);

private:
    // One array's values, of the kind its field holds.
    struct Values {
        enum Kind { Float, Integer, Text } kind = Float;
        std::vector<double> floats;
        std::vector<long long> integers;
        std::vector<std::string> texts;
        // The exact text last made for each place within a size (a layer,
        // or the total), kept for the next size: nine figures in ten do not
        // depend on the droplet size.
        std::vector<atmosphere::report::Cell> lastTexts;
        void Resize(std::size_t count, std::size_t places);
        void Set(std::size_t index, std::size_t place, const atmosphere::report::FieldValue& value, Numbers numbers);
        pybind11::object Array(const std::vector<pybind11::ssize_t>& shape) const;
    };
    // The values' kind: integers and colours as they are, figures as asked.
    static Values::Kind KindOf(const atmosphere::Field& field, Numbers numbers);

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

// Float64 and text arrays of values already at hand (the droplet sizes).
pybind11::object FloatArray(const std::vector<double>& values);
pybind11::object TextArray(const std::vector<std::string>& texts, const std::vector<pybind11::ssize_t>& shape);
// A figure as its float64, or as its exact text.
double FloatOf(const atmosphere::Figure& figure);
std::string ExactTextOf(const atmosphere::Figure& figure);

}  // namespace skycalc_python
