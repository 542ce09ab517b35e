// Running a request: the sweep of its droplet sizes written in the format it
// asks for.
#include "cli/cli.h"

#include "atmosphere/report/csv.h"
#include "atmosphere/report/json.h"
#include "atmosphere/report/table.h"
#include "atmosphere/report/sweep_rows.h"
#include "numeric/errors.h"

#include <memory>

namespace cli {

void Run(const Request& request, const OutputSink& sink)
{
    namespace report = atmosphere::report;
    report::Output out(sink);
    std::unique_ptr<report::RowWriter> writer;
    switch (request.format) {
    case Format::Table:
        writer = std::make_unique<report::TableWriter>(out, request.source, request.decimalSeparator);
        break;
    case Format::Csv:
        writer = std::make_unique<report::CsvWriter>(out, request.source, request.CsvDecimalMark());
        break;
    case Format::Json: writer = std::make_unique<report::JsonWriter>(out, request.source); break;
    }
    try {
        report::WriteSweep(request.profile, request.what, request.sizes, *writer, request.jobs);
    } catch (const numeric::Exception&) {
        // Everything before the size whose computation failed is written.
        out.Flush();
        throw;
    }
    out.Flush();
}

}  // namespace cli
