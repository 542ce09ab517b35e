// The plot window's curves, without any widget: the sources a curve may come
// from (the column in use, the three variants, the profile opened, the
// standard atmospheres), which are shown, and each source's figures of an estimate for the plot's sizes,
// gathered through the session's request on its threads while the window
// goes on.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/painting/plot_figures.h"
#include "atmosphere/session/gathering.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace atmosphere {

class PlotCurves {
public:
    struct Source {
        PlotSource shown;  // its name and colour
        session::SourceChoice choice;
        bool visible = false;
    };
    struct Curve {
        std::size_t source;
        std::vector<std::optional<double>> values;  // one per size; none where not computed
    };

    // The column in use (as the form filled it, all zero before "Entrée
    // données") and where it came from, and the profile opened, if any.
    PlotCurves(const LayerColumn& column, const ProfileSource& columnSource, const std::optional<Profile>& opened,
               const ProfileSource& openedSource, char separator);

    std::size_t SourceCount() const { return sources_.size(); }
    const Source& SourceAt(std::size_t source) const { return sources_[source]; }
    // Whether a source's curve is drawn (the column in use's always is).
    void Show(std::size_t source, bool visible) { sources_[source].visible = visible; }

    // Starts gathering what `estimate` lacks: the figures of the column in
    // use (even hidden: the values file is its) and of each source shown.
    // `changed` is called from the gathering's thread while it computes and
    // when it ends: the owner then calls Collect on its own thread. While one
    // gathering runs, another waits for Collect.
    void ComputeMissing(Estimate estimate, std::function<void()> changed);
    // Takes a gathering that ended in; true when it did.
    bool Collect();

    // Every curve shown for `estimate` computed.
    bool Ready(Estimate estimate) const;
    // How far the running gathering is, of its total; none when none runs.
    std::optional<std::pair<std::size_t, std::size_t>> Progress() const;
    // The error of the last gathering that failed, French.
    const std::string& Error() const { return error_; }

    // The curves shown of `choice`, in the sources' order.
    std::vector<Curve> CurvesOf(const PlotChoice& choice) const;
    // A source's gathered answer for an estimate, if computed (its one
    // source's columns).
    const session::Answer* AnswerOf(std::size_t source, Estimate estimate) const;

    const std::vector<DropletReading>& Sizes() const { return sizes_; }

private:
    using Key = std::pair<std::size_t, Estimate>;

    char separator_;
    std::vector<DropletReading> sizes_;
    std::vector<Source> sources_;
    std::map<Key, session::Answer> computed_;
    // The gathering running, and the sources it computes.
    std::unique_ptr<session::Gathering> running_;
    std::vector<Key> runningKeys_;
    std::string error_;
};

}  // namespace atmosphere
