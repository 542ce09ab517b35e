/*
 * Turns the text of a CSV sounding into a SoundingTable of trimmed texts, leaving the reading of
 * numbers to its caller. The field separator is judged from the first line that is not empty and
 * also settles the decimal mark. The header is then matched against kColumns, which fixes the
 * quantity and unit of each position, and the following records are copied cell by cell in that
 * order. A row is added only when it has as many fields as the header, so that cell k belongs to
 * column k. The first fault met ends the reading with a SoundingError.
 */
#include "atmosphere/report/sounding_csv.h"

#include "atmosphere/model/profile_problem.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/rfc4180.h"
#include "numeric/trimmed.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

namespace atmosphere::report {
namespace {

using numeric::Trimmed;

// A column a sounding's CSV may have, and the units it may be in.
struct Unit {
    std::string_view name;
    SoundingUnit unit;
};
struct CsvColumn {
    std::string_view name;
    SoundingQuantity quantity;
    Unit units[2];
    // How many of `units` are filled. An entry left over has an empty name, so searches must stop
    // at this count: otherwise "hauteur ()", whose unit is empty, would match it.
    std::size_t unitCount;
    bool required;
};
// Names and units are compared byte for byte with the header's, accents and case included. The
// order counts: Header takes the dew point at [3] and the relative humidity at [4] for its message
// on missing humidity.
constexpr CsvColumn kColumns[] = {
    {"hauteur", SoundingQuantity::Height, {{"m", SoundingUnit::Metre}}, 1, true},
    {"pression",
     SoundingQuantity::Pressure,
     {{"Pa", SoundingUnit::Pascal}, {"hPa", SoundingUnit::Hectopascal}},
     2,
     true},
    {"température",
     SoundingQuantity::Temperature,
     {{"K", SoundingUnit::Kelvin}, {"°C", SoundingUnit::Celsius}},
     2,
     true},
    {"point de rosée",
     SoundingQuantity::DewPoint,
     {{"K", SoundingUnit::Kelvin}, {"°C", SoundingUnit::Celsius}},
     2,
     false},
    {"humidité relative", SoundingQuantity::RelativeHumidity, {{"%", SoundingUnit::Percent}}, 1, false},
};

std::string Quoted(std::string_view text) { return ProfileQuoted(text); }

// "« pression (Pa) » ou « pression (hPa) »"
std::string Written(const CsvColumn& column)
{
    std::string text;
    for (std::size_t k = 0; k < column.unitCount; ++k)
        text +=
            (k == 0 ? "" : " ou ") + Quoted(std::string(column.name) + " (" + std::string(column.units[k].name) + ")");
    return text;
}

// Every column a sounding's CSV may have, as its header writes them.
std::string AllColumns()
{
    std::string text;
    for (const CsvColumn& column : kColumns)
        text += (text.empty() ? "" : ", ") + Written(column);
    return text;
}

// A text from its first line that is not empty: empty lines are no records.
std::string_view WithoutEmptyLines(std::string_view text)
{
    // With nothing but line breaks the search gives npos, which min brings down to the size, so
    // the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of("\r\n"), text.size()));
    return text;
}

class Csv {
public:
    Csv(std::string_view text, std::string_view fileName) : text_(text), file_(fileName) {}

    SoundingTable Read()
    {
        const char separator = ProfileFieldSeparator(WithoutEmptyLines(text_));
        // ReadRecords gets the whole text, empty first lines included, so that the line numbers in
        // errors can be those of the file.
        auto records = ReadRecords(text_, separator);
        if (const auto* fault = std::get_if<RecordFault>(&records))
            throw Error(fault->line, {}, fault->what);
        const std::vector<ReadRecord>& lines = std::get<std::vector<ReadRecord>>(records);
        if (lines.empty())
            throw Error(0, {}, "le fichier n'a pas d'en-tête ; " + AllColumns() + " sont attendues");
        SoundingTable table;
        table.decimalMark = separator == ';' ? ',' : '.';
        // Must come before the rows: it fills table.columns, whose size each record is held to.
        Header(lines.front(), table);
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const ReadRecord& record = lines[k];
            if (record.fields.size() != table.columns.size())
                throw Error(record.line, {},
                            std::to_string(record.fields.size()) + " champs au lieu des " +
                                std::to_string(table.columns.size()) + " de l'en-tête (ligne " +
                                std::to_string(lines.front().line) + ")");
            SoundingRow row;
            row.line = record.line;
            // A field of blanks becomes an empty cell, which stands for a value left out.
            for (const std::string& field : record.fields)
                row.cells.emplace_back(Trimmed(field));
            table.rows.push_back(std::move(row));
        }
        return table;
    }

private:
    SoundingError Error(int line, std::string_view column, const std::string& what) const
    {
        return SoundingError({file_, line, std::string(column)}, what);
    }

    void Header(const ReadRecord& header, SoundingTable& table) const
    {
        // Addresses of entries of kColumns: two fields are the same column when their pointers are
        // equal, whatever units they give.
        std::vector<const CsvColumn*> seen;
        for (std::size_t k = 0; k < header.fields.size(); ++k) {
            const std::string_view field = Trimmed(header.fields[k]);
            // Asked first because a header separated by tabulations comes as one field, which may
            // well end with a parenthesis and would then be reported as an unknown column.
            if (field.find('\t') != std::string_view::npos)
                throw Error(header.line, {},
                            "l'en-tête semble séparé par des tabulations ; les champs d'un sondage sont séparés par "
                            "« , » (les nombres avec un point décimal) ou par « ; » (les nombres avec une virgule "
                            "décimale)");
            if (field.empty())
                throw Error(
                    header.line, {},
                    "le " + std::to_string(k + 1) + (k == 0 ? "er" : "e") +
                        " champ de l'en-tête est vide ; chaque champ nomme une colonne et son unité : " + AllColumns());
            const std::size_t open = field.rfind('(');
            if (open == std::string_view::npos || !field.ends_with(')'))
                throw Error(
                    header.line, field,
                    "la colonne n'a pas son unité entre parenthèses ; les colonnes d'un sondage sont " + AllColumns());
            const std::string_view name = Trimmed(field.substr(0, open));
            // In "pression (hPa)", 14 characters with the opening parenthesis at 9, the unit takes
            // 14 - 9 - 2 = 3 characters from 10. The length cannot fall below zero, as the closing
            // parenthesis checked above comes after the opening one.
            const std::string_view unit = Trimmed(field.substr(open + 1, field.size() - open - 2));
            const auto column = std::find_if(std::begin(kColumns), std::end(kColumns),
                                             [&](const CsvColumn& c) { return c.name == name; });
            if (column == std::end(kColumns))
                throw Error(header.line, field, "colonne inconnue ; les colonnes d'un sondage sont " + AllColumns());
            const Unit* const units = column->units;
            const auto found =
                std::find_if(units, units + column->unitCount, [&](const Unit& u) { return u.name == unit; });
            if (found == units + column->unitCount)
                throw Error(header.line, field, "unité inconnue ; la colonne s'écrit " + Written(*column));
            // "pression (Pa)" beside "pression (hPa)" is refused too: both are the same entry, and
            // a level has one value for a quantity.
            if (std::find(seen.begin(), seen.end(), &*column) != seen.end())
                throw Error(header.line, field, "colonne donnée deux fois dans l'en-tête");
            seen.push_back(&*column);
            // The column keeps the field as the header writes it, unit included, so that later
            // messages can name it so.
            table.columns.push_back({std::string(field), column->quantity, found->unit});
        }
        // Taken by reference: the address of a copy would match none of those in `seen`.
        for (const CsvColumn& column : kColumns) {
            if (column.required && std::find(seen.begin(), seen.end(), &column) == seen.end())
                throw Error(header.line, {}, "la colonne " + Written(column) + " manque dans l'en-tête");
        }
        const auto humidity = [&](SoundingQuantity q) {
            return std::any_of(seen.begin(), seen.end(), [&](const CsvColumn* c) { return c->quantity == q; });
        };
        if (!humidity(SoundingQuantity::DewPoint) && !humidity(SoundingQuantity::RelativeHumidity))
            throw Error(header.line, {},
                        "aucune colonne ne donne l'humidité ; l'en-tête a " + Written(kColumns[3]) + ", " +
                            Written(kColumns[4]) + " ou les deux");
    }

    // A view, so the caller's text must outlive the reading; the file name is copied.
    std::string_view text_;
    std::string file_;
};

}  // namespace

bool IsSoundingCsv(std::string_view text)
{
    text = WithoutEmptyLines(text);
    const std::string_view first = text.substr(0, text.find('\n'));
    // Sought anywhere in the line, as the columns come in any order and may be quoted. The unit
    // and the other columns are left for Header to check.
    return first.find("hauteur (") != std::string_view::npos;
}

SoundingTable ReadSoundingCsv(std::string_view text, std::string_view fileName) { return Csv(text, fileName).Read(); }

}  // namespace atmosphere::report
