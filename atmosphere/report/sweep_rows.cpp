#include "atmosphere/report/sweep_rows.h"

#include "atmosphere/report/layout.h"
#include "numeric/computation.h"
#include "numeric/ordered_jobs.h"

#include <string>

namespace atmosphere::report {

std::vector<Estimate> EstimatesOf(const SectionSet& sections)
{
    std::vector<Estimate> estimates;
    for (const Estimate estimate : {Estimate::Light, Estimate::Radio, Estimate::Sound}) {
        if (sections[IndexOf(SectionOf(estimate))])
            estimates.push_back(estimate);
    }
    return estimates;
}

Sources WithSize(Sources sources, const atmosphere::SizeFigures& figures)
{
    for (const Estimate estimate : {Estimate::Light, Estimate::Radio, Estimate::Sound}) {
        if (const FigureTable& table = figures.Of(estimate); !table.Empty())
            sources.Add(table);
    }
    return sources;
}

void WriteSweep(const Profile& profile, const SectionSet& sections, std::span<const Size> sizes, RowWriter& writer,
                unsigned jobs)
{
    LayerColumn column;
    numeric::Compute([&] { FillColumn(column, profile); });
    WriteSweep(column, &profile, sections, sizes, writer, jobs);
}

namespace {

// One source's rows, between the writer's Begin and End.
void WriteSource(const Layout& layout, const std::vector<Estimate>& estimates, const LayerColumn& column,
                 const Profile* profile, std::span<const Size> sizes, RowWriter& writer, unsigned jobs)
{
    // The column the sweep starts from, and its view.
    Sources common;
    FigureTable view(Estimate::View);
    if (profile)
        common.SetProfile(*profile);
    common.SetColumn(column);
    if (layout.Has(Section::View)) {
        const numeric::Computation viewed;
        ComputeView(column, view);
        common.Add(view);
    }

    Rows rows(layout, writer);
    if (layout.HasLayers())
        rows.WriteLayers(common);
    // Each size's figures, its rows and their text are made on the threads;
    // the writer only writes the texts, in order. A size's figures and rows
    // stay with the thread that made them, reused for its next size (their
    // cells keep the texts of the figures that do not depend on the size):
    // only the text goes to the writer. The text is made in the thread's
    // own buffer, in its caches, and copied whole into the slot the writer
    // reads: appended piece by piece straight into a slot another core read
    // last, each of its lines was a miss (JSON's texts cost a fifth more
    // processor time on four threads). Without an estimate a size has no
    // row.
    struct Made {
        atmosphere::SizeFigures figures;
        SizeRows rows;
        std::string text;
    };
    numeric::RunInOrder<std::string, Made>(
        layout.HasSizes() ? sizes.size() : 0, jobs,
        [&](std::size_t k, Made& made, std::string& text) {
            made.figures.Compute(column, estimates, sizes[k].tgoutte);
            rows.MakeSize(sizes[k], WithSize(common, made.figures), made.rows, made.text);
            text.assign(made.text);
        },
        [&](std::size_t, std::string& text) { rows.WriteSize(text); });
}

}  // namespace

void WriteSweep(const LayerColumn& column, const Profile* profile, const SectionSet& sections,
                std::span<const Size> sizes, RowWriter& writer, unsigned jobs)
{
    const Layout layout(sections);
    writer.Begin(layout);
    WriteSource(layout, EstimatesOf(sections), column, profile, sizes, writer, jobs);
    writer.End();
}

void WriteSweeps(std::span<const SweepSource> sources, const SectionSet& sections, std::span<const Size> sizes,
                 RowWriter& writer, unsigned jobs)
{
    const Layout layout(sections);
    const std::vector<Estimate> estimates = EstimatesOf(sections);
    writer.Begin(layout);
    for (std::size_t k = 0; k < sources.size(); ++k) {
        if (k > 0)
            writer.NextSource(*sources[k].source);
        WriteSource(layout, estimates, *sources[k].column, sources[k].profile, sizes, writer, jobs);
    }
    writer.End();
}

}  // namespace atmosphere::report
