#include "atmosphere/session/profile_table.h"

#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_problem.h"
#include "atmosphere/report/file_text.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/rfc4180.h"
#include "numeric/check.h"
#include "numeric/trimmed.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <variant>

namespace atmosphere::session {
namespace {

// The table as a profile file, and the line each of its rows starts on.
struct TableFile {
    std::string text;
    std::vector<int> lines;
};

TableFile FileOf(const ProfileTable& table)
{
    SKYCALC_CHECK(table.cells.size() == table.layers.size(), "a profile table has one row of cells per layer");
    const char separator = report::FieldSeparatorFor(table.decimalMark);
    TableFile file;
    std::vector<std::string_view> record{kLayerName};
    record.insert(record.end(), table.fields.begin(), table.fields.end());
    report::AppendRecord(file.text, record, separator);
    for (std::size_t r = 0; r < table.layers.size(); ++r) {
        file.lines.push_back(1 + static_cast<int>(std::count(file.text.begin(), file.text.end(), '\n')));
        const std::string layer = std::to_string(table.layers[r]);
        record.assign({layer});
        record.insert(record.end(), table.cells[r].begin(), table.cells[r].end());
        report::AppendRecord(file.text, record, separator);
    }
    return file;
}

// From a line of the table's file to the table's layer, and the place of a
// message from the file's line to the layer and the field. The file as a
// whole, and its header, are the profile's: "Profil : ".
class Places {
public:
    Places(std::string_view name, const ProfileTable& table, const std::vector<int>& lines)
        : name_(name), table_(table), lines_(lines)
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
            const std::string from = ProfilePlaceText(inFile);
            if (!warning.starts_with(from))
                return std::nullopt;
            return ProfilePlaceText(inTable) + warning.substr(from.size());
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
    const ProfileTable& table_;
    const std::vector<int>& lines_;
};

// The fault of a refused table: the reader's problem placed in the table, and
// the cell it points to, its only culprit's when it has one.
ProfileTableFault FaultOf(const report::ProfileError& error, const Places& places, char decimalSeparator)
{
    ProfileProblem problem = error.Problem();
    problem.place = places.InTable(problem.place);
    const bool oneCulprit = problem.check && problem.check->culprits.size() == 1;
    if (oneCulprit)
        problem.culpritPlace = places.InTable(problem.culpritPlace);
    const ProfilePlace& cell = oneCulprit ? problem.culpritPlace : problem.place;
    return {ProfileProblemText(problem, decimalSeparator), cell.layer, cell.field};
}

}  // namespace

ProfileTableField ProfileTableFieldOf(std::string_view key)
{
    ProfileTableField field{std::string(key), std::string(key), {}};
    if (const ProfileInput* input = FindProfileInput(key))
        field.caption = input->caption;
    else if (key == kReferencePressureName)
        field.caption = kReferencePressureCaption;
    for (const Field& known : FieldsOf(Section::Profile)) {
        if (known.key == key)
            field.unit = numeric::Trimmed(known.unit);
    }
    return field;
}

ProfileTable ProfileTableOf(std::string_view text, std::string_view name, char decimalSeparator)
{
    // Only a text the reader accepts is made a table: its header names each
    // field once and it has one record for each layer.
    Resolve(TextSource{std::string(text), std::string(name)}, decimalSeparator);
    const std::string_view body = report::WithoutByteOrderMark(text);
    const char fieldSeparator = report::ProfileFieldSeparator(body);
    const auto records = std::get<std::vector<report::ReadRecord>>(report::ReadRecords(body, fieldSeparator));
    ProfileTable table;
    table.decimalMark = fieldSeparator == ';' ? ',' : '.';
    std::size_t layerAt = 0;
    std::vector<std::size_t> read;  // the columns of `fields`
    const std::vector<std::string>& header = records.front().fields;
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string_view field = numeric::Trimmed(header[k]);
        if (field == kLayerName) {
            layerAt = k;
        } else if (field != kVariantKey && field != kProfileKey) {
            table.fields.emplace_back(field);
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

std::string ProfileTableText(const ProfileTable& table) { return FileOf(table).text; }

ProfileTableReading ReadProfileTable(const ProfileTable& table, std::string_view name, char decimalSeparator)
{
    TableFile file = FileOf(table);
    const Places places(name, table, file.lines);
    ProfileTableReading reading;
    try {
        reading.resolved = Resolve(TextSource{file.text, std::string(name)}, decimalSeparator);
    } catch (const report::ProfileError& e) {
        reading.fault = FaultOf(e, places, decimalSeparator);
        return reading;
    }
    for (std::string& warning : reading.resolved.warnings)
        warning = places.InTable(warning);
    reading.text = std::move(file.text);
    return reading;
}

}  // namespace atmosphere::session
