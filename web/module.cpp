// The compiled side of the browser's module skycalc.mjs: the column, its
// view and the three estimates for droplet sizes, from a variant or a
// profile given as text, through the session layer and the reports' library
// as the command line and the Python module compute them. Each function
// takes the page's options object and gives back {value} or {error, type}:
// the JavaScript side throws the French message as an Error (a TypeError
// for an option of the wrong kind).
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/session/answer.h"
#include "web/answers.h"
#include "web/field_values.h"
#include "web/options.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <stdexcept>
#include <string>

namespace session = atmosphere::session;
using emscripten::val;

namespace skycalc_web {
namespace {

// The section of a function's name, for the estimates or for the layers.
atmosphere::Section Named(const std::string& name, bool estimate)
{
    const atmosphere::Section section = SectionNamed(name);
    if (atmosphere::EstimateOf(section).has_value() != estimate || section == atmosphere::Section::Profile)
        throw std::invalid_argument("partie inconnue « " + name + " »");
    return section;
}

val LayersOf(const std::string& name, const val& options)
{
    return ValueAnswer([&] {
        const atmosphere::Section section = Named(name, false);
        session::Answer answer = session::Gather(RequestOf(Function::Layers, section, options));
        session::SourceAnswer& source = answer.sources.front();
        FieldValues values(source.parts.front().columns);
        val result = val::object();
        result.set("layers", values.Layers());
        result.set("source", atmosphere::SourceName(source.resolved.source));
        result.set("warnings", TextArray(answer.warnings));
        return result;
    });
}

val EstimatesOf(const std::string& name, const val& options)
{
    return ValueAnswer([&] {
        const atmosphere::Section section = Named(name, true);
        session::Answer answer = session::Gather(RequestOf(Function::Estimates, section, options));
        session::SourceAnswer& source = answer.sources.front();
        FieldValues values(source.parts.front().columns);
        val result = val::object();
        result.set("estimate", std::string(atmosphere::NameOf(section)));
        result.set("source", atmosphere::SourceName(source.resolved.source));
        result.set("layers", values.Layers());
        result.set("totals", values.Totals());
        result.set("warnings", TextArray(answer.warnings));
        result.set("taille", ValuesColumn(answer.taille));
        result.set("tgoutte", ValuesColumn(answer.tgoutte));
        result.set("sizes", static_cast<double>(answer.sizes.size()));
        return result;
    });
}

}  // namespace
}  // namespace skycalc_web

// Both functions answer through ValueAnswer, so standard and numeric exceptions reach the page as
// {error, type} and do not cross into JavaScript.
EMSCRIPTEN_BINDINGS(skycalc)
{
    emscripten::function("layers", &skycalc_web::LayersOf);
    emscripten::function("estimates", &skycalc_web::EstimatesOf);
}
