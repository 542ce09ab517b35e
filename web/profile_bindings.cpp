// A profile as a table the page edits, cell by cell, and back: the compiled
// side of skycalc.mjs's profileFields() and profileText(). The table is read
// from a profile file's text and written back as one, and that text is read
// and checked by the reader of profile files itself, so an edited table is
// refused for what a file is refused for, in the same French words; only the
// place changes, from the file's line to the table's layer and field:
//   Couche 3, champ « tempi » : « abc » n'est pas un nombre
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_problem.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/file_text.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/catalogue/catalogue.h"
#include "numeric/computation.h"
#include "numeric/errors.h"
#include "numeric/trimmed.h"
#include "web/answers.h"
#include "web/field_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace report = atmosphere::report;
using atmosphere::ProfilePlace;
using atmosphere::ProfileProblem;
using emscripten::val;

namespace skycalc_web {
namespace {

// The decimal separator of the numbers the messages compute: the page's.
char SeparatorOf(const std::string& separator) { return separator == "," ? ',' : '.'; }

// The table of a profile file's text: the fields the reader reads (each
// input and the reference pressure, in the file's order; not the layer, nor
// "variante" and "profil", which it ignores), and per layer, in the file's
// order, its number and the texts of those fields as the file writes them.
struct Table {
    char decimalMark = '.';
    std::vector<std::string> fields;
    std::vector<int> layers;
    std::vector<std::vector<std::string>> cells;
};

// The table of a text the reader has accepted: its header names each field
// once and it has one record for each layer.
Table TableOf(std::string_view bytes)
{
    const std::string_view text = report::WithoutByteOrderMark(bytes);
    const char fieldSeparator = report::ProfileFieldSeparator(text);
    const auto records = std::get<std::vector<report::ReadRecord>>(report::ReadRecords(text, fieldSeparator));
    Table table;
    table.decimalMark = fieldSeparator == ';' ? ',' : '.';
    std::size_t layerAt = 0;
    std::vector<std::size_t> read;  // the columns of `fields`
    const std::vector<std::string>& header = records.front().fields;
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string_view name = numeric::Trimmed(header[k]);
        if (name == atmosphere::kLayerName) {
            layerAt = k;
        } else if (name != atmosphere::kVariantKey && name != atmosphere::kProfileKey) {
            table.fields.emplace_back(name);
            read.push_back(k);
        }
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        const std::vector<std::string>& fields = records[r].fields;
        const std::string_view layer = numeric::Trimmed(fields[layerAt]);
        int number = 0;
        std::from_chars(layer.data(), layer.data() + layer.size(), number);
        table.layers.push_back(number);
        std::vector<std::string> cells;
        for (const std::size_t k : read)
            cells.emplace_back(numeric::Trimmed(fields[k]));
        table.cells.push_back(std::move(cells));
    }
    return table;
}

// Reads and checks `text` as the profile file `name`, in a computation of its
// own (the check fills the column), its warnings to `warnings`.
void Read(std::string_view text, const std::string& name, char separator, report::ProfileWarnings* warnings)
{
    const numeric::Computation reading;
    report::ReadProfile(text, name, separator, warnings);
}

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
Table TableFrom(const val& given)
{
    if (given.typeOf().as<std::string>() != "object" || given.isNull())
        throw TypeMismatch("tableau de profil incorrect : l'objet que donne profileFields() attendu");
    Table table;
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

// The table as a profile file, and the line each of its layers starts on.
std::pair<std::string, std::vector<int>> FileOf(const Table& table)
{
    const char separator = report::FieldSeparatorFor(table.decimalMark);
    std::string text;
    std::vector<std::string_view> record{atmosphere::kLayerName};
    record.insert(record.end(), table.fields.begin(), table.fields.end());
    report::AppendRecord(text, record, separator);
    std::vector<int> lines;
    for (std::size_t r = 0; r < table.layers.size(); ++r) {
        lines.push_back(1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')));
        const std::string layer = std::to_string(table.layers[r]);
        record.assign({layer});
        record.insert(record.end(), table.cells[r].begin(), table.cells[r].end());
        report::AppendRecord(text, record, separator);
    }
    return {std::move(text), std::move(lines)};
}

// From a line of the table's file to the table's layer, and the place of a
// message from the file's line to the layer and the field. The file as a
// whole, and its header, are the profile's: "Profil : ".
class Places {
public:
    Places(std::string name, const Table& table, std::vector<int> lines)
        : name_(std::move(name)), table_(table), lines_(std::move(lines))
    {
    }

    ProfilePlace InTable(const ProfilePlace& inFile) const
    {
        ProfilePlace place{std::nullopt, 0, inFile.field, inFile.layer};
        if (inFile.line == 0)
            return place;
        place.layer = 0;
        for (std::size_t r = 0; r < lines_.size(); ++r) {
            if (lines_[r] == inFile.line)
                place.layer = table_.layers[r];
        }
        return place;
    }

    // A warning of the reader, which names the file and the line of a value
    // (or the file alone), told by the layer and the field.
    std::string InTable(const std::string& warning) const
    {
        const auto replaced = [&](const ProfilePlace& inFile,
                                  const ProfilePlace& inTable) -> std::optional<std::string> {
            const std::string from = atmosphere::ProfilePlaceText(inFile);
            if (!warning.starts_with(from))
                return std::nullopt;
            return atmosphere::ProfilePlaceText(inTable) + warning.substr(from.size());
        };
        for (std::size_t r = 0; r < lines_.size(); ++r) {
            for (const std::string& field : table_.fields) {
                if (auto text = replaced({name_, lines_[r], field, 0}, {std::nullopt, 0, field, table_.layers[r]}))
                    return *text;
            }
        }
        if (auto text = replaced({name_, 0, {}, 0}, {std::nullopt, 0, {}, 0}))
            return *text;
        return warning;
    }

private:
    std::string name_;
    const Table& table_;
    std::vector<int> lines_;
};

// {fields, layers, cells, mark} of the profile file `text` called `name`, or
// {error}: the reader's message when the text is not a profile it accepts.
val ProfileFields(const std::string& text, const std::string& name, const std::string& separator)
{
    return Answered([&](val& answer) {
        Read(text, name, SeparatorOf(separator), nullptr);
        const Table table = TableOf(text);
        val layers = val::array(), cells = val::array();
        for (std::size_t r = 0; r < table.layers.size(); ++r) {
            layers.call<void>("push", table.layers[r]);
            cells.call<void>("push", TextArray(table.cells[r]));
        }
        answer.set("fields", TextArray(table.fields));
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
        const Table table = TableFrom(given);
        const auto [text, lines] = FileOf(table);
        const Places places(name, table, lines);
        report::ProfileWarnings warnings;
        try {
            Read(text, name, SeparatorOf(separator), &warnings);
        } catch (const report::ProfileError& e) {
            ProfileProblem problem = e.Problem();
            problem.place = places.InTable(problem.place);
            const bool oneCulprit = problem.check && problem.check->culprits.size() == 1;
            if (oneCulprit)
                problem.culpritPlace = places.InTable(problem.culpritPlace);
            const ProfilePlace& cell = oneCulprit ? problem.culpritPlace : problem.place;
            answer.set("error", atmosphere::ProfileProblemText(problem, SeparatorOf(separator)));
            answer.set("layer", cell.layer);
            answer.set("field", cell.field);
            return;
        }
        std::vector<std::string> told;
        for (const std::string& warning : warnings)
            told.push_back(places.InTable(warning));
        answer.set("text", text);
        answer.set("warnings", TextArray(told));
    });
}

}  // namespace
}  // namespace skycalc_web

EMSCRIPTEN_BINDINGS(skycalc_profile_table)
{
    emscripten::function("profileFields", &skycalc_web::ProfileFields);
    emscripten::function("profileText", &skycalc_web::ProfileText);
}
