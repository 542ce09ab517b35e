/*
 * Computes the estimates of one column for many droplet sizes on several threads and delivers them
 * in the order of the sizes. Both entry points rest on RunInOrder: its work callback fills a slot
 * on some thread, and its finish callback reads that slot on the calling thread before a later
 * size reuses it. The column and the sources common to the sizes are complete before the threads
 * start and are only read afterwards, so they need no lock.
 */
#include "atmosphere/session/sweep.h"

#include "atmosphere/session/computation.h"
#include "atmosphere/session/ordered_jobs.h"

namespace atmosphere::session {

using atmosphere::Section;
using atmosphere::SectionSet;
using report::Sources;

void SizeFigures::Compute(const LayerColumn& column, const SectionSet& sections, double tgoutte)
{
    for (FigureTable& table : estimates_) {
        if (!sections[atmosphere::IndexOf(atmosphere::SectionOf(table.estimate()))])
            continue;
        // Slots are reused, so the former size's figures must go first. For 1000 sizes on 4
        // threads, runs hold 16 jobs and there are 256 slots: size 256 lands in the slot of size
        // 0.
        table = FigureTable(table.estimate());
        const Computation estimate;
        atmosphere::Compute(table.estimate(), column, [tgoutte] { return tgoutte; }, table);
    }
}

const FigureTable& SizeFigures::Of(Estimate estimate) const
{
    // Counts from Light, which gives index 0; Estimate::View has no table here and must not be
    // asked for.
    return estimates_[static_cast<std::size_t>(estimate) - static_cast<std::size_t>(Estimate::Light)];
}

// Takes `sources` by value: each thread adds its size's tables to its own copy, never to the
// caller's.
Sources SizeFigures::With(Sources sources) const
{
    for (const FigureTable& table : estimates_) {
        if (!table.Empty())
            sources.Add(table);
    }
    return sources;
}

void ComputeSizes(const LayerColumn& column, const SectionSet& sections, std::span<const double> tgouttes,
                  unsigned jobs, const SizeDelivery& deliver)
{
    RunInOrder<SizeFigures>(
        tgouttes.size(), jobs,
        [&](std::size_t k, SizeFigures& figures) { figures.Compute(column, sections, tgouttes[k]); },
        [&](std::size_t k, SizeFigures& figures) { deliver(k, figures); });
}

void WriteSweep(const Profile& profile, const SectionSet& sections, std::span<const report::Size> sizes,
                report::RowWriter& writer, unsigned jobs)
{
    const report::Layout layout(sections);
    // The column the sweep starts from, and its view.
    LayerColumn column;
    Sources common;
    FigureTable view(Estimate::View);
    {
        const Computation fill;
        FillColumn(column, profile);
        common.SetProfile(profile);
        common.SetColumn(column);
        if (layout.Has(Section::View)) {
            const Computation viewed;
            ComputeView(column, view);
            common.Add(view);
        }
    }

    writer.Begin(layout);
    report::Rows rows(layout, writer);
    if (layout.HasLayers())
        rows.WriteLayers(common);
    // Each size's figures and the texts of its rows are made on the threads;
    // the writer takes the rows in order. Without an estimate a size has no
    // row.
    struct Slot {
        SizeFigures figures;
        report::SizeRows rows;
    };
    // A count of 0 calls neither callback. `rows` is shared by the threads, so what MakeSize
    // changes must stay within the slot.
    RunInOrder<Slot>(
        layout.HasSizes() ? sizes.size() : 0, jobs,
        [&](std::size_t k, Slot& slot) {
            slot.figures.Compute(column, sections, sizes[k].tgoutte);
            rows.MakeSize(sizes[k], slot.figures.With(common), slot.rows);
        },
        [&](std::size_t k, Slot& slot) { rows.WriteSize(sizes[k], slot.rows); });
    // Not reached when a size raises: the rows before it are written, then the exception leaves.
    writer.End();
}

}  // namespace atmosphere::session
