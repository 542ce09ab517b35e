// What leaves the plot window, without any widget: the copied values (a
// first line naming the plot, then a tab-separated table of the sizes and
// the curves), the values file (the command line's CSV of the column in use
// for the estimate plotted) and the picture's text fields.
#pragma once

#include "atmosphere/painting/plot_figures.h"
#include "atmosphere/window/plot_curves.h"

#include <string>
#include <utility>
#include <vector>

namespace atmosphere {

// The number of a curve's value as the window writes it; empty for none.
std::string ValueText(const std::optional<double>& value, char separator);

// "Courbe — TITLE (unit) ; source ; …", then the table.
std::string CopiedCurves(const PlotCurves& curves, const PlotChoice& choice, const EstimateCaptions& captions,
                         char separator);

// `skycalc --droplet 0.1:2:0.01` of the column in use and the estimate of
// `choice`, as CSV; empty until that column's figures are computed.
std::string CurvesCsv(const PlotCurves& curves, const PlotChoice& choice, char separator);

// The picture's text fields: Title, figure, courbes, the sizes, Software.
std::vector<std::pair<std::string, std::string>> PlotPictureTexts(const PlotCurves& curves, const PlotChoice& choice,
                                                                  const EstimateCaptions& captions,
                                                                  const std::string& software);

}  // namespace atmosphere
