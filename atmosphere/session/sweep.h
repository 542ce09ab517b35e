// The figures of a profile's column for any number of droplet sizes, as the
// window's buttons compute them, on as many threads as asked: written as a
// report's rows, or handed over size by size, in the order of the sizes and
// the same whatever the number of threads.
//
// The session sits over the reports' library: it computes, and hands what it
// computed to report's rows and writers (report::Rows, report::RowWriter),
// which know nothing of threads nor of the computation scope. report never
// includes a file of session.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/report/rows.h"
#include "atmosphere/report/values.h"
#include "atmosphere/session/catalogue.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>

namespace atmosphere::session {

// The estimates of one droplet size.
class SizeFigures {
public:
    // Computes the estimates among `sections` for a droplet diameter (metres)
    // over the column, each in a computation of its own (computation.h), as
    // a click computes; the others stay empty. A fault of the model's
    // arithmetic raises its numeric error.
    void Compute(const LayerColumn& column, const atmosphere::SectionSet& sections, double tgoutte);

    const FigureTable& Of(Estimate estimate) const;
    // `sources` (the column and its view) with this size's estimates.
    report::Sources With(report::Sources sources) const;

private:
    std::array<FigureTable, 3> estimates_{FigureTable(Estimate::Light), FigureTable(Estimate::Radio),
                                          FigureTable(Estimate::Sound)};
};

// Computes the estimates among `sections` over `column` for each droplet
// diameter (metres), on `jobs` threads, and hands each size's figures to
// `deliver` on the calling thread, in the order of `tgouttes`. A fault of the
// model's arithmetic for a size raises its numeric error once the sizes
// before it are delivered, as on one thread; an exception from `deliver`
// stops the threads and comes out of here. The caller's fault flags are kept.
using SizeDelivery = std::function<void(std::size_t index, const SizeFigures& figures)>;
void ComputeSizes(const LayerColumn& column, const atmosphere::SectionSet& sections, std::span<const double> tgouttes,
                  unsigned jobs, const SizeDelivery& deliver);

// Fills the column from `profile` (checked by CheckProfile), computes its view
// and, for each size, the estimates asked for, on `jobs` threads; hands the
// rows to `writer`, between its Begin and End, in the order of the sizes. A
// fault of the model's arithmetic for a size raises its numeric error once the
// rows of the sizes before it are handed over. The caller's fault flags are
// kept.
void WriteSweep(const Profile& profile, const atmosphere::SectionSet& sections, std::span<const report::Size> sizes,
                report::RowWriter& writer, unsigned jobs = 1);

}  // namespace atmosphere::session
