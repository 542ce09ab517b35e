/*
 * Turns a Request into a Prepared in two stages: cheap checks and the reading of sizes first, then
 * the resolving of each source in order. A fault leaves as an exception, so a caller gets a whole
 * result or none. The caller's request stays untouched; the default source is added to the copy
 * alone.
 */
#include "atmosphere/session/request.h"

#include "numeric/computation.h"

#include <algorithm>

namespace atmosphere::session {
namespace {

std::vector<DropletReading> SizesOf(const Request& request)
{
    std::vector<DropletReading> sizes;
    for (const std::string& text : request.droplets) {
        try {
            // The list grows across the texts, so kMaxSizes bounds the sizes of the whole request,
            // not those of one sweep.
            AppendSizes(text, request.mark, request.separator, sizes, kMaxSizes);
        } catch (const SizesError& e) {
            throw RequestError(e.what());
        }
    }
    return sizes;
}

}  // namespace

bool Request::WantsEstimate() const { return Wants(Section::Light) || Wants(Section::Radio) || Wants(Section::Sound); }

Prepared PrepareSizes(const Request& request)
{
    // Reading sizes and checking profiles computes in the model.
    const numeric::Computation reading;
    Prepared prepared;
    prepared.jobs = CheckedJobs(request.jobs);
    for (const SourceChoice& choice : request.sources)
        CheckSource(choice, request.separator, request.mark);
    prepared.sizes = SizesOf(request);
    if (request.WantsEstimate()) {
        const auto clamped = static_cast<std::size_t>(std::count_if(
            prepared.sizes.begin(), prepared.sizes.end(), [](const DropletReading& size) { return size.clamped; }));
        prepared.clampedWarning = ClampedSizesText(clamped);
    }
    prepared.request = request;
    // Added after the check loop, and only here: Prepare must therefore walk
    // prepared.request.sources, since request.sources may still be empty.
    if (prepared.request.sources.empty())
        prepared.request.sources.push_back(VariantSource{1, "1"});
    return prepared;
}

Prepared Prepare(const Request& request)
{
    Prepared prepared = PrepareSizes(request);
    prepared.sources.reserve(prepared.request.sources.size());
    for (const SourceChoice& choice : prepared.request.sources)
        prepared.sources.push_back(Resolve(choice, request.separator, request.mark));
    return prepared;
}

}  // namespace atmosphere::session
