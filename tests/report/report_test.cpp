// The reports' library: its catalogue says what the model computes, one
// click's rows are those of a sweep, a click cut short keeps what it
// computed, and the CSV records quote as RFC 4180 asks.
#include "atmosphere/model/column.h"
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/report/fields.h"
#include "atmosphere/report/json.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/report/sweep.h"
#include "atmosphere/report/table.h"
#include "atmosphere/report/values.h"
#include "numeric/errors.h"
#include "numeric/faults.h"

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

constexpr Estimate kEstimates[] = {Estimate::Light, Estimate::Radio, Estimate::Sound};

LayerColumn Filled(int variant)
{
    LayerColumn column;
    FillColumn(column, variant);
    return column;
}

FigureTable Computed(Estimate estimate, const LayerColumn& column, double tgoutte)
{
    FigureTable figures(estimate);
    numeric::ClearFpuFaults();
    Compute(estimate, column, [tgoutte] { return tgoutte; }, figures);
    return figures;
}

// What a format wrote, from a function that writes through a writer.
using MakeWriter = std::function<std::unique_ptr<RowWriter>(Output&)>;
std::string Written(const MakeWriter& make, const std::function<void(RowWriter&)>& write)
{
    std::string text;
    Output out([&](std::string_view piece) { text += piece; });
    const std::unique_ptr<RowWriter> writer = make(out);
    write(*writer);
    out.Flush();
    return text;
}

const std::pair<const char*, MakeWriter> kFormats[] = {
    {"csv", [](Output& out) { return std::make_unique<CsvWriter>(out); }},
    {"json", [](Output& out) { return std::make_unique<JsonWriter>(out, 3); }},
    {"table", [](Output& out) { return std::make_unique<TableWriter>(out, 3, ','); }},
};

// Every field holds what the catalogue says: a stored double, an extended
// value that no double holds, an integer or a colour; and a section's keys are
// its own.
TEST(Catalogue, SaysWhatTheModelComputes)
{
    const LayerColumn column = Filled(3);
    FigureTable view(Estimate::View);
    ComputeView(column, view);
    Sources sources;
    sources.SetColumn(column);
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
            const std::string sweep =
                Written(make, [&](RowWriter& w) { WriteSweep(2, Only(SectionOf(e)), {&size, 1}, w); });
            EXPECT_EQ(Written(make, [&](RowWriter& w) { WriteClick(click, size, w); }), sweep) << format;
            // The size typed, as a number: the table's in the window's text.
            const std::map<std::string, std::string> size07 = {
                {"csv", "\n0.7,7e-04,1,"}, {"json", "{\"taille\": 0.7, \"tgoutte\": 7e-04,"},
                {"table", ", taille goutte 0,7 mm, tgoutte 0,0007 m\n"}};
            EXPECT_NE(sweep.find(size07.at(format)), std::string::npos) << format;
        }
        FigureTable view(Estimate::View);
        ComputeView(column, view);
        EXPECT_EQ(Written(make, [&](RowWriter& w) { WriteClick(view, size, w); }),
                  Written(make, [&](RowWriter& w) { WriteSweep(2, Only(Section::View), {}, w); }))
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
    EXPECT_THROW(ComputeLight(column, [] () -> double { throw numeric::EConvertError("'Edit1'"); }, cut),
                 numeric::EConvertError);
    const FigureTable whole = Computed(Estimate::Light, column, 0.0005);
    const MakeWriter csv = [](Output& out) { return std::make_unique<CsvWriter>(out); };
    const auto cutLines = CsvLines(Written(csv, [&](RowWriter& w) { WriteClick(cut, std::nullopt, w); }));
    const auto wholeLines = CsvLines(Written(csv, [&](RowWriter& w) { WriteClick(whole, size, w); }));
    ASSERT_EQ(cutLines.size(), 22u);
    ASSERT_EQ(wholeLines.size(), 22u);
    const std::vector<std::string> header = {"taille", "tgoutte", "couche", "absatom", "diffdir", "diffind",
                                             "infrarouge", "zetaco2", "zetaco", "lm2"};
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
    }
}

// The size is a number, as typed (5 mm, used as 2); a size the click did not
// read leaves both keys out.
TEST(Json, TheSizeIsANumber)
{
    const FigureTable sound = Computed(Estimate::Sound, Filled(1), 0.002);
    const MakeWriter json = [](Output& out) { return std::make_unique<JsonWriter>(out, 1); };
    const std::string text = Written(json, [&](RowWriter& w) { WriteClick(sound, ReadDroplet("5", '.'), w); });
    EXPECT_NE(text.find("\n    {\"taille\": 5, \"tgoutte\": 0.002,\n     \"couches\": [\n"), std::string::npos) << text;
    const std::string none = Written(json, [&](RowWriter& w) { WriteClick(sound, std::nullopt, w); });
    EXPECT_NE(none.find("\n    {\"couches\": [\n"), std::string::npos) << none;
    EXPECT_EQ(none.find("\"taille\""), std::string::npos) << none;
}

// With a decimal comma: the same fields, separated by ";", each number with
// a comma where the other has its point.
TEST(Csv, ADecimalCommaAsASpreadsheetOfThatLocaleReadsIt)
{
    const FigureTable light = Computed(Estimate::Light, Filled(3), 0.0005);
    const Size size = ReadDroplet("0,5", ',');
    const auto write = [&](char mark) {
        return Written([mark](Output& out) { return std::make_unique<CsvWriter>(out, mark); },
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
    const std::vector<std::vector<std::string>> lines = {{"a", "b;c", "d,e"}, {"dit \"x\"", "deux\nlignes", ""},
                                                         {"retour\r", ""}};
    EXPECT_EQ(Records(lines, ','), "a,b;c,\"d,e\"\r\n\"dit \"\"x\"\"\",\"deux\nlignes\",\r\n\"retour\r\",\r\n");
    EXPECT_EQ(Records(lines, ';'), "a;\"b;c\";d,e\r\n\"dit \"\"x\"\"\";\"deux\nlignes\";\r\n\"retour\r\";\r\n");
    EXPECT_EQ(FieldSeparatorFor(','), ';');
    EXPECT_EQ(FieldSeparatorFor('.'), ',');
}

}  // namespace
