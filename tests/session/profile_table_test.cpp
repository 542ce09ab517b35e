// A profile as its editors' table: read from a profile file, cell by cell as
// the file writes them; edited and read back as the file would be, refused
// in the reader's own words with the file's line told as the table's layer,
// accepted with the reader's warnings told alike; and written as a file that
// reads back as the same profile, bit for bit.
#include "atmosphere/model/profile.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/profile_write.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/session/profile_table.h"
#include "same_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace atmosphere;
using namespace atmosphere::session;

const std::string kExamples = SKYCALC_EXAMPLE_PROFILES;

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A profile file's records as a spreadsheet reads them.
std::vector<std::vector<std::string>> RecordsOf(const std::string& text, char mark)
{
    std::vector<std::vector<std::string>> records;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string>& fields = records.emplace_back();
        std::istringstream fieldsIn(line + report::FieldSeparatorFor(mark));
        for (std::string field; std::getline(fieldsIn, field, report::FieldSeparatorFor(mark));)
            fields.push_back(field);
    }
    return records;
}

// The variant's profile file as the window saves it with that decimal mark.
std::string VariantFile(int variant, char mark)
{
    return report::ProfileCsv(BuiltInProfile(variant), ProfileSource::BuiltIn(variant), mark);
}

// The profile file `text` with `field` of `layer` set to `value`.
std::string Edited(const std::string& text, char mark, int layer, const std::string& field, const std::string& value)
{
    std::vector<std::vector<std::string>> records = RecordsOf(text, mark);
    const std::vector<std::string>& header = records.front();
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    std::string edited;
    for (std::vector<std::string>& record : records) {
        if (record[column("couche")] == std::to_string(layer))
            record[column(field)] = value;
        std::vector<std::string_view> fields(record.begin(), record.end());
        report::AppendRecord(edited, fields, report::FieldSeparatorFor(mark));
    }
    return edited;
}

// What the reader says of the file `text` called `name`: its refusal and its
// warnings, each place in the file ("Profil « NAME », ligne N, ") told as
// the layer's.
struct Said {
    std::string refusal;
    report::ProfileWarnings warnings;
};
Said SaidByLayer(const std::string& text, const std::string& name, char separator, int layer)
{
    Said said;
    try {
        report::ReadProfile(text, name, separator, &said.warnings);
    } catch (const report::ProfileError& e) {
        said.refusal = e.Message();
    }
    const std::regex line("^Profil « " + name + " », ligne [0-9]+, ");
    const std::string byLayer = "Couche " + std::to_string(layer) + ", ";
    said.refusal = std::regex_replace(said.refusal, line, byLayer);
    for (std::string& warning : said.warnings)
        warning = std::regex_replace(warning, line, byLayer);
    return said;
}

ProfileTable WithCell(ProfileTable table, int layer, const std::string& field, const std::string& text)
{
    const auto column = std::find(table.fields.begin(), table.fields.end(), field) - table.fields.begin();
    const auto row = std::find(table.layers.begin(), table.layers.end(), layer) - table.layers.begin();
    table.cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = text;
    return table;
}

TEST(ProfileTable, IsTheFilesFieldsAndTextsLayerByLayer)
{
    for (const char mark : {'.', ','}) {
        const std::string text = VariantFile(3, mark);
        const ProfileTable table = ProfileTableOf(text, "profil-variante-3.csv", mark);
        EXPECT_EQ(table.decimalMark, mark);
        const std::vector<std::vector<std::string>> records = RecordsOf(text, mark);
        // The file's header but the layer, "variante" and "profil".
        std::vector<std::string> fields(records.front().begin() + 1, records.front().end() - 2);
        EXPECT_EQ(table.fields, fields);
        ASSERT_EQ(table.layers.size(), 20u);
        for (std::size_t r = 0; r < 20; ++r) {
            EXPECT_EQ(table.layers[r], std::stoi(records[r + 1].front()));
            EXPECT_EQ(table.cells[r], std::vector<std::string>(records[r + 1].begin() + 1, records[r + 1].end() - 2));
        }
    }
    // A person's file: its own order of layers and fields, its texts as it
    // writes them (blanks around them gone), its decimal mark.
    const std::string fog = FileText(kExamples + "/brouillard.csv");
    const ProfileTable table = ProfileTableOf(fog, "brouillard.csv", ',');
    EXPECT_EQ(table.decimalMark, '.');
    ASSERT_EQ(table.layers.front(), 1);
    EXPECT_EQ(table.cells.front()[static_cast<std::size_t>(
                  std::find(table.fields.begin(), table.fields.end(), "zetaco") - table.fields.begin())],
              "1.2e-7");
    // Its own order of fields and layers, blanks around its texts.
    const ProfileTable variant = ProfileTableOf(VariantFile(1, ','), "v.csv", ',');
    std::vector<std::string> header{variant.fields.back(), "couche"};
    header.insert(header.end(), variant.fields.begin(), variant.fields.end() - 1);
    std::string shuffled;
    report::AppendRecord(shuffled, std::vector<std::string_view>(header.begin(), header.end()), ';');
    for (std::size_t r = 20; r-- > 0;) {
        std::vector<std::string> record{" " + variant.cells[r].back() + " ", std::to_string(variant.layers[r])};
        record.insert(record.end(), variant.cells[r].begin(), variant.cells[r].end() - 1);
        report::AppendRecord(shuffled, std::vector<std::string_view>(record.begin(), record.end()), ';');
    }
    const ProfileTable reordered = ProfileTableOf(shuffled, "tableur.csv", ',');
    EXPECT_EQ(reordered.fields.front(), "pression");
    ASSERT_EQ(reordered.layers.size(), 20u);
    for (std::size_t r = 0; r < 20; ++r) {
        EXPECT_EQ(reordered.layers[r], static_cast<int>(20 - r));
        EXPECT_EQ(reordered.cells[r].front(), variant.cells[19 - r].back());
        EXPECT_EQ(reordered.cells[r][1], variant.cells[19 - r].front());
    }
}

TEST(ProfileTable, AFileTheReaderRefusesIsNoTable)
{
    const std::string text = Edited(VariantFile(2, '.'), '.', 4, "li", "-1");
    try {
        ProfileTableOf(text, "mauvais.csv", '.');
        ADD_FAILURE() << "a refused file made a table";
    } catch (const report::ProfileError& e) {
        EXPECT_EQ(e.Message(),
                  "Profil « mauvais.csv », ligne 5, champ « li » : « -1 » est hors limites ; un nombre "
                  "plus grand que 0 est attendu");
    }
}

// A cell the reader refuses: not a number, out of range, empty, and
// implausible with the column it gives refused (its only culprit).
struct Fault {
    char mark;
    int layer;
    const char* field;
    const char* text;
};
constexpr Fault kFaults[] = {
    {'.', 3, "tempi", "abc"},
    {',', 5, "li", "0"},
    {'.', 9, "saturation", ""},
    {',', 2, "saturation", "105,2"},
};

TEST(ProfileTable, ABadCellIsRefusedInTheReadersWordsByLayerAndField)
{
    for (const Fault& f : kFaults) {
        const std::string name = "profil-variante-3.csv";
        const std::string file = VariantFile(3, f.mark);
        const ProfileTable table = WithCell(ProfileTableOf(file, name, f.mark), f.layer, f.field, f.text);
        const ProfileTableReading reading = ReadProfileTable(table, name, f.mark);
        ASSERT_TRUE(reading.fault) << f.field << " « " << f.text << " »";
        const Said said = SaidByLayer(Edited(file, f.mark, f.layer, f.field, f.text), name, f.mark, f.layer);
        EXPECT_EQ(reading.fault->message, said.refusal);
        EXPECT_TRUE(said.refusal.starts_with("Couche " + std::to_string(f.layer) + ", champ « " + f.field + " » : "))
            << said.refusal;
        EXPECT_EQ(reading.fault->layer, f.layer) << said.refusal;
        EXPECT_EQ(reading.fault->field, f.field) << said.refusal;
        EXPECT_TRUE(reading.text.empty());
    }
}

// What a file is refused for as a whole, or for a layer's line, is told of
// the profile or of the layer's row.
TEST(ProfileTable, AFaultOfTheWholeOrOfARowPointsToNoCell)
{
    const ProfileTable table = ProfileTableOf(VariantFile(1, '.'), "v.csv", '.');
    // The reference pressure cleared: no layer gives one.
    const ProfileTableReading none = ReadProfileTable(WithCell(table, 10, "pression", ""), "v.csv", '.');
    ASSERT_TRUE(none.fault);
    EXPECT_TRUE(none.fault->message.starts_with("Profil : ")) << none.fault->message;
    EXPECT_EQ(none.fault->layer, 0);
    // A row one cell short.
    ProfileTable shortRow = table;
    shortRow.cells[6].pop_back();
    const ProfileTableReading row = ReadProfileTable(shortRow, "v.csv", '.');
    ASSERT_TRUE(row.fault);
    EXPECT_EQ(row.fault->layer, 7) << row.fault->message;
    EXPECT_EQ(row.fault->field, "");
    EXPECT_TRUE(row.fault->message.starts_with("Couche 7 : ")) << row.fault->message;
}

TEST(ProfileTable, AnImplausibleValueIsAcceptedWithTheReadersWarning)
{
    const std::string file = VariantFile(3, '.');
    const ProfileTable table = WithCell(ProfileTableOf(file, "p.csv", '.'), 6, "zetao2", "0.99");
    const ProfileTableReading reading = ReadProfileTable(table, "p.csv", ',');
    ASSERT_FALSE(reading.fault) << reading.fault->message;
    const Said said = SaidByLayer(Edited(file, '.', 6, "zetao2", "0.99"), "p.csv", ',', 6);
    ASSERT_EQ(said.warnings.size(), 1u);
    EXPECT_TRUE(said.warnings[0].starts_with("Couche 6, champ « zetao2 » : « 0.99 » est hors de la plage plausible"))
        << said.warnings[0];
    EXPECT_EQ(reading.resolved.warnings, said.warnings);
    EXPECT_EQ(reading.resolved.profile.zetao2[6], 0.99);
    EXPECT_EQ(SourceName(reading.resolved.source), "profil p.csv");
}

// Written as a file, an accepted table reads back as the profile it gives,
// and an unedited table as the profile it was made of, bit for bit, whatever
// the file's decimal mark and the order of its fields and layers.
TEST(ProfileTable, ItsFileReadsBackAsTheSameProfile)
{
    std::vector<std::pair<std::string, Profile>> profiles;
    for (int variant = 1; variant <= 3; ++variant)
        profiles.emplace_back(VariantFile(variant, variant == 2 ? ',' : '.'), BuiltInProfile(variant));
    for (const char* example : {"brouillard.csv", "nuage-chaud.csv", "hiver-froid.csv", "pollution.csv"}) {
        const std::string text = FileText(kExamples + "/" + example);
        profiles.emplace_back(text, report::ReadProfile(text, example));
    }
    for (const auto& [text, profile] : profiles) {
        const ProfileTable table = ProfileTableOf(text, "t.csv", '.');
        const ProfileTableReading reading = ReadProfileTable(table, "t.csv", '.');
        ASSERT_FALSE(reading.fault) << reading.fault->message;
        EXPECT_EQ(reading.text, ProfileTableText(table));
        ExpectSameProfile(reading.resolved.profile, profile, text.substr(0, 60));
        ExpectSameProfile(report::ReadProfile(reading.text, "t.csv"), profile, text.substr(0, 60));
        EXPECT_EQ(ProfileTableOf(reading.text, "t.csv", '.').cells, table.cells);
    }
    // An edit is the one value that changes.
    const ProfileTable table = WithCell(ProfileTableOf(VariantFile(3, ','), "v.csv", ','), 5, "tempi", "250,5");
    const ProfileTableReading reading = ReadProfileTable(table, "v.csv", ',');
    ASSERT_FALSE(reading.fault) << reading.fault->message;
    Profile expected = BuiltInProfile(3);
    expected.tempi[5] = 250.5;
    ExpectSameProfile(reading.resolved.profile, expected, "tempi 250,5 in layer 5");
}

// Each field's header: a French caption other than its key, and the unit its
// plausible range is written with, where that has one.
TEST(ProfileTable, EachFieldHasACaptionAndTheUnitOfItsRange)
{
    const ProfileTable table = ProfileTableOf(VariantFile(1, '.'), "v.csv", '.');
    for (const std::string& key : table.fields) {
        const ProfileTableField field = ProfileTableFieldOf(key);
        EXPECT_EQ(field.key, key);
        EXPECT_FALSE(field.caption.empty());
        EXPECT_NE(field.caption, key);
        const ProfileInput* input = FindProfileInput(key);
        const std::string_view rangeUnit = input ? input->plausible.unit : ReferencePressurePlausible().unit;
        if (!rangeUnit.empty()) {
            EXPECT_EQ(field.unit, rangeUnit) << key;
        }
    }
    EXPECT_EQ(ProfileTableFieldOf("zetaco2").unit, "kg/kg");
    EXPECT_EQ(ProfileTableFieldOf("saturation").unit, "");
    const ProfileTableField unknown = ProfileTableFieldOf("humidite");
    EXPECT_EQ(unknown.caption, "humidite");
    EXPECT_EQ(unknown.unit, "");
}

}  // namespace
