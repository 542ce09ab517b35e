// What a plot of one figure against the droplet size shows, without any
// toolkit: the window's plot and the page's take every name, colour, title
// and file name from here. The figures a person can plot (a panel's total or
// one layer's figure of any estimate), their names and units, the droplet
// sizes of the abscissa, the curves' sources and colours, and the request
// that computes a curve.
#pragma once

#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/field_columns.h"
#include "atmosphere/session/request.h"
#include "drawing/colors.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace atmosphere {

// A panel's caption on one line, the unit of a layer's figure and the unit
// of its total (empty where the panel has none), and whether the estimate
// computes a total of it.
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
// "total" or "couche 7".
std::string WhereText(const PlotChoice& choice);
// "total" or "couche 7", then the panel's caption: "total — absorption …".
std::string ChoiceName(const PlotChoice& choice);
// The unit of the figure (the total's where it is a total).
std::string ChoiceUnit(const PlotChoice& choice);

// The estimates' buttons' captions, light, radio and sound, as the form
// shows them: the plot names the figures after them.
using EstimateCaptions = std::array<std::string, 3>;
const std::string& CaptionOf(const EstimateCaptions& captions, Estimate estimate);

// The figures a person can choose, in the window's order: each panel of
// light, radio and sound, "CAPTION : panel caption (unit)".
struct PlotFigure {
    Estimate estimate;
    int panel;
    std::string name;
};
std::vector<PlotFigure> PlotFigures(const EstimateCaptions& captions);
// The layers a panel's figure is chosen at, in the window's order: "total"
// (layer 0, where the panel has one), then "couche 20" down to "couche 1".
struct PlotLayer {
    int layer;
    std::string name;
};
std::vector<PlotLayer> PlotLayers(Estimate estimate, int panel);
// The choice kept when another figure is chosen: its layer, or layer 1 for
// a total of a panel that has none.
PlotChoice ChoiceAt(Estimate estimate, int panel, int layer);

// The plot's texts: "CAPTION — total — caption" its title, "taille goutte
// (mm)" its abscissa, "total (unit)" its ordinate.
struct PlotTexts {
    std::string title;
    std::string xLabel;
    std::string yLabel;
};
PlotTexts PlotTextsOf(const EstimateCaptions& captions, const PlotChoice& choice);

// The plot's droplet sizes: 0.1 mm to 2 mm by 0.01 mm, 191 sizes, as the
// command line reads "--droplet 0.1:2:0.01" with `separator` in force.
inline constexpr char kPlotSweep[] = "0.1:2:0.01";
std::vector<DropletReading> PlotSizes(char separator);

// A curve's source: the column in use, then on demand variants 1 to 3, the
// profile opened (where there is one: a file's, a sounding's; an atmosphere
// in use is among the next), then the standard atmospheres in the order of
// their table, each with its name and a colour of its own, readable on white.
struct PlotSource {
    enum class Kind { ColumnInUse, Variant, Opened, Atmosphere };
    std::string name;  // "colonne en usage (variante 3)", "variante 1", "profil brouillard.csv"
    drawing::TColor colour;
    Kind kind = Kind::ColumnInUse;
    int variant = 0;         // a variant's number
    std::string atmosphere;  // an atmosphere's key
};
std::vector<PlotSource> PlotSources(const ProfileSource& columnInUse, const std::optional<ProfileSource>& opened);
// "#RRGGBB".
std::string HexColour(drawing::TColor colour);

// The request that computes the curves of `estimate` for `sources` over the
// plot's sizes, on the threads the program may run on.
session::Request CurvesRequest(Estimate estimate, std::vector<session::SourceChoice> sources, char separator);

// The values of `choice` in an estimate's gathered columns (doubles), one
// per size: none where the figure was not computed.
std::vector<std::optional<double>> CurveValues(const report::FieldColumns& columns, const PlotChoice& choice);

// The names a saved plot is offered.
inline constexpr std::string_view kPlotImageName = "courbe.png";
inline constexpr std::string_view kPlotValuesName = "courbe.csv";

}  // namespace atmosphere
