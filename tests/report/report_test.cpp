// The reports' library: its catalogue says what the model computes, one
// click's rows are those of a sweep, a click cut short keeps what it
// computed, the profile joins the other parts, every report names where its
// column came from, and the CSV records quote and read back as RFC 4180 asks.
#include "atmosphere/model/column.h"
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/report/json.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/report/table.h"
#include "atmosphere/report/values.h"
#include "atmosphere/report/sweep_rows.h"
#include "atmosphere/catalogue/catalogue.h"
#include "hand_made_profile.h"
#include "report/written.h"
#include "numeric/errors.h"
#include "numeric/exact_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace atmosphere;
using namespace atmosphere::report;
using numeric::Computation;
using numeric::Compute;
using numeric::ForeignArithmetic;
using namespace skycalc_test;

// Every field holds what the catalogue says: a stored double, an extended
// value that no double holds, an integer or a colour; and a section's keys are
// its own.
TEST(Catalogue, SaysWhatTheModelComputes)
{
    const LayerColumn column = Filled(3);
    const Profile profile = BuiltInProfile(3);
    FigureTable view(Estimate::View);
    ComputeView(column, view);
    Sources sources;
    sources.SetColumn(column);
    sources.SetProfile(profile);
    sources.Add(view);
    std::vector<FigureTable> tables;
    for (const Estimate e : kEstimates)
        tables.push_back(Computed(e, column, 0.0005));
    for (const FigureTable& table : tables)
        sources.Add(table);

    for (const Section section : kSections) {
        std::set<std::string_view> keys;
        for (const Field& field : FieldsOf(section)) {
            EXPECT_TRUE(keys.insert(field.key).second) << field.key;
            int values = 0;
            for (int row = kTotalRow; row <= kLayers; ++row) {
                const FieldValue value = ValueOf(section, field, sources, row);
                if (std::holds_alternative<std::monostate>(value))
                    continue;
                ++values;
                switch (field.holds) {
                case Holds::Stored:
                case Holds::Unstored:
                    ASSERT_TRUE(std::holds_alternative<Figure>(value)) << field.key;
                    EXPECT_EQ(std::get<Figure>(value).stored, field.holds == Holds::Stored) << field.key << " " << row;
                    break;
                case Holds::Integer: EXPECT_TRUE(std::holds_alternative<long long>(value)) << field.key; break;
                case Holds::Colour: EXPECT_TRUE(std::holds_alternative<Colour>(value)) << field.key; break;
                case Holds::Text: ADD_FAILURE() << field.key << ": the model computes no text"; break;
                }
            }
            EXPECT_GT(values, 0) << field.key << " holds nothing";
        }
    }
    // The view's pressure is an extended value: no double holds it.
    const Figure pressure = std::get<Figure>(ValueOf(Section::View, FieldsOf(Section::View)[1], sources, 20));
    EXPECT_FALSE(numeric::Extended(static_cast<double>(pressure.value)) == pressure.value);
}

// The rows of one click, as the window keeps it, are those of a sweep of the
// same section and size, in every format.
TEST(Rows, OneClickIsASweepOfOneSize)
{
    const LayerColumn column = Filled(2);
    const Size size = ReadDroplet("0,7", ',');
    for (const auto& [format, make] : kFormats) {
        for (const Estimate e : kEstimates) {
            const FigureTable click = Computed(e, column, size.tgoutte);
            const std::string sweep = Written(make, [&](RowWriter& w) {
                WriteSweep(BuiltInProfile(2), Only(SectionOf(e)), {&size, 1}, w);
            });
            EXPECT_EQ(Written(make, [&](RowWriter& w) { WriteClick(click, size, w); }), sweep) << format;
            // The size typed, as a number: the table's in the window's text.
            const std::map<std::string, std::string> size07 = {{"csv", "\n0.7,7e-04,1,"},
                                                               {"json", "{\"taille\": 0.7, \"tgoutte\": 7e-04,"},
                                                               {"table", ", taille goutte 0,7 mm, tgoutte 0,0007 m\n"}};
            EXPECT_NE(sweep.find(size07.at(format)), std::string::npos) << format;
        }
        FigureTable view(Estimate::View);
        ComputeView(column, view);
        EXPECT_EQ(Written(make, [&](RowWriter& w) { WriteClick(view, size, w); }),
                  Written(make, [&](RowWriter& w) { WriteSweep(BuiltInProfile(2), Only(Section::View), {}, w); }))
            << format;
    }
}

std::vector<std::vector<std::string>> CsvLines(const std::string& text, char separator = ',')
{
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::vector<std::string> fields;
        const std::string line = text.substr(start, end - start);
        std::size_t from = 0;
        for (std::size_t at; (at = line.find(separator, from)) != std::string::npos; from = at + 1)
            fields.push_back(line.substr(from, at - from));
        fields.push_back(line.substr(from));
        lines.push_back(std::move(fields));
    }
    return lines;
}

// "tr. ondes lumineuses" with a droplet text that does not read: panels 1
// and 4 and their totals are written as the whole click writes them, the
// rest is empty, the condensed water and the size too.
TEST(Rows, AClickCutShortKeepsWhatItComputed)
{
    const LayerColumn column = Filled(3);
    const Size size = ReadDroplet("0.5", '.');
    FigureTable cut(Estimate::Light);
    EXPECT_THROW(ComputeLight(
                     column, []() -> double { throw numeric::EConvertError("'Edit1'"); }, cut),
                 numeric::EConvertError);
    const FigureTable whole = Computed(Estimate::Light, column, 0.0005);
    const MakeWriter csv = [](Output& out) { return std::make_unique<CsvWriter>(out, ProfileSource::BuiltIn(3)); };
    const auto cutLines = CsvLines(Written(csv, [&](RowWriter& w) { WriteClick(cut, std::nullopt, w); }));
    const auto wholeLines = CsvLines(Written(csv, [&](RowWriter& w) { WriteClick(whole, size, w); }));
    ASSERT_EQ(cutLines.size(), 22u);
    ASSERT_EQ(wholeLines.size(), 22u);
    const std::vector<std::string> header = {"taille",     "tgoutte", "couche", "absatom", "diffdir",  "diffind",
                                             "infrarouge", "zetaco2", "zetaco", "lm2",     "variante", "profil"};
    EXPECT_EQ(cutLines[0], header);
    for (std::size_t r = 1; r < cutLines.size(); ++r) {
        ASSERT_EQ(cutLines[r].size(), header.size());
        EXPECT_EQ(cutLines[r][2], r == 21 ? "total" : std::to_string(r));
        EXPECT_EQ(cutLines[r][0], "");
        EXPECT_EQ(cutLines[r][1], "");
        EXPECT_EQ(wholeLines[r][0], "0.5");
        EXPECT_EQ(wholeLines[r][1], "5e-04");
        for (const std::size_t k : {3u, 6u}) {
            EXPECT_EQ(cutLines[r][k], wholeLines[r][k]) << header[k] << " row " << r;
            EXPECT_FALSE(cutLines[r][k].empty()) << header[k] << " row " << r;
        }
        for (const std::size_t k : {4u, 5u, 7u, 8u, 9u})
            EXPECT_EQ(cutLines[r][k], "") << header[k] << " row " << r;
        EXPECT_EQ(cutLines[r][10], "3");
        EXPECT_EQ(cutLines[r][11], "");
    }
}

// The size is a number, as typed (5 mm, used as 2); a size the click did not
// read leaves both keys out.
TEST(Json, TheSizeIsANumber)
{
    const FigureTable sound = Computed(Estimate::Sound, Filled(1), 0.002);
    const MakeWriter json = [](Output& out) { return std::make_unique<JsonWriter>(out, ProfileSource::BuiltIn(1)); };
    const std::string text = Written(json, [&](RowWriter& w) { WriteClick(sound, ReadDroplet("5", '.'), w); });
    EXPECT_NE(text.find("\n    {\"taille\": 5, \"tgoutte\": 0.002,\n     \"couches\": [\n"), std::string::npos) << text;
    const std::string none = Written(json, [&](RowWriter& w) { WriteClick(sound, std::nullopt, w); });
    EXPECT_NE(none.find("\n    {\"couches\": [\n"), std::string::npos) << none;
    EXPECT_EQ(none.find("\"taille\""), std::string::npos) << none;
}

// A text is escaped: the name of a profile file.
TEST(Json, TextsAreEscaped)
{
    const FigureTable sound = Computed(Estimate::Sound, Filled(1), 0.001);
    const MakeWriter json = [](Output& out) {
        return std::make_unique<JsonWriter>(out, ProfileSource{0, "a\"b\\c\x01\n.csv"});
    };
    const std::string text = Written(json, [&](RowWriter& w) { WriteClick(sound, ReadDroplet("1", '.'), w); });
    EXPECT_EQ(text.rfind(R"({
  "profil": "a\"b\\c\u0001\u000a.csv",)",
                         0),
              0u)
        << text;
}

// With a decimal comma: the same fields, separated by ";", each number with
// a comma where the other has its point.
TEST(Csv, ADecimalCommaAsASpreadsheetOfThatLocaleReadsIt)
{
    const FigureTable light = Computed(Estimate::Light, Filled(3), 0.0005);
    const Size size = ReadDroplet("0,5", ',');
    const auto write = [&](char mark) {
        return Written(
            [mark](Output& out) { return std::make_unique<CsvWriter>(out, ProfileSource::BuiltIn(3), mark); },
            [&](RowWriter& w) { WriteClick(light, size, w); });
    };
    const auto point = CsvLines(write('.'), ',');
    const auto comma = CsvLines(write(','), ';');
    ASSERT_EQ(comma.size(), point.size());
    int commas = 0;
    for (std::size_t r = 0; r < point.size(); ++r) {
        ASSERT_EQ(comma[r].size(), point[r].size()) << r;
        for (std::size_t k = 0; k < point[r].size(); ++k) {
            std::string mapped = comma[r][k];
            commas += std::count(mapped.begin(), mapped.end(), ',');
            std::replace(mapped.begin(), mapped.end(), ',', '.');
            EXPECT_EQ(mapped, point[r][k]) << r << " " << k;
            EXPECT_EQ(point[r][k].find(','), std::string::npos);
        }
    }
    EXPECT_GT(commas, 100);
    EXPECT_EQ(comma[1][0], "0,5");
}

// Records, each a line of fields.
std::string Records(const std::vector<std::vector<std::string>>& lines, char separator)
{
    std::string out;
    for (const std::vector<std::string>& line : lines) {
        const std::vector<std::string_view> fields(line.begin(), line.end());
        AppendRecord(out, fields, separator);
    }
    return out;
}

TEST(Rfc4180, QuotesWhatWouldSplitAFieldOrARecord)
{
    const std::vector<std::vector<std::string>> lines = {
        {"a", "b;c", "d,e"}, {"dit \"x\"", "deux\nlignes", ""}, {"retour\r", ""}};
    EXPECT_EQ(Records(lines, ','), "a,b;c,\"d,e\"\r\n\"dit \"\"x\"\"\",\"deux\nlignes\",\r\n\"retour\r\",\r\n");
    EXPECT_EQ(Records(lines, ';'), "a;\"b;c\";d,e\r\n\"dit \"\"x\"\"\";\"deux\nlignes\";\r\n\"retour\r\";\r\n");
    EXPECT_EQ(FieldSeparatorFor(','), ';');
    EXPECT_EQ(FieldSeparatorFor('.'), ',');
}

// Written and read back: the fields as they were, with either separator. (A
// record of one empty field is written as an empty line, which reads as none.)
TEST(Rfc4180, RecordsReadBackAsWritten)
{
    const std::vector<std::vector<std::string>> lines = {
        {"a", "b;c", "d,e"}, {"dit \"x\"", "deux\nlignes", ""}, {"retour\r", ""}};
    for (const char separator : {',', ';'}) {
        const auto read = ReadRecords(Records(lines, separator), separator);
        ASSERT_TRUE(std::holds_alternative<std::vector<ReadRecord>>(read)) << std::get<RecordFault>(read).what;
        const auto& records = std::get<std::vector<ReadRecord>>(read);
        ASSERT_EQ(records.size(), lines.size());
        const int starts[] = {1, 2, 4};  // a line break inside a quoted field counts
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(records[k].fields, lines[k]) << k;
            EXPECT_EQ(records[k].line, starts[k]) << k;
        }
    }
}

TEST(Rfc4180, ReadingSkipsEmptyLinesAndNamesTheLineOfAFault)
{
    struct Case {
        std::string text;
        std::vector<std::vector<std::string>> fields;
        std::vector<int> lines;
    };
    const Case good[] = {
        {"a,b\r\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"\n\r\na,b\n\n\nc", {{"a", "b"}, {"c"}}, {3, 6}},
        {",\n\"\"\n", {{"", ""}, {""}}, {1, 2}},
        {" a ,\"b\" \n", {}, {}},  // a blank after a closing quote is a fault
    };
    for (const Case& c : good) {
        const auto read = ReadRecords(c.text, ',');
        if (c.fields.empty()) {
            EXPECT_TRUE(std::holds_alternative<RecordFault>(read)) << c.text;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::vector<ReadRecord>>(read)) << c.text;
        const auto& records = std::get<std::vector<ReadRecord>>(read);
        ASSERT_EQ(records.size(), c.fields.size()) << c.text;
        for (std::size_t k = 0; k < records.size(); ++k) {
            EXPECT_EQ(records[k].fields, c.fields[k]) << c.text;
            EXPECT_EQ(records[k].line, c.lines[k]) << c.text;
        }
    }
    const std::pair<std::string, RecordFault> faults[] = {
        {"a,b\nc\"d\n",
         {2,
          "guillemet au milieu d'un champ (un champ qui en contient s'écrit entre guillemets, "
          "les siens doublés)"}},
        {"\"ab\"c\n", {1, "caractère après le guillemet qui ferme un champ"}},
        {"a\rb\n", {1, "retour chariot (CR) sans saut de ligne (LF) après lui"}},
        {"a\n\n\"b\nc\n", {3, "guillemet ouvert jamais refermé"}},
    };
    for (const auto& [text, expected] : faults) {
        const auto read = ReadRecords(text, ',');
        ASSERT_TRUE(std::holds_alternative<RecordFault>(read)) << text;
        EXPECT_EQ(std::get<RecordFault>(read).line, expected.line) << text;
        EXPECT_EQ(std::get<RecordFault>(read).what, expected.what) << text;
    }
}

// The profile joins a report as the other parts do: a key it shares with the
// column holds one value, the same in both; beside the view, whose "pression"
// is in bar, the reference pressure is written "pression_reference". The
// last two columns name the profile's file.
TEST(ProfileInAReport, SharesTheColumnsKeysAndNamesItsFile)
{
    const Profile profile = skycalc_test::HandMadeProfile();
    LayerColumn column;
    FillColumn(column, profile);
    SectionSet sections{};
    for (const Section section : {Section::Column, Section::View, Section::Profile})
        sections[IndexOf(section)] = true;
    const MakeWriter csv = [](Output& out) {
        return std::make_unique<CsvWriter>(out, ProfileSource::File("/tmp/mon profil.csv"));
    };
    const auto read = ReadRecords(Written(csv, [&](RowWriter& w) { WriteSweep(profile, sections, {}, w); }), ',');
    const auto& records = std::get<std::vector<ReadRecord>>(read);
    ASSERT_EQ(records.size(), 21u);
    const std::vector<std::string>& header = records[0].fields;
    const auto at = [&](std::string_view key) {
        const auto found = std::find(header.begin(), header.end(), key);
        EXPECT_NE(found, header.end()) << key;
        EXPECT_EQ(std::count(header.begin(), header.end(), key), 1) << key;
        return static_cast<std::size_t>(found - header.begin());
    };
    EXPECT_EQ(header[header.size() - 2], "variante");
    EXPECT_EQ(header.back(), "profil");
    const std::pair<const char*, LayerArray LayerColumn::*> shared[] = {
        {"li", &LayerColumn::li},         {"tempi", &LayerColumn::tempi},     {"zetao2", &LayerColumn::zetao2},
        {"zetaco", &LayerColumn::zetaco}, {"zetaco2", &LayerColumn::zetaco2}, {"zetanox", &LayerColumn::zetanox}};
    for (int i = 1; i <= kLayers; ++i) {
        const std::vector<std::string>& row = records[static_cast<std::size_t>(i)].fields;
        for (const auto& [key, array] : shared)
            EXPECT_EQ(row[at(key)], numeric::ExactText((column.*array)[i])) << key << " " << i;
        EXPECT_EQ(row[at("saturation")], numeric::ExactText(profile.saturation[i])) << i;
        EXPECT_EQ(row[at("pression_reference")], i == 6 ? "78000.5" : "") << i;
        EXPECT_NE(row[at("pression")], "") << "the view's label, in every layer";
        EXPECT_EQ(row[header.size() - 2], "");
        EXPECT_EQ(row.back(), "mon profil.csv");
    }
    EXPECT_EQ(records[6].fields[at("pression")], "0.780005") << "bar";

    // JSON names the file at the top, the table in its titles.
    const std::string json =
        Written([](Output& out) { return std::make_unique<JsonWriter>(out, ProfileSource::File("p.csv")); },
                [&](RowWriter& w) { WriteSweep(profile, Only(Section::Profile), {}, w); });
    EXPECT_TRUE(json.starts_with("{\n  \"profil\": \"p.csv\",\n  \"couches\": [\n    {\"couche\": 1, \"li\": 50,"))
        << json;
    EXPECT_EQ(json.find("variante"), std::string::npos);
    EXPECT_NE(json.find("\"saturation\": 0.75, \"pression\": 78000.5}"), std::string::npos) << json;
    const std::string table =
        Written([](Output& out) { return std::make_unique<TableWriter>(out, ProfileSource::File("p.csv"), ','); },
                [&](RowWriter& w) { WriteSweep(profile, Only(Section::Column), {}, w); });
    EXPECT_TRUE(table.starts_with("Couches de la colonne (profil p.csv)\n")) << table;
}

}  // namespace
