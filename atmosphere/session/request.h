// The one request every front end makes of the model, and its one reading.
//
// The window's plot, the command line, the Python module, the browser's
// module, its page and the trace tool each turn what a person gave (words of
// a command line, Python objects, a JavaScript object, a form's state) into a
// Request, and take what they show from its answer (answer.h): nothing else
// reads sizes, counts threads, resolves sources or keeps limits. A request is
// read once, by Prepare, with one set of limits and one set of French
// refusals:
//   - RequestError: the request is asked for wrongly (a variant that is not
//     1, 2 or 3, a sweep that is not DE:A:PAS, too many sizes, a number of
//     threads outside 1 .. 1024): the command line's status 2;
//   - numeric::Exception: what was asked cannot be computed (a size that is
//     not a number or whose thousandth overflows, a profile file refused, a
//     fault of the model's arithmetic): the command line's status 1.
#pragma once

#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/model/droplets.h"
#include "atmosphere/report/field_columns.h"
#include "atmosphere/session/column_source.h"
#include "atmosphere/session/limits.h"
#include "atmosphere/session/request_error.h"
#include "atmosphere/sweep/droplet_sizes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace atmosphere::session {

// What a person asks of the model.
struct Request {
    // Where the columns come from, in order; none: variant 1.
    std::vector<SourceChoice> sources;
    // The droplet sizes, each text one size or a sweep DE:A:PAS, in order.
    std::vector<std::string> droplets;
    // How their decimal mark is read, `separator` being the one in force;
    // the numbers a refusal computes are written with `separator` too.
    MarkPolicy mark = MarkPolicy::SeparatorOrPoint;
    char separator = '.';
    // The parts asked for: the column, its view, the estimates, the profile.
    SectionSet parts{};
    // How a gathered answer gives its figures: doubles or exact texts.
    report::Numbers numbers = report::Numbers::Float;
    // The threads computing the sizes; none: one per processor the process
    // may run on (limits.h). The figures are the same on any number.
    std::optional<GivenNumber> jobs;

    bool Wants(Section section) const { return parts[IndexOf(section)]; }
    // Whether an estimate is asked for: the parts that need droplet sizes.
    bool WantsEstimate() const;
};

// A request read: its sizes, its threads and its sources resolved (each
// profile read and checked, its warnings kept).
struct Prepared {
    Request request;
    std::vector<DropletReading> sizes;
    // The French warning of the sizes held to 0.1 .. 2 mm for the estimates
    // ("3 tailles de goutte ramenées entre 0,1 et 2 mm"); empty for none, and
    // when no estimate is asked for.
    std::string clampedWarning;
    unsigned jobs = 1;
    std::vector<ResolvedSource> sources;
};

// Reads `request` whole before anything is computed: the threads, what the
// sources themselves name wrongly (a variant that is not 1, 2 or 3), every
// size in order (a sweep's sizes made as the window writes them), then each
// source read in order (a profile file read and checked). Raises
// RequestError or numeric::Exception (see above) for the first fault.
Prepared Prepare(const Request& request);

// The same, without resolving the sources (`sources` stays empty): for a
// front end that reads each source when it computes it.
Prepared PrepareSizes(const Request& request);

}  // namespace atmosphere::session
