// The figures of a profile's column for any number of droplet sizes, as the
// window's buttons compute them, on as many threads as asked, handed over
// size by size in the order of the sizes and the same whatever the number of
// threads. What is made of them (a report's rows and texts) is the caller's:
// the session computes, and knows nothing of reports.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/model/figures.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>

namespace atmosphere {

// The estimates of one droplet size.
class SizeFigures {
public:
    // Computes `estimates` (light, radio or sound) for a droplet diameter
    // (metres) over the column, each in a computation of its own
    // (computation.h), as a click computes; the others stay empty. A fault
    // of the model's arithmetic raises its numeric error.
    void Compute(const LayerColumn& column, std::span<const Estimate> estimates, double tgoutte);

    const FigureTable& Of(Estimate estimate) const;

private:
    std::array<FigureTable, 3> estimates_{FigureTable(Estimate::Light), FigureTable(Estimate::Radio),
                                          FigureTable(Estimate::Sound)};
};

// Computes `estimates` over `column` for each droplet diameter (metres), on
// `jobs` threads, and hands each size's figures to `deliver` on the calling
// thread, in the order of `tgouttes` (RunInOrder of ordered_jobs.h, which a
// caller that makes more of each size on the threads uses itself, with
// SizeFigures::Compute). A fault of the model's arithmetic for a size raises
// its numeric error once the sizes before it are delivered, as on one
// thread; an exception from `deliver` stops the threads and comes out of
// here. The caller's fault flags are kept.
using SizeDelivery = std::function<void(std::size_t index, const SizeFigures& figures)>;
void ComputeSizes(const LayerColumn& column, std::span<const Estimate> estimates, std::span<const double> tgouttes,
                  unsigned jobs, const SizeDelivery& deliver);

}  // namespace atmosphere
