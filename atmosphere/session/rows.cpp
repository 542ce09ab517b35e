/*
 * Feeds a row writer by two routes. WriteRows fills a column for each prepared source and leaves
 * the computing of sizes to report::WriteSweeps. WriteAnswer computes no figure: for each size it
 * rebuilds the estimates' tables from the gathered columns, then writes that size's rows.
 */
#include "atmosphere/session/rows.h"

#include "atmosphere/report/layout.h"
#include "atmosphere/report/sweep_rows.h"
#include "atmosphere/report/values.h"
#include "numeric/check.h"
#include "numeric/computation.h"

#include <cmath>

namespace atmosphere::session {

void WriteRows(const Prepared& prepared, report::RowWriter& writer)
{
    // Each source's column, filled once; then each source's sweep, in order.
    std::vector<LayerColumn> columns(prepared.sources.size());
    // Holds pointers into `columns` and `prepared`. `columns` has its full size from the start,
    // because growing it in the loop would leave the earlier pointers dangling.
    std::vector<report::SweepSource> sources;
    for (std::size_t k = 0; k < prepared.sources.size(); ++k) {
        const ResolvedSource& source = prepared.sources[k];
        // A source that brings its column already filled is copied as it is, and its profile
        // pointer below is null; otherwise the column is filled from the profile in a computation
        // of its own.
        if (source.filled)
            columns[k] = *source.filled;
        else
            numeric::Compute([&] { FillColumn(columns[k], source.profile); });
        sources.push_back({&columns[k], source.filled ? nullptr : &source.profile, &source.source});
    }
    report::WriteSweeps(sources, prepared.request.parts, prepared.sizes, writer, prepared.jobs);
}

namespace {

// Size k's figures of an estimate, as the sink of its computation received
// them, from its gathered columns.
void Refill(const report::FieldColumns& columns, Estimate estimate, std::size_t k, double tgoutte, FigureTable& table)
{
    table = FigureTable(estimate);
    table.Droplet(tgoutte);
    for (const report::FieldColumns::Column& column : columns.Columns()) {
        const Field& field = *column.field;
        SKYCALC_CHECK(field.holds == Holds::Stored, "an estimate's figure the model does not store");
        // A NaN in the gathered doubles stands for a figure that is absent: it gives nullopt, and
        // the table's entry is then left as the fresh FigureTable has it.
        const auto value = [&](const std::optional<report::FieldColumns::Values>& values,
                               std::size_t at) -> std::optional<Figure> {
            SKYCALC_CHECK(values->kind == report::FieldColumns::Values::Float, "an answer gathered as doubles");
            const double v = values->floats[at];
            return std::isnan(v) ? std::nullopt : std::optional<Figure>(Figure::Stored(v));
        };
        // Condensed water has its own setter and one value per size, read from the column's
        // totals.
        if (field.from == From::Water) {
            if (const auto water = value(column.total, k))
                table.CondensedWater(*water);
            continue;
        }
        if (column.layers) {
            for (int i = 1; i <= kLayers; ++i) {
                // Layers lie flat, size after size, while layer numbers start at 1: for k = 2,
                // layer 3 is at 2 * kLayers + 2.
                if (const auto figure = value(column.layers, k * kLayers + static_cast<std::size_t>(i - 1)))
                    table.Layer(field.index, i, *figure);
            }
        }
        if (column.total) {
            if (const auto total = value(column.total, k))
                table.Total(field.index, *total);
        }
    }
}

}  // namespace

void WriteAnswer(const Answer& answer, std::size_t source, report::RowWriter& writer)
{
    const SourceAnswer& gathered = answer.sources.at(source);
    SectionSet parts{};
    for (const PartAnswer& part : gathered.parts) {
        // Each part must be an estimate, which also makes the dereferences of EstimateOf below
        // valid.
        SKYCALC_CHECK(EstimateOf(part.part).has_value(), "the rows of an answer's estimates");
        parts[IndexOf(part.part)] = true;
    }
    const report::Layout layout(parts);
    writer.Begin(layout);
    report::Rows rows(layout, writer);
    std::vector<FigureTable> tables;
    for (std::size_t k = 0; k < answer.sizes.size(); ++k) {
        tables.clear();
        for (const PartAnswer& part : gathered.parts) {
            FigureTable& table = tables.emplace_back(*EstimateOf(part.part));
            Refill(part.columns, *EstimateOf(part.part), k, answer.sizes[k].tgoutte, table);
        }
        report::Sources sources;
        // Tables are added only once the vector has stopped growing, so none moves after `sources`
        // has received it.
        for (const FigureTable& table : tables)
            sources.Add(table);
        rows.WriteSize(answer.sizes[k], sources);
    }
    writer.End();
}

}  // namespace atmosphere::session
