// The figures of a variant's column for any number of droplet sizes, as the
// window's buttons compute them, written as a report's rows.
#pragma once

#include "atmosphere/report/fields.h"
#include "atmosphere/report/rows.h"

#include <span>

namespace atmosphere::report {

// Fills the column of `variant`, computes its view and, for each size in
// turn, the estimates asked for, each with the floating-point fault flags
// cleared first, as a click does; hands the rows to `writer`, between its
// Begin and End. A fault of the model's arithmetic raises its numeric error.
void WriteSweep(int variant, const SectionSet& sections, std::span<const Size> sizes, RowWriter& writer);

}  // namespace atmosphere::report
