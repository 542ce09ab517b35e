/*
 * Reads the fixed-width listing of a sounding into a SoundingTable of texts. The text is cut into
 * numbered lines, and the first one whose first word is PRES is taken for the names, with its
 * lines of dashes and units required just around it. Columns records which 7-character slot each
 * name fills, Units checks the units in the slots to be read, and Level cuts the level lines by
 * the same slots, so the three must run in that order. Lines and slots are views into the caller's
 * text until a row takes its cells.
 */
#include "atmosphere/report/sounding_listing.h"

#include "atmosphere/model/profile_problem.h"
#include "numeric/double_text.h"
#include "numeric/trimmed.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace atmosphere::report {
namespace {

using numeric::Trimmed;

std::string Quoted(std::string_view text) { return ProfileQuoted(text); }

constexpr std::size_t kWidth = 7;  // characters of a column

// The columns read, with their names and units as listings write them.
struct ListedColumn {
    std::string_view name;
    std::string_view unit;
    SoundingQuantity quantity;
    SoundingUnit read;
};
// The order here is that of the table's columns, of each row's cells and of `read_`, whatever
// order the file has.
constexpr ListedColumn kRead[] = {
    {"PRES", "hPa", SoundingQuantity::Pressure, SoundingUnit::Hectopascal},
    {"HGHT", "m", SoundingQuantity::Height, SoundingUnit::Metre},
    {"TEMP", "C", SoundingQuantity::Temperature, SoundingUnit::Celsius},
    {"DWPT", "C", SoundingQuantity::DewPoint, SoundingUnit::Celsius},
    {"RELH", "%", SoundingQuantity::RelativeHumidity, SoundingUnit::Percent},
};
// For messages only: the columns a file really has are taken from its names line.
constexpr std::string_view kAllNames = "PRES HGHT TEMP DWPT RELH MIXR DRCT SKNT THTA THTE THTV";

struct Line {
    std::string_view text;
    int number;
};

// Blank lines are kept, so that numbers match the file and the header's lines can be found by
// their distance from the names. "a\r\n\nb" gives "a" as 1, an empty line as 2 and "b" as 3; a
// final line break adds no line.
std::vector<Line> Lines(std::string_view text)
{
    std::vector<Line> lines;
    int number = 1;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back({line, number++});
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A single dash is enough, but "-5" is not dashes, so a level may start with a negative number.
bool IsDashes(std::string_view line)
{
    line = Trimmed(line);
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

std::string_view FirstWord(std::string_view line)
{
    line = Trimmed(line);
    return line.substr(0, line.find_first_of(" \t"));
}

// The text of column `k` of a line, blanks trimmed; empty past its end.
std::string_view Slot(std::string_view line, std::size_t k)
{
    // In "  925.0    790", column 1 is the characters 7 to 13, "    790", trimmed to "790". The
    // test against the size is needed because substr throws when it starts beyond the end; a last
    // column cut short is taken as it is.
    const std::size_t from = k * kWidth;
    return from >= line.size() ? std::string_view{} : Trimmed(line.substr(from, kWidth));
}

// Looks at the first character alone, so a line such as "12Z" passes here and is refused by Level
// instead of quietly ending the levels. Dashes are excluded apart, as "-" may also be a sign.
bool StartsALevel(std::string_view line)
{
    line = Trimmed(line);
    return !line.empty() && !IsDashes(line) &&
           std::string_view("0123456789+-.").find(line.front()) != std::string_view::npos;
}

class Listing {
public:
    Listing(std::string_view text, std::string_view fileName) : lines_(Lines(text)), file_(fileName) {}

    SoundingTable Read()
    {
        const auto names =
            std::find_if(lines_.begin(), lines_.end(), [](const Line& l) { return FirstWord(l.text) == "PRES"; });
        if (names == lines_.end())
            throw Error(0, {}, "aucune ligne ne nomme les colonnes d'un relevé, " + std::string(kAllNames));
        const std::size_t at = static_cast<std::size_t>(names - lines_.begin());
        // The tests on `at` come first: they keep at - 1 and at + 2 within the lines when the
        // names are on the first line or among the last two.
        if (at == 0 || at + 2 >= lines_.size() || !IsDashes(lines_[at - 1].text) || !IsDashes(lines_[at + 2].text))
            throw Error(names->number, {},
                        "l'en-tête d'un relevé est une ligne de tirets, les noms des colonnes, leurs unités et une "
                        "ligne de tirets");
        Columns(lines_[at]);
        Units(lines_[at + 1]);
        SoundingTable table;
        for (const ListedColumn& column : kRead)
            table.columns.push_back({std::string(column.name), column.quantity, column.read});
        // The levels start after the second line of dashes, three lines below the names, and stop
        // at the first line that is not one.
        for (std::size_t k = at + 3; k < lines_.size() && StartsALevel(lines_[k].text); ++k)
            table.rows.push_back(Level(lines_[k]));
        return table;
    }

private:
    SoundingError Error(int line, std::string_view column, const std::string& what) const
    {
        return SoundingError({file_, line, std::string(column)}, what);
    }

    // The columns the names line names, each at the right end of its 7 characters.
    void Columns(const Line& line)
    {
        const std::string_view text = line.text;
        std::size_t k = 0;
        while (k < text.size()) {
            const std::size_t start = text.find_first_not_of(" \t", k);
            if (start == std::string_view::npos)
                break;
            const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
            const std::string_view name = text.substr(start, end - start);
            // In "   PRES   HGHT", PRES ends at 7 and fills slot 7 / 7 - 1 = 0, and HGHT ends at
            // 14 and fills slot 1. A name longer than 7 characters would run into the slot before
            // it.
            if (end % kWidth != 0 || end - start > kWidth)
                throw Error(line.number, name,
                            "le nom n'est pas à la fin d'une colonne de 7 caractères ; un relevé a les colonnes " +
                                std::string(kAllNames));
            const std::size_t slot = end / kWidth - 1;
            // Slots skipped over get an empty name, by which Level knows that nothing may be
            // written there.
            if (names_.size() <= slot)
                names_.resize(slot + 1);
            names_[slot] = std::string(name);
            k = end;
        }
        // A name given twice is read from its leftmost slot. The loop needs a reference, since the
        // entry's place in kRead is worked out from its address.
        for (const ListedColumn& column : kRead) {
            const auto found = std::find(names_.begin(), names_.end(), column.name);
            if (found == names_.end())
                throw Error(line.number, column.name,
                            "la colonne manque ; un relevé a les colonnes " + std::string(kAllNames));
            read_[static_cast<std::size_t>(&column - kRead)] = static_cast<std::size_t>(found - names_.begin());
        }
    }

    void Units(const Line& line) const
    {
        for (std::size_t c = 0; c < std::size(kRead); ++c) {
            // A units line that ends too early gives an empty unit, which is refused like a wrong
            // one. Units of the columns not read are not compared.
            const std::string_view unit = Slot(line.text, read_[c]);
            if (unit != kRead[c].unit)
                throw Error(line.number, kRead[c].name,
                            "l'unité " + Quoted(unit) + " n'est pas celle d'un relevé, " + Quoted(kRead[c].unit));
        }
    }

    SoundingRow Level(const Line& line) const
    {
        if (line.text.find('\t') != std::string_view::npos)
            throw Error(line.number, {}, "tabulation ; les colonnes d'un relevé ont 7 caractères, sans tabulation");
        // Every slot is checked, even those not kept, because a shifted line shows itself there:
        // one more blank before "  925.0    790" makes slot 1 "0    79", which is no number.
        for (std::size_t k = 0; k * kWidth < line.text.size(); ++k) {
            const std::string_view text = Slot(line.text, k);
            if (text.empty())
                continue;
            if (k >= names_.size() || names_[k].empty())
                throw Error(line.number, {}, Quoted(text) + " est hors des colonnes de 7 caractères de l'en-tête");
            if (!numeric::IsDecimalNumber(text, '.'))
                throw Error(
                    line.number, names_[k],
                    Quoted(text) + " n'est pas un nombre ; une colonne de 7 caractères tient un nombre ou rien");
        }
        SoundingRow row;
        row.line = line.number;
        // Slots are taken in the order of kRead, so that cells match table.columns; a line that
        // ends early gives empty cells for the rest.
        for (const std::size_t slot : read_)
            row.cells.emplace_back(Slot(line.text, slot));
        return row;
    }

    // Views into the text given to the constructor, which must outlive this object.
    std::vector<Line> lines_;
    std::string file_;
    std::vector<std::string> names_;                    // each column's name, empty for none
    std::array<std::size_t, std::size(kRead)> read_{};  // the column of each one read
};

}  // namespace

bool IsSoundingListing(std::string_view text)
{
    // Only the names line is looked for. A listing whose lines of dashes or units are wrong is
    // still recognised, so that reading it can tell what is wrong.
    const std::vector<Line> lines = Lines(text);
    return std::any_of(lines.begin(), lines.end(), [](const Line& l) { return FirstWord(l.text) == "PRES"; });
}

SoundingTable ReadSoundingListing(std::string_view text, std::string_view fileName)
{
    return Listing(text, fileName).Read();
}

}  // namespace atmosphere::report
