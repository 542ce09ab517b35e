// What the page's plot dialog reads from the module besides the figures: the
// catalogue's descriptors of a section's fields (key, unit, caption, panel,
// whether it has a total), the droplet sizes of a range FROM:TO:STEP as the
// command line makes them, the command line's CSV of a sweep, and a figure's
// number text as the window writes it. Each gives {value} or {error, type}
// as the rest of the module does; skycalc.mjs throws the error.
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/report/output.h"
#include "atmosphere/session/request.h"
#include "atmosphere/session/rows.h"
#include "atmosphere/sweep/droplet_sizes.h"
#include "numeric/computation.h"
#include "numeric/numtext.h"
#include "numeric/trimmed.h"
#include "web/answers.h"
#include "web/field_values.h"
#include "web/options.h"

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

val FieldsOf(const std::string& name)
{
    return ValueAnswer([&] {
        const atmosphere::Section section = SectionNamed(name);
        val fields = val::array();
        for (const atmosphere::Field& field : atmosphere::FieldsOf(section)) {
            val descriptor = val::object();
            descriptor.set("key", std::string(field.key));
            descriptor.set("unit", std::string(numeric::Trimmed(field.unit)));
            descriptor.set("caption", atmosphere::CaptionLine(field));
            // The estimate's panel it shows (1 to 6); 0 for a figure that is
            // not a panel's.
            descriptor.set("panel", field.from == atmosphere::From::Panel ? field.index : 0);
            descriptor.set("hasLayers", atmosphere::HasLayers(field));
            descriptor.set("hasTotal", field.hasTotal);
            descriptor.set("totalUnit", std::string(numeric::Trimmed(field.totalText)));
            fields.call<void>("push", descriptor);
        }
        val value = val::object();
        value.set("fields", fields);
        value.set("warnings", val::array());
        return value;
    });
}

// The sizes of `text` (one size or FROM:TO:STEP) as the command line reads
// them with its point, each with the text which the estimates' `droplet`
// option reads back as the very same size: the window's number text of the
// size typed (15 significant digits), which is the text the range made it
// from.
val SizesOfText(const std::string& text)
{
    return ValueAnswer([&] {
        session::Request request;
        request.droplets.push_back(text);
        const std::vector<atmosphere::DropletReading> sizes = session::PrepareSizes(request).sizes;
        std::vector<std::string> texts;
        std::vector<double> millimetres, tgouttes;
        const numeric::Computation writing;
        for (const atmosphere::DropletReading& size : sizes) {
            std::string sizeText = numeric::FloatToStr(size.millimetres, '.');
            const atmosphere::DropletReading again =
                atmosphere::ReadSize(sizeText, atmosphere::MarkPolicy::CommaOrPoint, '.');
            if (again.millimetres != size.millimetres || again.tgoutte != size.tgoutte)
                throw std::logic_error("taille de goutte « " + sizeText + " » relue autrement");
            texts.push_back(std::move(sizeText));
            millimetres.push_back(static_cast<double>(atmosphere::Figure::Unstored(size.millimetres).value));
            tgouttes.push_back(size.tgoutte);
        }
        val value = val::object();
        value.set("texts", TextArray(texts));
        value.set("taille", FloatArray(millimetres));
        value.set("tgoutte", FloatArray(tgouttes));
        value.set("warnings", val::array());
        return value;
    });
}

// The command line's CSV (`skycalc --format csv --droplet D SECTION` with
// --variant or --profile) of the options' column and sizes `droplet` (one
// size or FROM:TO:STEP, a text): the same bytes, numbers exact with a point.
val CsvOf(const std::string& sectionName, const val& options)
{
    return ValueAnswer([&] {
        const atmosphere::Section section = SectionNamed(sectionName);
        if (!atmosphere::EstimateOf(section))
            throw std::invalid_argument("partie sans taille de goutte « " + sectionName + " »");
        const session::Prepared prepared = session::Prepare(RequestOf(Function::Csv, section, options));
        std::string csv;
        report::Output out([&csv](std::string_view piece) { csv += piece; });
        report::CsvWriter writer(out, prepared.sources.front().source, '.');
        session::WriteRows(prepared, writer);
        out.Flush();
        val value = val::object();
        value.set("text", csv);
        value.set("warnings", TextArray(prepared.sources.front().warnings));
        return value;
    });
}

// The edit box's size as the window reads it: with `mark` only, as typed
// (not held to 0.1 mm .. 2 mm), in millimetres.
val BoxSizeOf(const std::string& text, const std::string& mark)
{
    return ValueAnswer([&] {
        const numeric::Computation call;
        const atmosphere::DropletReading reading =
            atmosphere::ReadSize(text, atmosphere::MarkPolicy::Separator, mark == "," ? ',' : '.');
        val value = val::object();
        value.set("millimetres", static_cast<double>(atmosphere::Figure::Unstored(reading.millimetres).value));
        value.set("warnings", val::array());
        return value;
    });
}

// A figure's number text as the window writes it: 15 significant digits,
// `mark` its decimal mark.
std::string NumberText(double value, const std::string& mark)
{
    return numeric::FloatToStr(numeric::Extended(value), mark == "," ? ',' : '.');
}

}  // namespace
}  // namespace skycalc_web

EMSCRIPTEN_BINDINGS(skycalc_catalogue)
{
    emscripten::function("fields", &skycalc_web::FieldsOf);
    emscripten::function("sizes", &skycalc_web::SizesOfText);
    emscripten::function("csv", &skycalc_web::CsvOf);
    emscripten::function("boxSize", &skycalc_web::BoxSizeOf);
    emscripten::function("numberText", &skycalc_web::NumberText);
}
