/*
 * Keeps a list of curve sources and a cache of answers keyed by source index and estimate.
 * ComputeMissing finds which keys the cache lacks and starts one gathering for them. Collect,
 * called on the owner's thread, splits the gathered answer back into one cache entry per key, and
 * CurvesOf and AnswerOf read from there. Source indices identify entries in the cache, so the list
 * must keep its order once built.
 */
#include "atmosphere/window/plot_curves.h"

#include "numeric/errors.h"

namespace atmosphere {

PlotCurves::PlotCurves(const LayerColumn& column, const ProfileSource& columnSource,
                       const std::optional<Profile>& opened, const ProfileSource& openedSource, char separator)
    : separator_(separator), sizes_(PlotSizes(separator))
{
    for (PlotSource& shown :
         PlotSources(columnSource, opened ? std::optional<ProfileSource>(openedSource) : std::nullopt)) {
        // The choice is filled from `shown` before `shown` is moved into the list below. The
        // Opened case dereferences `opened`, so that kind may be listed only when a profile was
        // given.
        session::SourceChoice choice;
        switch (shown.kind) {
        case PlotSource::Kind::ColumnInUse: choice = session::GivenColumn{column, columnSource}; break;
        case PlotSource::Kind::Variant: choice = session::VariantSource{shown.variant}; break;
        case PlotSource::Kind::Opened: choice = session::GivenProfile{*opened, openedSource}; break;
        case PlotSource::Kind::Atmosphere: choice = session::AtmosphereSource{shown.atmosphere}; break;
        }
        const bool visible = shown.kind == PlotSource::Kind::ColumnInUse;
        sources_.push_back({std::move(shown), std::move(choice), visible});
    }
}

void PlotCurves::ComputeMissing(Estimate estimate, std::function<void()> changed)
{
    if (running_)
        return;  // the owner asks again once it has collected the running one
    // The two lists grow together, so that source k of the answer belongs to key k when Collect
    // splits it. Source 0 is included even when hidden, since CurvesCsv reads its answer.
    std::vector<Key> missing;
    std::vector<session::SourceChoice> choices;
    for (std::size_t s = 0; s < sources_.size(); ++s) {
        if ((s == 0 || sources_[s].visible) && !computed_.count({s, estimate})) {
            missing.push_back({s, estimate});
            choices.push_back(sources_[s].choice);
        }
    }
    if (missing.empty())
        return;
    // If this throws, running_ stays null and runningKeys_ empty: only error_ changes.
    try {
        running_ = std::make_unique<session::Gathering>(
            session::Prepare(CurvesRequest(estimate, std::move(choices), separator_)), std::move(changed));
        runningKeys_ = std::move(missing);
    } catch (const numeric::Exception& e) {
        error_ = e.Message();
    } catch (const std::exception& e) {
        error_ = e.what();
    }
}

bool PlotCurves::Collect()
{
    if (!running_ || !running_->Finished())
        return false;
    try {
        session::Answer answer = running_->Take();
        // One answer per source, as a request of that source alone gives it.
        for (std::size_t k = 0; k < runningKeys_.size(); ++k) {
            session::Answer one;
            one.sizes = answer.sizes;
            one.taille = answer.taille;
            one.tgoutte = answer.tgoutte;
            one.jobs = answer.jobs;
            one.sources.push_back(std::move(answer.sources[k]));
            computed_[runningKeys_[k]] = std::move(one);
        }
    } catch (const numeric::Exception& e) {
        error_ = e.Message();
    } catch (const std::exception& e) {
        error_ = e.what();
    }
    // Reached after a failed Take too, so the owner gets true and a new gathering can start.
    running_.reset();
    runningKeys_.clear();
    return true;
}

bool PlotCurves::Ready(Estimate estimate) const
{
    // Hidden sources don't count: with none visible this is true, even while source 0 is still
    // missing.
    for (std::size_t s = 0; s < sources_.size(); ++s)
        if (sources_[s].visible && !computed_.count({s, estimate}))
            return false;
    return true;
}

std::optional<std::pair<std::size_t, std::size_t>> PlotCurves::Progress() const
{
    if (!running_)
        return std::nullopt;
    return std::make_pair(running_->Done(), running_->Total());
}

std::vector<PlotCurves::Curve> PlotCurves::CurvesOf(const PlotChoice& choice) const
{
    std::vector<Curve> curves;
    for (std::size_t s = 0; s < sources_.size(); ++s) {
        if (!sources_[s].visible)
            continue;
        // A curve's position is not its source index: with sources 0 and 3 visible, the second
        // curve has source 3. The values start as one empty optional per size, so an uncomputed
        // curve still lines up with sizes_.
        Curve curve{s, std::vector<std::optional<double>>(sizes_.size())};
        if (const session::Answer* answer = AnswerOf(s, choice.estimate))
            curve.values = CurveValues(answer->sources.front().Of(SectionOf(choice.estimate)), choice);
        curves.push_back(std::move(curve));
    }
    return curves;
}

const session::Answer* PlotCurves::AnswerOf(std::size_t source, Estimate estimate) const
{
    // The pointer leads into the map, whose nodes stay in place when later answers are inserted.
    const auto found = computed_.find({source, estimate});
    return found == computed_.end() ? nullptr : &found->second;
}

}  // namespace atmosphere
