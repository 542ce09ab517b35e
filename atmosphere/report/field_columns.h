// A section's figures gathered as columns of values under the keys of the
// reports, for a front end that hands them over as arrays (Python's NumPy
// arrays, the browser's typed arrays): per layer, layer 1 first, for each
// droplet size, and an estimate's totals, one per size. Each value comes from
// ValueOf, which maps every key to its figure; gathering touches nothing of a
// front end, so it can run on any thread.
#pragma once

#include "atmosphere/report/cells.h"
#include "atmosphere/report/values.h"
#include "atmosphere/catalogue/catalogue.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace atmosphere::report {

// How figures are given: as the double (the stored double, or the extended
// value rounded to double where the model stores none), or as the exact text
// the reports write (the shortest text that reads back as that value).
enum class Numbers { Float, Exact };

class FieldColumns {
public:
    // One array's values, of the kind its field holds: integers and colours
    // as they are, figures as asked.
    struct Values {
        enum Kind { Float, Integer, Text } kind = Float;
        std::vector<double> floats;
        std::vector<long long> integers;
        std::vector<std::string> texts;
    };
    struct Column {
        const Field* field = nullptr;
        std::optional<Values> layers;  // sizes x 20 (or 20 without sizes)
        std::optional<Values> total;   // one per size
    };

    // The columns of `section` for `sizes` droplet sizes, or for the column
    // and its view without sizes (one set of layers, no totals).
    FieldColumns(Section section, std::optional<std::size_t> sizes, Numbers numbers);

    // The exact texts last made at each place of a size (a layer, or the
    // total), kept from one size to the next by whoever fills sizes one after
    // another: nine figures in ten do not depend on the droplet size.
    class TextCache {
        friend class FieldColumns;
        std::vector<std::vector<Cell>> last_;  // per column, its 20 layers and its total
    };
    TextCache NewCache() const;

    // Takes the values of size k (0 without sizes) from `sources`.
    void Fill(std::size_t k, const Sources& sources) { Fill(k, sources, cache_); }
    // The same with a cache of the filler's own: several threads may fill
    // different sizes at once, each with a cache of its own.
    void Fill(std::size_t k, const Sources& sources, TextCache& cache);

    std::span<const Column> Columns() const { return columns_; }
    // For a front end that takes the values over once filled.
    std::span<Column> MutableColumns() { return columns_; }
    std::optional<std::size_t> Sizes() const { return sizes_; }

private:
    // Sets value `index` of `values`; `last` is the exact text last made at
    // the same place within a size.
    void Set(Values& values, std::size_t index, Cell& last, const FieldValue& value) const;

    Section section_;
    std::optional<std::size_t> sizes_;
    Numbers numbers_;
    std::vector<Column> columns_;
    TextCache cache_;  // the filler's when it fills on one thread
};

}  // namespace atmosphere::report
