// The answer to a request (request.h) as a report's rows, for the front ends
// that write text: the command line's table, CSV or JSON, the plot's values
// file, the browser's CSV of a sweep. The rows are made on the request's
// threads and handed to the writer in order, size after size, so that a
// sweep of any length writes in bounded memory.
#pragma once

#include "atmosphere/report/rows.h"
#include "atmosphere/session/answer.h"
#include "atmosphere/session/request.h"

namespace atmosphere::session {

// Writes the parts of a request read (Prepare) to `writer`, made for its
// first source: each source's rows in order, the writer told of each next
// one. A fault of the model's arithmetic for a size raises its numeric error
// once the rows of the sizes before it are written.
void WriteRows(const Prepared& prepared, report::RowWriter& writer);

// The rows of an answer already gathered (as doubles) for the estimates of
// its source `source`: the same rows a request of that source writes, made
// of the figures the gathering computed (every figure of an estimate is a
// double the model stores), so that a window's curve and its values file
// come from one computation.
void WriteAnswer(const Answer& answer, std::size_t source, report::RowWriter& writer);

}  // namespace atmosphere::session
