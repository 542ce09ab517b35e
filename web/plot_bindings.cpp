// What the page's plot dialog takes from the module rather than deciding it
// itself, as the window's plot takes it from atmosphere/painting/plot_figures:
// the figures it offers and their names, the layers of a figure, its title and
// axes, the curves' sources with their names and colours, and the names a
// saved plot is offered.
#include "atmosphere/painting/plot_figures.h"
#include "atmosphere/catalogue/catalogue.h"
#include "web/answers.h"
#include "web/field_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <stdexcept>
#include <string>

using emscripten::val;

namespace skycalc_web {
namespace {

atmosphere::Estimate EstimateOfName(const std::string& name)
{
    const std::optional<atmosphere::Estimate> estimate = atmosphere::EstimateOf(SectionNamed(name));
    if (!estimate)
        throw std::invalid_argument("estimation inconnue « " + name + " »");
    return *estimate;
}

// {light, radio, sound}: the estimates' buttons' captions.
atmosphere::EstimateCaptions CaptionsOf(const val& captions)
{
    atmosphere::EstimateCaptions read;
    const char* names[] = {"light", "radio", "sound"};
    for (std::size_t k = 0; k < read.size(); ++k) {
        if (!captions[names[k]].isString())
            throw TypeMismatch(std::string("légende incorrecte : un texte attendu pour « ") + names[k] + " »");
        read[k] = captions[names[k]].as<std::string>();
    }
    return read;
}

atmosphere::PlotChoice ChoiceOf(const val& choice)
{
    return atmosphere::ChoiceAt(EstimateOfName(choice["estimate"].as<std::string>()), choice["panel"].as<int>(),
                                choice["layer"].as<int>());
}

val ChoiceValue(const atmosphere::PlotChoice& choice)
{
    val value = val::object();
    value.set("estimate", std::string(atmosphere::NameOf(atmosphere::SectionOf(choice.estimate))));
    value.set("panel", choice.panel);
    value.set("layer", choice.layer);
    return value;
}

// {figures: [{estimate, panel, name}], colours, imageName, valuesName, sweep}
val PlotFigures(const val& captions)
{
    return ValueAnswer([&] {
        val figures = val::array();
        for (const atmosphere::PlotFigure& figure : atmosphere::PlotFigures(CaptionsOf(captions))) {
            val item = ChoiceValue({figure.estimate, figure.panel, 0});
            item.delete_("layer");
            item.set("name", figure.name);
            figures.call<void>("push", item);
        }
        val value = val::object();
        value.set("figures", figures);
        value.set("imageName", std::string(atmosphere::kPlotImageName));
        value.set("valuesName", std::string(atmosphere::kPlotValuesName));
        value.set("sweep", std::string(atmosphere::kPlotSweep));
        value.set("warnings", val::array());
        return value;
    });
}

// A figure's choice at another figure or layer, its layers, title and axes:
// {choice, layers: [{layer, name}], title, xLabel, yLabel, unit, where}.
val PlotChoiceTexts(const val& captions, const val& choice)
{
    return ValueAnswer([&] {
        const atmosphere::PlotChoice chosen = ChoiceOf(choice);
        val layers = val::array();
        for (const atmosphere::PlotLayer& layer : atmosphere::PlotLayers(chosen.estimate, chosen.panel)) {
            val item = val::object();
            item.set("layer", layer.layer);
            item.set("name", layer.name);
            layers.call<void>("push", item);
        }
        const atmosphere::PlotTexts texts = atmosphere::PlotTextsOf(CaptionsOf(captions), chosen);
        val value = val::object();
        value.set("choice", ChoiceValue(chosen));
        value.set("layers", layers);
        value.set("title", texts.title);
        value.set("xLabel", texts.xLabel);
        value.set("yLabel", texts.yLabel);
        value.set("unit", atmosphere::ChoiceUnit(chosen));
        value.set("where", atmosphere::WhereText(chosen));
        value.set("warnings", val::array());
        return value;
    });
}

// The first figure shown for an estimate.
val PlotFirstChoice(const std::string& estimate)
{
    return ValueAnswer([&] { return ChoiceValue(atmosphere::FirstChoice(EstimateOfName(estimate))); });
}

// The curves' sources: the column in use (its options { variant } or
// { profile: { name } }), the three variants, the profile opened (null for
// none): [{name, colour}], colours "#rrggbb".
atmosphere::ProfileSource SourceOfOptions(const val& options)
{
    if (options["profile"].typeOf().as<std::string>() == "object" && options["profile"]["name"].isString())
        return atmosphere::ProfileSource::File(options["profile"]["name"].as<std::string>());
    const val variant = options["variant"];
    return atmosphere::ProfileSource::BuiltIn(variant.isNumber() ? variant.as<int>() : 1);
}

val PlotSources(const val& inUse, const val& opened)
{
    return ValueAnswer([&] {
        std::optional<atmosphere::ProfileSource> file;
        if (opened.isString())
            file = atmosphere::ProfileSource::File(opened.as<std::string>());
        val sources = val::array();
        for (const atmosphere::PlotSource& source : atmosphere::PlotSources(SourceOfOptions(inUse), file)) {
            val item = val::object();
            item.set("name", source.name);
            item.set("colour", atmosphere::HexColour(source.colour));
            sources.call<void>("push", item);
        }
        return sources;
    });
}

// "variante 3" or "profil brouillard.csv", of a column's options.
std::string SourceName(const val& options) { return atmosphere::SourceName(SourceOfOptions(options)); }

}  // namespace
}  // namespace skycalc_web

EMSCRIPTEN_BINDINGS(skycalc_plot)
{
    emscripten::function("plotFigures", &skycalc_web::PlotFigures);
    emscripten::function("plotChoiceTexts", &skycalc_web::PlotChoiceTexts);
    emscripten::function("plotFirstChoice", &skycalc_web::PlotFirstChoice);
    emscripten::function("plotSources", &skycalc_web::PlotSources);
    emscripten::function("sourceName", &skycalc_web::SourceName);
}
