// What the plot window draws, without any widget: the figures a person can
// plot (a panel's total or one layer's figure of any estimate), their names
// and units, the droplet sizes of the abscissa, and an estimate's figures
// over a column for every size, computed through the session's ordered sweep.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/model/figures.h"

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace atmosphere {

// A panel's caption on one line, the unit of a layer's figure and the unit
// of its total (empty where the panel has none), and whether the estimate
// computes a total of it. The one place the plot reads
// the panels' texts from.
struct PanelTexts {
    std::string caption;
    std::string unit;
    std::string totalUnit;
    bool hasTotal = false;
};
PanelTexts PanelTextsOf(Estimate estimate, int panel);
int PanelCountOf(Estimate estimate);

// One figure to plot: a panel's total (layer 0) or the figure of one layer
// (1 to 20) of a panel of an estimate (light, radio or sound).
struct PlotChoice {
    Estimate estimate = Estimate::Light;
    int panel = 1;
    int layer = 0;
    bool operator==(const PlotChoice&) const = default;
};

// The figure shown first for an estimate: its first panel's total (its first
// panel's layer 1 where no panel has a total).
PlotChoice FirstChoice(Estimate estimate);
// "total" or "couche 7", then the panel's caption: "total — absorption …".
std::string ChoiceName(const PlotChoice& choice);
// The unit of the figure (the total's where it is a total).
std::string ChoiceUnit(const PlotChoice& choice);

// The figure of `choice` in the figures of one size, if computed.
std::optional<Figure> FigureOf(const FigureTable& figures, const PlotChoice& choice);

// The plot's droplet sizes: 0.1 mm to 2 mm by 0.01 mm, 191 sizes, each the
// window's number text of 0.1 + k * 0.01 read back with `separator`, as the
// command line reads "--droplet 0.1:2:0.01".
std::vector<DropletReading> PlotSizes(char separator);
// The same sweep as the command line writes it ("0.1:2:0.01").
inline constexpr char kPlotSweep[] = "0.1:2:0.01";

// The figures of `estimate` over `column` for each size, in the sizes' order,
// computed on `jobs` threads as the command line's sweep computes them.
// `progress` is told each size delivered (its count so far); `cancelled`,
// asked before each, stops the sweep by returning true (the result is then
// empty). A fault of the model raises its numeric error.
std::vector<FigureTable> SweepEstimate(const LayerColumn& column, Estimate estimate,
                                       std::span<const DropletReading> sizes, unsigned jobs,
                                       const std::function<void(std::size_t done)>& progress = {},
                                       const std::atomic<bool>* cancelled = nullptr);

}  // namespace atmosphere
