#include "python/column_view.h"

#include "atmosphere/model/figure_table.h"
#include "numeric/computation.h"
#include "python/column_source.h"
#include "python/field_arrays.h"

namespace report = atmosphere::report;

namespace skycalc_python {

pybind11::dict LayerArrays(atmosphere::Section section, pybind11::handle variant, pybind11::handle profile, bool exact)
{
    // The call's computation: Python finds its flags as it left them. Python
    // code runs inside it (conversions, warnings), so each step of the model
    // has a computation of its own too.
    const numeric::Computation call;
    const ColumnSource source = ColumnOf(variant, profile);
    report::Sources sources;
    sources.SetColumn(source.column);
    atmosphere::FigureTable view(atmosphere::Estimate::View);
    if (section == atmosphere::Section::View) {
        numeric::Compute([&] { atmosphere::ComputeView(source.column, view); });
        sources.Add(view);
    }
    FieldArrays arrays(section, std::nullopt, exact ? Numbers::Exact : Numbers::Float);
    arrays.Fill(0, sources);
    return arrays.Layers();
}

}  // namespace skycalc_python
