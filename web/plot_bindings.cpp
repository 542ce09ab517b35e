// What the page's plot dialog takes from the module rather than deciding it
// itself, as the window's plot takes it from atmosphere/painting/plot_figures:
// the figures it offers and their names, the layers of a figure, its title and
// axes, the curves' sources (the variants, the profile opened, the standard
// atmospheres) with their names and colours, and the names a saved plot is
// offered.
#include "atmosphere/painting/plot_figures.h"
#include "atmosphere/air/standard_atmospheres.h"
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/session/column_source.h"
#include "web/answers.h"
#include "web/field_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace session = atmosphere::session;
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

// {figures: [{estimate, panel, name, key}], imageName, valuesName, sweep}:
// `key` the figure's key in the estimates' results.
val PlotFigures(const val& captions)
{
    return ValueAnswer([&] {
        val figures = val::array();
        for (const atmosphere::PlotFigure& figure : atmosphere::PlotFigures(CaptionsOf(captions))) {
            val item = ChoiceValue({figure.estimate, figure.panel, 0});
            item.delete_("layer");
            item.set("name", figure.name);
            item.set("key", std::string(atmosphere::PanelField(figure.estimate, figure.panel).key));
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

// Where a column's options ({ variant }, { profile: { name } }, { atmosphere },
// { sounding: { name } }) fill it from; an atmosphere no one knows is refused
// naming the keys.
atmosphere::ProfileSource SourceOfOptions(const val& options)
{
    const auto named = [&](const char* option) {
        return options[option].typeOf().as<std::string>() == "object" && options[option]["name"].isString();
    };
    if (named("profile"))
        return atmosphere::ProfileSource::File(options["profile"]["name"].as<std::string>());
    if (named("sounding"))
        return atmosphere::ProfileSource::Sounding(options["sounding"]["name"].as<std::string>());
    if (options["atmosphere"].isString()) {
        const std::string key = options["atmosphere"].as<std::string>();
        const atmosphere::StandardAtmosphere* found = atmosphere::FindStandardAtmosphere(key);
        if (found == nullptr)
            throw session::SourceError(session::UnknownAtmosphereMessage(key));
        return atmosphere::ProfileSource::Atmosphere(found->key, found->name);
    }
    const val variant = options["variant"];
    return atmosphere::ProfileSource::BuiltIn(variant.isNumber() ? variant.as<int>() : 1);
}

const char* KindName(atmosphere::PlotSource::Kind kind)
{
    switch (kind) {
    case atmosphere::PlotSource::Kind::ColumnInUse: return "column";
    case atmosphere::PlotSource::Kind::Variant: return "variant";
    case atmosphere::PlotSource::Kind::Opened: return "opened";
    case atmosphere::PlotSource::Kind::Atmosphere: return "atmosphere";
    }
    return "";
}

// The curves' sources of the column in use (its options) and the profile
// opened (its options, or a profile file's name; null for none), in the
// window's order: [{name, colour, kind, options}], colours "#rrggbb", kind
// "column", "variant", "opened" or "atmosphere", options those of a
// variant's or an atmosphere's column (the page gives its own for the
// column in use and the profile opened).
val PlotSources(const val& inUse, const val& opened)
{
    return ValueAnswer([&] {
        std::optional<atmosphere::ProfileSource> file;
        if (opened.isString())
            file = atmosphere::ProfileSource::File(opened.as<std::string>());
        else if (opened.typeOf().as<std::string>() == "object" && !opened.isNull())
            file = SourceOfOptions(opened);
        val sources = val::array();
        for (const atmosphere::PlotSource& source : atmosphere::PlotSources(SourceOfOptions(inUse), file)) {
            val item = val::object();
            item.set("name", source.name);
            item.set("colour", atmosphere::HexColour(source.colour));
            item.set("kind", std::string(KindName(source.kind)));
            val options = val::object();
            if (source.kind == atmosphere::PlotSource::Kind::Variant)
                options.set("variant", source.variant);
            if (source.kind == atmosphere::PlotSource::Kind::Atmosphere)
                options.set("atmosphere", source.atmosphere);
            item.set("options", options);
            sources.call<void>("push", item);
        }
        return sources;
    });
}

// "variante 3", "profil brouillard.csv", "atmosphère type US 1976" or
// "radiosondage 07145.txt", of a column's options.
val SourceName(const val& options)
{
    return ValueAnswer([&] { return val(atmosphere::SourceName(SourceOfOptions(options))); });
}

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
