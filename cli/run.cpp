// Running a request: its rows written in the format it asks for.
#include "cli/cli.h"

#include "atmosphere/report/csv.h"
#include "atmosphere/report/json.h"
#include "atmosphere/report/table.h"
#include "atmosphere/session/rows.h"
#include "numeric/errors.h"

#include <memory>

namespace cli {

void Run(const Request& request, const OutputSink& sink)
{
    namespace report = atmosphere::report;
    report::Output out(sink);
    const atmosphere::ProfileSource& source = request.prepared.sources.front().source;
    std::unique_ptr<report::RowWriter> writer;
    switch (request.format) {
    case Format::Table: writer = std::make_unique<report::TableWriter>(out, source, request.DecimalSeparator()); break;
    case Format::Csv: writer = std::make_unique<report::CsvWriter>(out, source, request.CsvDecimalMark()); break;
    case Format::Json:
        writer = std::make_unique<report::JsonWriter>(out, source, request.prepared.sources.size() > 1);
        break;
    }
    try {
        atmosphere::session::WriteRows(request.prepared, *writer);
    } catch (const numeric::Exception&) {
        // Everything before the size whose computation failed is written.
        out.Flush();
        throw;
    }
    out.Flush();
}

}  // namespace cli
