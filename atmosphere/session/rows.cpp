#include "atmosphere/session/rows.h"

#include "atmosphere/report/sweep_rows.h"
#include "numeric/check.h"

namespace atmosphere::session {

void WriteRows(const Prepared& prepared, report::RowWriter& writer)
{
    SKYCALC_CHECK(prepared.sources.size() == 1, "rows are written for one source");
    const ResolvedSource& source = prepared.sources.front();
    if (source.filled)
        report::WriteSweep(*source.filled, nullptr, prepared.request.parts, prepared.sizes, writer, prepared.jobs);
    else
        report::WriteSweep(source.profile, prepared.request.parts, prepared.sizes, writer, prepared.jobs);
}

}  // namespace atmosphere::session
