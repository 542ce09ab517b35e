/*
 * Computes a variant's column, its view if asked for, then the chosen estimates one size after
 * another, writing a size's rows before the next size is computed. The sources hold only pointers
 * to the column and the tables, so these stay alive here until the last row is written.
 */
#include "atmosphere/report/sweep.h"

#include "numeric/faults.h"

#include <array>

namespace atmosphere::report {

void WriteSweep(int variant, const SectionSet& sections, std::span<const Size> sizes, RowWriter& writer)
{
    const Layout layout(sections);
    LayerColumn column;
    numeric::ClearFpuFaults();
    FillColumn(column, variant);
    Sources sources;
    sources.SetColumn(column);
    FigureTable view(Estimate::View);
    if (layout.Has(Section::View)) {
        numeric::ClearFpuFaults();
        ComputeView(column, view);
        sources.Add(view);
    }

    writer.Begin(layout);
    Rows rows(layout, writer);
    if (layout.HasLayers())
        rows.WriteLayers(sources);
    std::array<FigureTable, 3> estimates{FigureTable(Estimate::Light), FigureTable(Estimate::Radio),
                                         FigureTable(Estimate::Sound)};
    // Without an estimate a size has no rows of its own.
    if (!layout.HasSizes())
        sizes = {};
    for (const Size& size : sizes) {
        for (FigureTable& table : estimates) {
            if (!layout.Has(SectionOf(table.estimate())))
                continue;
            // Assigned in place: no figure of the previous size remains, and the pointer the
            // sources hold to this table still leads to the current figures.
            table = FigureTable(table.estimate());
            numeric::ClearFpuFaults();
            Compute(table.estimate(), column, [&size] { return size.tgoutte; }, table);
            sources.Add(table);
        }
        rows.WriteSize(size, sources);
    }
    writer.End();
}

}  // namespace atmosphere::report
