// A sweep of droplet sizes as a report: the column filled from a profile, its
// view, and each size's estimates, computed on as many threads as asked
// (session/sweep.h); the threads make the texts of the sizes' rows too, and
// the writer writes them in the order of the sizes, the same whatever the
// number of threads.
#pragma once

#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/report/rows.h"
#include "atmosphere/report/values.h"
#include "atmosphere/sweep/sweep.h"

#include <span>
#include <vector>

namespace atmosphere::report {

// The estimates among `sections`, light, radio and sound in that order.
std::vector<Estimate> EstimatesOf(const SectionSet& sections);

// `sources` (the column and its view) with a size's estimates, those it
// computed.
Sources WithSize(Sources sources, const atmosphere::SizeFigures& figures);

// Fills the column from `profile` (checked by CheckProfile), computes its view
// and, for each size, the estimates asked for, on `jobs` threads; hands the
// rows to `writer`, between its Begin and End, in the order of the sizes. A
// fault of the model's arithmetic for a size raises its numeric error once the
// rows of the sizes before it are written. The caller's fault flags are kept.
void WriteSweep(const Profile& profile, const SectionSet& sections, std::span<const Size> sizes, RowWriter& writer,
                unsigned jobs = 1);
// The same over a column already filled (a form's column in use), from
// `profile` where there is one: the profile's section is empty without it.
void WriteSweep(const LayerColumn& column, const Profile* profile, const SectionSet& sections,
                std::span<const Size> sizes, RowWriter& writer, unsigned jobs = 1);

// One source of several written one after the other: its column filled, the
// profile it came from (none: the profile's section is empty), its name.
struct SweepSource {
    const LayerColumn* column = nullptr;
    const Profile* profile = nullptr;
    const ProfileSource* source = nullptr;
};
// The sweeps of several sources in one report, between one Begin and one
// End: each source's rows as its own sweep writes them, the writer told of
// each next source (RowWriter::NextSource) before its rows.
void WriteSweeps(std::span<const SweepSource> sources, const SectionSet& sections, std::span<const Size> sizes,
                 RowWriter& writer, unsigned jobs = 1);

}  // namespace atmosphere::report
