/*
 * Prepares what is needed to plot a figure against droplet size: the lists to choose from, the
 * texts and colours, the request for the curves and the values read from its result. A PlotChoice
 * of estimate, panel and layer runs through most of it, with layer 0 standing for the panel's
 * total. PlotSizes and CurvesRequest both ask for kPlotSweep, so the abscissas and the curves come
 * from the same sweep.
 */
#include "atmosphere/painting/plot_figures.h"

#include "atmosphere/air/standard_atmospheres.h"
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/painting/figure_texts.h"
#include "numeric/check.h"
#include "numeric/numtext.h"
#include "numeric/trimmed.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <span>

namespace atmosphere {
namespace {

// The view is not among them: it reads no droplet size, so it has nothing to plot against one.
constexpr Estimate kEstimates[] = {Estimate::Light, Estimate::Radio, Estimate::Sound};

// The curves' colours: the column in use, variants 1 to 3, the profile opened.
constexpr drawing::TColor kColours[] = {drawing::Rgb(0, 0, 0), drawing::Rgb(200, 30, 30), drawing::Rgb(20, 130, 40),
                                        drawing::Rgb(30, 70, 210), drawing::Rgb(150, 60, 170)};
// The standard atmospheres', in the order of their table: us1976, then
// P.835's annual, low, mid (summer, winter) and high latitudes (summer,
// winter). Every colour here stands out from the others (CIE76 distance at
// least 30) and, as a text's colour too, from white (contrast at least
// 4.5 : 1).
constexpr drawing::TColor kAtmosphereColours[] = {
    drawing::Rgb(180, 90, 0),  drawing::Rgb(0, 125, 125), drawing::Rgb(190, 0, 120),  drawing::Rgb(115, 115, 0),
    drawing::Rgb(0, 115, 185), drawing::Rgb(110, 60, 30), drawing::Rgb(110, 100, 120)};

}  // namespace

// A panel has two units, one for a layer's figure and one for its total, both trimmed so that they
// can stand in parentheses.
PanelTexts PanelTextsOf(Estimate estimate, int panel)
{
    const Field& field = PanelField(estimate, panel);
    return {PanelCaption(estimate, panel), std::string(numeric::Trimmed(field.unit)),
            std::string(numeric::Trimmed(field.totalText)), field.hasTotal};
}

int PanelCountOf(Estimate estimate) { return PanelCount(estimate); }

// Prefers the total of the first panel that has one. Failing that it takes layer 1 of panel 1, as
// layer 0 would name a total that does not exist.
PlotChoice FirstChoice(Estimate estimate)
{
    for (int panel = 1; panel <= PanelCountOf(estimate); ++panel)
        if (PanelTextsOf(estimate, panel).hasTotal)
            return {estimate, panel, 0};
    return {estimate, 1, 1};
}

std::string WhereText(const PlotChoice& choice)
{
    return choice.layer == 0 ? "total" : "couche " + numeric::IntToStr(choice.layer);
}

std::string ChoiceName(const PlotChoice& choice)
{
    return WhereText(choice) + " — " + PanelTextsOf(choice.estimate, choice.panel).caption;
}

std::string ChoiceUnit(const PlotChoice& choice)
{
    const PanelTexts texts = PanelTextsOf(choice.estimate, choice.panel);
    return choice.layer == 0 ? texts.totalUnit : texts.unit;
}

// Captions are counted from Light, which gives index 0, so they must stand in the order of the
// enumerators.
const std::string& CaptionOf(const EstimateCaptions& captions, Estimate estimate)
{
    return captions[static_cast<std::size_t>(estimate) - static_cast<std::size_t>(Estimate::Light)];
}

std::vector<PlotFigure> PlotFigures(const EstimateCaptions& captions)
{
    std::vector<PlotFigure> figures;
    for (const Estimate estimate : kEstimates)
        for (int panel = 1; panel <= PanelCountOf(estimate); ++panel) {
            const PanelTexts texts = PanelTextsOf(estimate, panel);
            std::string name = CaptionOf(captions, estimate) + " : " + texts.caption;
            // As in a table's header, the unit is added only when the caption does not already
            // give it.
            if (!texts.unit.empty() && texts.caption.find(texts.unit) == std::string::npos)
                name += " (" + texts.unit + ")";
            figures.push_back({estimate, panel, std::move(name)});
        }
    return figures;
}

std::vector<PlotLayer> PlotLayers(Estimate estimate, int panel)
{
    std::vector<PlotLayer> layers;
    if (PanelTextsOf(estimate, panel).hasTotal)
        layers.push_back({0, "total"});
    for (int layer = kLayers; layer >= 1; --layer)
        layers.push_back({layer, "couche " + numeric::IntToStr(layer)});
    return layers;
}

// Keeps the layer when the panel changes, except a total the new panel lacks: layer 0 then becomes
// 1, while 7 stays 7. Other numbers are not checked here.
PlotChoice ChoiceAt(Estimate estimate, int panel, int layer)
{
    if (layer == 0 && !PanelTextsOf(estimate, panel).hasTotal)
        layer = 1;
    return {estimate, panel, layer};
}

PlotTexts PlotTextsOf(const EstimateCaptions& captions, const PlotChoice& choice)
{
    const std::string unit = ChoiceUnit(choice);
    // The title names the figure; the ordinate, where it lies and its unit.
    const std::string where = WhereText(choice);
    return {CaptionOf(captions, choice.estimate) + " — " + ChoiceName(choice), "taille goutte (mm)",
            unit.empty() ? where : where + " (" + unit + ")"};
}

// A request with the sweep and no sources is enough, since only its sizes are prepared.
std::vector<DropletReading> PlotSizes(char separator)
{
    session::Request request;
    request.droplets.push_back(kPlotSweep);
    request.separator = separator;
    return session::PrepareSizes(request).sizes;
}

std::vector<PlotSource> PlotSources(const ProfileSource& columnInUse, const std::optional<ProfileSource>& opened)
{
    using Kind = PlotSource::Kind;
    // kColours goes by position: 0 for the column in use, 1 to 3 for the variants by their number,
    // 4 for the opened profile.
    std::vector<PlotSource> sources{
        {"colonne en usage (" + SourceName(columnInUse) + ")", kColours[0], Kind::ColumnInUse, 0, {}}};
    for (int variant = 1; variant <= 3; ++variant)
        sources.push_back({SourceName(ProfileSource::BuiltIn(variant)), kColours[variant], Kind::Variant, variant, {}});
    // An opened standard atmosphere is skipped because the loop below lists them all; it would
    // otherwise appear twice, in two colours.
    if (opened && opened->kind != ProfileSource::Kind::Atmosphere)
        sources.push_back({SourceName(*opened), kColours[4], Kind::Opened, 0, {}});
    const std::span<const StandardAtmosphere> atmospheres = StandardAtmospheres();
    // Colours are paired with atmospheres by index, so one added to the table needs a colour at
    // the same position; the check stands before the loop that would read past the array.
    SKYCALC_CHECK(atmospheres.size() == std::size(kAtmosphereColours), "a colour for each standard atmosphere");
    for (std::size_t k = 0; k < atmospheres.size(); ++k) {
        const StandardAtmosphere& atmosphere = atmospheres[k];
        sources.push_back({SourceName(ProfileSource::Atmosphere(atmosphere.key, atmosphere.name)),
                           kAtmosphereColours[k], Kind::Atmosphere, 0, std::string(atmosphere.key)});
    }
    return sources;
}

std::string HexColour(drawing::TColor colour)
{
    // Room for "#", six hexadecimal digits and the closing null. Rgb(200, 30, 30) gives "#c81e1e".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", drawing::RedOf(colour), drawing::GreenOf(colour),
                  drawing::BlueOf(colour));
    return text;
}

session::Request CurvesRequest(Estimate estimate, std::vector<session::SourceChoice> sources, char separator)
{
    session::Request request;
    request.sources = std::move(sources);
    request.droplets.push_back(kPlotSweep);
    request.separator = separator;
    request.parts = Only(SectionOf(estimate));
    return request;
}

// Gives one value per size, in the order of the sizes. A value stays empty when its figure was not
// computed, and all of them do when the panel's column is missing; without sizes the result is an
// empty vector.
std::vector<std::optional<double>> CurveValues(const report::FieldColumns& columns, const PlotChoice& choice)
{
    const std::size_t sizes = columns.Sizes().value_or(0);
    std::vector<std::optional<double>> values(sizes);
    const Field& field = PanelField(choice.estimate, choice.panel);
    for (const report::FieldColumns::Column& column : columns.Columns()) {
        if (column.field->key != field.key)
            continue;
        const std::optional<report::FieldColumns::Values>& kept = choice.layer == 0 ? column.total : column.layers;
        // A total or layers that were not kept, or a layer outside 1 to kLayers, leave the values
        // empty; the range test also keeps the index below inside its own size's block.
        if (!kept || (choice.layer != 0 && (choice.layer < 1 || choice.layer > kLayers)))
            break;
        // Totals hold one number per size. Layers hold kLayers numbers for each size in turn,
        // layer 1 first: with 20 layers, layer 3 at k = 2 is at 2 * 20 + 2 = 42.
        for (std::size_t k = 0; k < sizes; ++k) {
            // A figure not computed is kept as NaN: the model's faults raise,
            // they never make one.
            const double value =
                kept->floats[choice.layer == 0 ? k : k * kLayers + static_cast<std::size_t>(choice.layer - 1)];
            if (!std::isnan(value))
                values[k] = value;
        }
    }
    return values;
}

}  // namespace atmosphere
