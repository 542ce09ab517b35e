/*
 * Names the figures that can be plotted and computes them over the droplet sizes. A PlotChoice
 * selects an estimate, a panel and a layer, with layer 0 standing for the panel's total; the name,
 * the unit and the figure lookup all branch on that zero. SweepEstimate turns a column into one
 * table per size, from which FigureOf picks the chosen figure.
 */
#include "atmosphere/window/plot_figures.h"

#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/sweep/droplet_sizes.h"
#include "atmosphere/sweep/sweep.h"
#include "atmosphere/painting/figure_texts.h"
#include "numeric/numtext.h"
#include "numeric/trimmed.h"

#include <stdexcept>

namespace atmosphere {
namespace {

// A sweep stopped by the window before its end.
struct Cancelled {};

}  // namespace

PanelTexts PanelTextsOf(Estimate estimate, int panel)
{
    const Field& field = PanelField(estimate, panel);
    return {PanelCaption(estimate, panel), std::string(numeric::Trimmed(field.unit)),
            std::string(numeric::Trimmed(field.totalText)), field.hasTotal};
}

int PanelCountOf(Estimate estimate) { return PanelCount(estimate); }

PlotChoice FirstChoice(Estimate estimate)
{
    // Panels count from 1. If panel 1 has no total and panel 2 has one, the result is panel 2,
    // layer 0; layer 1 of panel 1 is the fallback.
    for (int panel = 1; panel <= PanelCountOf(estimate); ++panel)
        if (PanelTextsOf(estimate, panel).hasTotal)
            return {estimate, panel, 0};
    return {estimate, 1, 1};
}

std::string ChoiceName(const PlotChoice& choice)
{
    const std::string where = choice.layer == 0 ? "total" : "couche " + numeric::IntToStr(choice.layer);
    return where + " — " + PanelTextsOf(choice.estimate, choice.panel).caption;
}

std::string ChoiceUnit(const PlotChoice& choice)
{
    const PanelTexts texts = PanelTextsOf(choice.estimate, choice.panel);
    return choice.layer == 0 ? texts.totalUnit : texts.unit;
}

std::optional<Figure> FigureOf(const FigureTable& figures, const PlotChoice& choice)
{
    // The table must be of the same estimate, and the panel in range, before anything is read from
    // it.
    if (figures.estimate() != choice.estimate || choice.panel < 1 || choice.panel > figures.PanelCount())
        return std::nullopt;
    if (choice.layer == 0)
        return figures.TotalOf(choice.panel);
    // Layer 0 has been answered above, so the valid range left is 1 to kLayers.
    if (choice.layer < 1 || choice.layer > kLayers)
        return std::nullopt;
    return figures.At(choice.panel, choice.layer);
}

std::vector<DropletReading> PlotSizes(char separator)
{
    std::vector<DropletReading> sizes;
    // The sweep text has decimal points whatever `separator` is, hence the SeparatorOrPoint
    // policy. From 0.1 to 2 by 0.01 makes 190 steps, so 191 sizes.
    atmosphere::AppendSizes(kPlotSweep, atmosphere::MarkPolicy::SeparatorOrPoint, separator, sizes, 1000);
    return sizes;
}

std::vector<FigureTable> SweepEstimate(const LayerColumn& column, Estimate estimate,
                                       std::span<const DropletReading> sizes, unsigned jobs,
                                       const std::function<void(std::size_t)>& progress,
                                       const std::atomic<bool>* cancelled)
{
    if (estimate == Estimate::View)
        throw std::invalid_argument("SweepEstimate: the view has no droplet size");
    std::vector<double> tgouttes;
    tgouttes.reserve(sizes.size());
    for (const DropletReading& size : sizes)
        tgouttes.push_back(size.tgoutte);
    std::vector<FigureTable> tables;
    tables.reserve(sizes.size());
    try {
        const Estimate estimates[] = {estimate};
        // The callback ignores the size index and appends without a lock: tables[k] matches
        // sizes[k] only because sizes are delivered one at a time and in order.
        atmosphere::ComputeSizes(column, estimates, tgouttes, jobs,
                                 [&](std::size_t, const atmosphere::SizeFigures& figures) {
                                     // Throwing is how the callback leaves the sweep early. The
                                     // flag is read before the table is stored, so a stopped size
                                     // is neither kept nor reported.
                                     if (cancelled && cancelled->load())
                                         throw Cancelled{};
                                     tables.push_back(figures.Of(estimate));
                                     if (progress)
                                         progress(tables.size());
                                 });
    } catch (const Cancelled&) {
        // Tables already delivered are dropped too: stopping at the 50th size discards the 49
        // before it. Other exceptions pass through to the caller.
        return {};
    }
    return tables;
}

}  // namespace atmosphere
