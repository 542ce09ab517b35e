// What the tests of the reports and of the sweeps share: a filled column, one
// click's figures, and what a format wrote through its writer.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/report/json.h"
#include "atmosphere/report/output.h"
#include "atmosphere/report/rows.h"
#include "atmosphere/report/table.h"
#include "numeric/computation.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace skycalc_test {

inline constexpr atmosphere::Estimate kEstimates[] = {atmosphere::Estimate::Light, atmosphere::Estimate::Radio,
                                                      atmosphere::Estimate::Sound};

inline atmosphere::LayerColumn Filled(int variant)
{
    atmosphere::LayerColumn column;
    numeric::Compute([&] { atmosphere::FillColumn(column, variant); });
    return column;
}

// One click's figures, computed as a click computes them.
inline atmosphere::FigureTable Computed(atmosphere::Estimate estimate, const atmosphere::LayerColumn& column,
                                        double tgoutte)
{
    atmosphere::FigureTable figures(estimate);
    numeric::Compute([&] {
        atmosphere::Compute(
            estimate, column, [tgoutte] { return tgoutte; }, figures);
    });
    return figures;
}

// What a format wrote, from a function that writes through a writer.
using MakeWriter = std::function<std::unique_ptr<atmosphere::report::RowWriter>(atmosphere::report::Output&)>;
inline std::string Written(const MakeWriter& make, const std::function<void(atmosphere::report::RowWriter&)>& write)
{
    std::string text;
    atmosphere::report::Output out([&](std::string_view piece) { text += piece; });
    const std::unique_ptr<atmosphere::report::RowWriter> writer = make(out);
    write(*writer);
    out.Flush();
    return text;
}

// The three formats, for variant 2.
inline const std::pair<const char*, MakeWriter> kFormats[] = {
    {"csv",
     [](atmosphere::report::Output& out) {
         return std::make_unique<atmosphere::report::CsvWriter>(out, atmosphere::ProfileSource::BuiltIn(2));
     }},
    {"json",
     [](atmosphere::report::Output& out) {
         return std::make_unique<atmosphere::report::JsonWriter>(out, atmosphere::ProfileSource::BuiltIn(2));
     }},
    {"table",
     [](atmosphere::report::Output& out) {
         return std::make_unique<atmosphere::report::TableWriter>(out, atmosphere::ProfileSource::BuiltIn(2), ',');
     }},
};

}  // namespace skycalc_test
