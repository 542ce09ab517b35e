// The answer to a request (request.h), for the front ends that hand figures
// over as arrays (Python, the browser's module, the plots): for each source
// in order and each part asked for, the section's figures gathered in
// columns under the reports' keys (report/field_columns.h), and the droplet
// sizes as read. The command line writes its rows instead (report.h).
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/report/field_columns.h"
#include "atmosphere/session/request.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace atmosphere::session {

// One part's figures for one source.
struct PartAnswer {
    Section part = Section::Column;
    report::FieldColumns columns;
};

// One source's figures.
struct SourceAnswer {
    ResolvedSource resolved;        // the profile, where it came from, its warnings
    LayerColumn column;             // as "Entrée données" filled it
    std::vector<PartAnswer> parts;  // in the order of the sections

    // The part of `section`; the program stops where it was not asked for.
    const report::FieldColumns& Of(Section section) const;
};

struct Answer {
    std::vector<DropletReading> sizes;
    // `taille`, the sizes as read (mm), and `tgoutte`, the diameters the
    // estimates use (m): doubles, or with Numbers::Exact the reports' exact
    // texts (`taille` is not stored by the model: its extended value's text).
    report::FieldColumns::Values taille;
    report::FieldColumns::Values tgoutte;
    // What a person is told besides the figures, in order: each source's
    // warnings (implausible values of a profile), then the sizes held to
    // 0.1 .. 2 mm.
    std::vector<std::string> warnings;
    std::vector<SourceAnswer> sources;
    unsigned jobs = 1;
};

// What a gathering is told while it computes, on the calling thread: how many
// of its sizes are computed, over all its sources (`total` = sources × sizes).
// Returning false stops the gathering, which then raises Stopped.
using GatherProgress = std::function<bool(std::size_t done, std::size_t total)>;
struct Stopped {};

// Reads the request (Prepare) and computes every part for every source, the
// sizes of the estimates on the request's threads: each thread fills the
// columns of the sizes it computes, so that gathering costs no more on many
// threads than computing. Raises what Prepare raises, or a fault of the
// model's arithmetic for a size (nothing is answered then). The caller's
// fault flags are kept.
Answer Gather(const Request& request, const GatherProgress& progress = {});
// The same for a request already read.
Answer Gather(const Prepared& prepared, const GatherProgress& progress = {});

}  // namespace atmosphere::session
