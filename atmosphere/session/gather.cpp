#include "atmosphere/session/answer.h"

#include "atmosphere/model/figures.h"
#include "atmosphere/report/cells.h"
#include "atmosphere/report/sweep_rows.h"
#include "atmosphere/report/values.h"
#include "atmosphere/sweep/sweep.h"
#include "numeric/check.h"
#include "numeric/computation.h"
#include "numeric/ordered_jobs.h"

#include <optional>

namespace atmosphere::session {
namespace {

using report::FieldColumns;
using report::Numbers;

constexpr Section kEstimateParts[] = {Section::Light, Section::Radio, Section::Sound};
constexpr Section kLayerParts[] = {Section::Column, Section::View, Section::Profile};

// The sizes' own columns, `taille` and `tgoutte`.
void GatherSizes(const Prepared& prepared, Answer& answer)
{
    const bool exact = prepared.request.numbers == Numbers::Exact;
    const auto kind = exact ? FieldColumns::Values::Text : FieldColumns::Values::Float;
    answer.taille.kind = kind;
    answer.tgoutte.kind = kind;
    for (const DropletReading& size : prepared.sizes) {
        const Figure taille = Figure::Unstored(size.millimetres);
        const Figure tgoutte = Figure::Stored(size.tgoutte);
        if (exact) {
            answer.taille.texts.push_back(report::NumberText(taille, {report::NumberStyle::Exact, '.'}));
            answer.tgoutte.texts.push_back(report::NumberText(tgoutte, {report::NumberStyle::Exact, '.'}));
        } else {
            // Not stored by the model: its extended value rounded to the
            // nearest double, as a store would.
            answer.taille.floats.push_back(static_cast<double>(taille.value));
            answer.tgoutte.floats.push_back(size.tgoutte);
        }
    }
}

// The column, its view and its profile, which have no droplet size.
void GatherLayers(const Prepared& prepared, SourceAnswer& source)
{
    const Request& request = prepared.request;
    report::Sources sources;
    sources.SetColumn(source.column);
    if (!source.resolved.filled)
        sources.SetProfile(source.resolved.profile);
    FigureTable view(Estimate::View);
    if (request.Wants(Section::View)) {
        numeric::Compute([&] { ComputeView(source.column, view); });
        sources.Add(view);
    }
    for (const Section part : kLayerParts) {
        if (!request.Wants(part))
            continue;
        FieldColumns columns(part, std::nullopt, request.numbers);
        columns.Fill(0, sources);
        source.parts.push_back({part, std::move(columns)});
    }
}

}  // namespace

const FieldColumns& SourceAnswer::Of(Section section) const
{
    for (const PartAnswer& part : parts) {
        if (part.part == section)
            return part.columns;
    }
    SKYCALC_CHECK(false, "a part the request did not ask for");
    return parts.front().columns;
}

Answer Gather(const Request& request, const GatherProgress& progress) { return Gather(Prepare(request), progress); }

Answer Gather(const Prepared& prepared, const GatherProgress& progress)
{
    // The model computes here; the caller's flags are back at the end.
    const numeric::Computation computing;
    const Request& request = prepared.request;
    Answer answer;
    answer.sizes = prepared.sizes;
    answer.jobs = prepared.jobs;
    GatherSizes(prepared, answer);

    // Each source's column, and the parts without sizes.
    for (const ResolvedSource& resolved : prepared.sources) {
        SourceAnswer& source = answer.sources.emplace_back();
        source.resolved = resolved;
        if (resolved.filled)
            source.column = *resolved.filled;
        else
            numeric::Compute([&] { FillColumn(source.column, resolved.profile); });
        GatherLayers(prepared, source);
        answer.warnings.insert(answer.warnings.end(), resolved.warnings.begin(), resolved.warnings.end());
    }
    if (!prepared.clampedWarning.empty())
        answer.warnings.push_back(prepared.clampedWarning);

    // The estimates: every size of every source is a job of its own; the
    // thread that computes it fills its place in the columns.
    std::vector<Estimate> estimates;
    std::vector<Section> estimateParts;
    for (const Section part : kEstimateParts) {
        if (request.Wants(part)) {
            estimates.push_back(*EstimateOf(part));
            estimateParts.push_back(part);
        }
    }
    if (estimates.empty())
        return answer;
    const std::size_t sizes = prepared.sizes.size();
    std::vector<std::vector<FieldColumns*>> targets;  // per source, per estimate
    for (SourceAnswer& source : answer.sources) {
        for (const Section part : estimateParts)
            source.parts.push_back({part, FieldColumns(part, sizes, request.numbers)});
        std::vector<FieldColumns*>& columns = targets.emplace_back();
        for (std::size_t e = 0; e < estimateParts.size(); ++e)
            columns.push_back(&source.parts[source.parts.size() - estimateParts.size() + e].columns);
    }
    // What a thread keeps from one job to the next: the figures of a size,
    // and the exact texts it last made at each place.
    struct Scratch {
        SizeFigures figures;
        std::vector<FieldColumns::TextCache> caches;
    };
    struct Done {};
    const std::size_t total = answer.sources.size() * sizes;
    std::size_t finished = 0;
    numeric::RunInOrder<Done, Scratch>(
        total, prepared.jobs,
        [&](std::size_t job, Scratch& scratch, Done&) {
            const std::size_t s = job / sizes;
            const std::size_t k = job % sizes;
            if (scratch.caches.empty()) {
                for (const FieldColumns* columns : targets[s])
                    scratch.caches.push_back(columns->NewCache());
            }
            scratch.figures.Compute(answer.sources[s].column, estimates, prepared.sizes[k].tgoutte);
            const report::Sources figures = report::WithSize(report::Sources(), scratch.figures);
            for (std::size_t e = 0; e < estimates.size(); ++e)
                targets[s][e]->Fill(k, figures, scratch.caches[e]);
        },
        [&](std::size_t, Done&) {
            ++finished;
            if (progress && !progress(finished, total))
                throw Stopped{};
        });
    return answer;
}

}  // namespace atmosphere::session
