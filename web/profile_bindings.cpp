// A profile as a table the page edits, cell by cell, and back: the compiled
// side of skycalc.mjs's profileFields() and profileText(), which turns the
// session's table (atmosphere/session/profile_table.h) into JavaScript values
// and back. The table is read and checked as a profile file is, so an edited
// table is refused for what a file is refused for, in the same French words,
// told by layer and field:
//   Couche 3, champ « tempi » : « abc » n'est pas un nombre
#include "atmosphere/session/profile_table.h"
#include "web/answers.h"
#include "web/field_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

namespace session = atmosphere::session;
using emscripten::val;

namespace skycalc_web {
namespace {

// The decimal separator of the numbers the messages compute: the page's.
char SeparatorOf(const std::string& separator) { return separator == "," ? ',' : '.'; }

std::vector<std::string> StringsOf(const val& array, const char* what)
{
    if (!val::global("Array").call<bool>("isArray", array))
        throw TypeMismatch(std::string("tableau de profil incorrect : ") + what + " attendu comme une liste");
    std::vector<std::string> texts;
    const unsigned count = array["length"].as<unsigned>();
    for (unsigned k = 0; k < count; ++k) {
        if (!array[k].isString())
            throw TypeMismatch(std::string("tableau de profil incorrect : ") + what + " attendu comme des textes");
        texts.push_back(array[k].as<std::string>());
    }
    return texts;
}

// The table the page gives back: profileFields()'s, its cells edited.
session::ProfileTable TableFrom(const val& given)
{
    if (given.typeOf().as<std::string>() != "object" || given.isNull())
        throw TypeMismatch("tableau de profil incorrect : l'objet que donne profileFields() attendu");
    session::ProfileTable table;
    table.decimalMark = given["mark"].isString() && given["mark"].as<std::string>() == "," ? ',' : '.';
    table.fields = StringsOf(given["fields"], "fields");
    const val layers = given["layers"];
    if (!val::global("Array").call<bool>("isArray", layers))
        throw TypeMismatch("tableau de profil incorrect : layers attendu comme une liste");
    const unsigned count = layers["length"].as<unsigned>();
    for (unsigned k = 0; k < count; ++k) {
        if (!val::global("Number").call<bool>("isInteger", layers[k]))
            throw TypeMismatch("tableau de profil incorrect : layers attendu comme des numéros de couche");
        table.layers.push_back(layers[k].as<int>());
    }
    const val cells = given["cells"];
    if (!val::global("Array").call<bool>("isArray", cells) || cells["length"].as<std::size_t>() != table.layers.size())
        throw TypeMismatch("tableau de profil incorrect : une ligne de cellules par couche attendue");
    for (std::size_t r = 0; r < table.layers.size(); ++r) {
        table.cells.push_back(StringsOf(cells[r], "cells"));
        if (table.cells.back().size() != table.fields.size())
            throw TypeMismatch("tableau de profil incorrect : une cellule par champ attendue");
    }
    return table;
}

// {fields, captions, units, layers, cells, mark} of the profile file `text`
// called `name` (the captions and units of the fields, for the table's
// headers), or {error}: the reader's message when the text is not a profile
// it accepts.
val ProfileFields(const std::string& text, const std::string& name, const std::string& separator)
{
    return Answered([&](val& answer) {
        const session::ProfileTable table = session::ProfileTableOf(text, name, SeparatorOf(separator));
        val layers = val::array(), cells = val::array();
        for (std::size_t r = 0; r < table.layers.size(); ++r) {
            layers.call<void>("push", table.layers[r]);
            cells.call<void>("push", TextArray(table.cells[r]));
        }
        std::vector<std::string> captions, units;
        for (const std::string& key : table.fields) {
            session::ProfileTableField field = session::ProfileTableFieldOf(key);
            captions.push_back(std::move(field.caption));
            units.push_back(std::move(field.unit));
        }
        answer.set("fields", TextArray(table.fields));
        answer.set("captions", TextArray(captions));
        answer.set("units", TextArray(units));
        answer.set("layers", layers);
        answer.set("cells", cells);
        answer.set("mark", std::string(1, table.decimalMark));
    });
}

// The table as the profile file `name`: {text, warnings} when the reader
// accepts it (the warnings of its implausible values by layer and field), or
// {error, layer, field}: the reader's message placed in the table, and the
// cell it points to (layer 0: none; field "": the layer's row).
val ProfileText(const std::string& name, const val& given, const std::string& separator)
{
    return Answered([&](val& answer) {
        const session::ProfileTableReading reading =
            session::ReadProfileTable(TableFrom(given), name, SeparatorOf(separator));
        if (reading.fault) {
            answer.set("error", reading.fault->message);
            answer.set("layer", reading.fault->layer);
            answer.set("field", reading.fault->field);
            return;
        }
        answer.set("text", reading.text);
        answer.set("warnings", TextArray(reading.resolved.warnings));
    });
}

}  // namespace
}  // namespace skycalc_web

EMSCRIPTEN_BINDINGS(skycalc_profile_table)
{
    emscripten::function("profileFields", &skycalc_web::ProfileFields);
    emscripten::function("profileText", &skycalc_web::ProfileText);
}
