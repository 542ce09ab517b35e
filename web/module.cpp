// The compiled side of the browser's module skycalc.mjs: the column, its
// view and the three estimates for droplet sizes, from a variant or a
// profile given as text, through the session layer and the reports' library
// as the command line and the Python module compute them. Each function
// takes the page's options object and gives back {value} or {error, type}:
// the JavaScript side throws the French message as an Error (a TypeError
// for an option of the wrong kind).
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/session/column_source.h"
#include "numeric/computation.h"
#include "atmosphere/sweep/droplet_sizes.h"
#include "atmosphere/report/sweep_rows.h"
#include "atmosphere/sweep/sweep.h"
#include "numeric/errors.h"
#include "numeric/numtext.h"
#include "web/answers.h"
#include "web/options.h"
#include "web/field_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace report = atmosphere::report;
namespace session = atmosphere::session;
using emscripten::val;

namespace skycalc_web {
namespace {

// The text of one size: a text as it is, a number as its shortest text.
std::string SizeText(const val& size)
{
    if (size.isString())
        return size.as<std::string>();
    if (size.isNumber())
        return numeric::ShortestText(size.as<double>());
    throw TypeMismatch("taille de goutte incorrecte : un nombre ou un texte attendu, pas « " + TypeName(size) + " »");
}

std::vector<std::string> SizeTexts(const val& droplet)
{
    if (!Given(droplet))
        throw TypeMismatch("taille de goutte manquante : droplet attendu (un nombre, un texte ou une liste)");
    std::vector<std::string> texts;
    if (val::global("Array").call<bool>("isArray", droplet) || droplet.instanceof (val::global("Float64Array"))) {
        const unsigned count = droplet["length"].as<unsigned>();
        for (unsigned k = 0; k < count; ++k)
            texts.push_back(SizeText(droplet[k]));
    } else {
        texts.push_back(SizeText(droplet));
    }
    return texts;
}

Numbers NumbersOf(const val& options) { return options["exact"].as<bool>() ? Numbers::Exact : Numbers::Float; }

val Warnings(const std::vector<std::string>& warnings) { return TextArray(warnings); }

val LayersOf(const std::string& name, const val& options)
{
    return ValueAnswer([&] {
        const atmosphere::Section section = SectionNamed(name);
        const numeric::Computation call;
        const Numbers numbers = NumbersOf(options);
        const session::FilledSource filled = session::ResolveAndFill(ChoiceOf(options), '.');
        report::Sources sources;
        sources.SetColumn(filled.column);
        atmosphere::FigureTable view(atmosphere::Estimate::View);
        if (section == atmosphere::Section::View) {
            numeric::Compute([&] { atmosphere::ComputeView(filled.column, view); });
            sources.Add(view);
        }
        FieldValues values(section, std::nullopt, numbers);
        values.Fill(0, sources);
        val result = val::object();
        result.set("layers", values.Layers());
        result.set("source", atmosphere::SourceName(filled.resolved.source));
        result.set("warnings", Warnings(filled.resolved.warnings));
        return result;
    });
}

val EstimatesOf(const std::string& name, const val& options)
{
    return ValueAnswer([&] {
        const atmosphere::Section section = SectionNamed(name);
        const numeric::Computation call;
        const Numbers numbers = NumbersOf(options);
        const std::vector<std::string> texts = SizeTexts(options["droplet"]);
        std::vector<numeric::Extended> millimetres;
        std::vector<double> tgouttes;
        std::size_t clamped = 0;
        for (const std::string& text : texts) {
            // Python's policy: "," or "." whatever the page's language.
            const atmosphere::DropletReading reading =
                atmosphere::ReadSize(text, atmosphere::MarkPolicy::CommaOrPoint, '.');
            millimetres.push_back(reading.millimetres);
            tgouttes.push_back(reading.tgoutte);
            if (reading.clamped)
                ++clamped;
        }
        const session::FilledSource filled = session::ResolveAndFill(ChoiceOf(options), '.');
        std::vector<std::string> warnings = filled.resolved.warnings;
        if (const std::string warning = atmosphere::ClampedSizesText(clamped); !warning.empty())
            warnings.push_back(warning);

        FieldValues values(section, tgouttes.size(), numbers);
        atmosphere::ComputeSizes(filled.column, report::EstimatesOf(atmosphere::Only(section)), tgouttes, 1,
                                 [&values](std::size_t k, const atmosphere::SizeFigures& figures) {
                                     values.Fill(k, report::WithSize(report::Sources(), figures));
                                 });

        val result = val::object();
        result.set("estimate", std::string(atmosphere::NameOf(section)));
        result.set("source", atmosphere::SourceName(filled.resolved.source));
        result.set("layers", values.Layers());
        result.set("totals", values.Totals());
        result.set("warnings", Warnings(warnings));
        if (numbers == Numbers::Exact) {
            std::vector<std::string> taille, tgoutte;
            for (std::size_t k = 0; k < tgouttes.size(); ++k) {
                taille.push_back(report::NumberText(atmosphere::Figure::Unstored(millimetres[k]),
                                                    {report::NumberStyle::Exact, '.'}));
                tgoutte.push_back(
                    report::NumberText(atmosphere::Figure::Stored(tgouttes[k]), {report::NumberStyle::Exact, '.'}));
            }
            result.set("taille", TextArray(taille));
            result.set("tgoutte", TextArray(tgoutte));
        } else {
            std::vector<double> taille;
            for (const numeric::Extended& mm : millimetres)
                taille.push_back(static_cast<double>(atmosphere::Figure::Unstored(mm).value));
            result.set("taille", FloatArray(taille));
            result.set("tgoutte", FloatArray(tgouttes));
        }
        return result;
    });
}

}  // namespace
}  // namespace skycalc_web

EMSCRIPTEN_BINDINGS(skycalc)
{
    emscripten::function("layers", &skycalc_web::LayersOf);
    emscripten::function("estimates", &skycalc_web::EstimatesOf);
}
