/*
 * Fills light, radio and sound figure tables for a list of droplet sizes over one column.
 * RunInOrder gives its two callbacks a size's index and a SizeFigures: the first fills it, the
 * second hands it to the caller.
 */
#include "atmosphere/sweep/sweep.h"

#include "numeric/computation.h"
#include "numeric/ordered_jobs.h"

#include <algorithm>

namespace atmosphere {

void SizeFigures::Compute(const LayerColumn& column, std::span<const Estimate> estimates, double tgoutte)
{
    for (FigureTable& table : estimates_) {
        if (std::find(estimates.begin(), estimates.end(), table.estimate()) == estimates.end())
            continue;
        // Starts from an empty table, so figures of an earlier Compute on this object cannot
        // remain.
        table = FigureTable(table.estimate());
        const numeric::Computation estimate;
        atmosphere::Compute(
            table.estimate(), column, [tgoutte] { return tgoutte; }, table);
    }
}

const FigureTable& SizeFigures::Of(Estimate estimate) const
{
    // Counts from Light, the first slot; View has no slot here.
    return estimates_[static_cast<std::size_t>(estimate) - static_cast<std::size_t>(Estimate::Light)];
}

void ComputeSizes(const LayerColumn& column, std::span<const Estimate> estimates, std::span<const double> tgouttes,
                  unsigned jobs, const SizeDelivery& deliver)
{
    numeric::RunInOrder<SizeFigures>(
        tgouttes.size(), jobs,
        [&](std::size_t k, SizeFigures& figures) { figures.Compute(column, estimates, tgouttes[k]); },
        [&](std::size_t k, SizeFigures& figures) { deliver(k, figures); });
}

}  // namespace atmosphere
