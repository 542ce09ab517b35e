// The CSV of the command line holds the model's values exactly: every figure
// reads back as the double the model stored, or as the extended value it did
// not store, for every part, variant and a range of droplet sizes.
#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/catalogue/catalogue.h"
#include "numeric/computation.h"
#include "cli/cli.h"
#include "numeric/numtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using atmosphere::Estimate;
using atmosphere::Figure;
using atmosphere::FigureTable;

// Splits at each comma and knows no quoting. An empty line gives no fields at all, not one empty
// field.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ','))
        fields.push_back(field);
    // getline yields nothing after a final comma: "a,b," gives a and b, and the empty third field
    // is added here. Without it a row whose last column is empty would come out one field short of
    // the header.
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

// The CSV as rows of name -> text (every field here is unquoted: the sizes
// are typed with a point).
std::vector<std::map<std::string, std::string>> ReadCsv(const std::string& text)
{
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> header;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a record ends with CR LF";
        const std::vector<std::string> fields = Split(text.substr(start, end - start));
        start = end + 2;
        // The first record becomes the header and makes no row, so rows[0] is the first record of
        // data.
        if (header.empty()) {
            header = fields;
            continue;
        }
        EXPECT_EQ(fields.size(), header.size());
        std::map<std::string, std::string> row;
        // The count check above lets the test go on after a mismatch, so both bounds are needed to
        // keep a short or long record from reading past either vector.
        for (std::size_t k = 0; k < fields.size() && k < header.size(); ++k)
            row[header[k]] = fields[k];
        rows.push_back(std::move(row));
    }
    return rows;
}

// Counts the digits from the first to the last one that is not zero, leaving out sign, point and
// exponent. "0.00250e-07" skips three leading zeros, collects 250, drops the trailing zero and
// gives 2; a zero gives 0.
std::size_t SignificantDigits(const std::string& text)
{
    std::string digits;
    for (const char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
            digits += c;
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits.size();
}

// A stored figure reads back as its double, bit for bit. Its text has at
// most 17 significant digits, a few more where the shortest one stands on a
// tie of the window's 15 digits and a longer one is needed to round as the
// value does.
void ExpectDouble(const std::string& text, double expected, const std::string& where)
{
    // from_chars ignores the locale and stops at the first character it cannot use, so the end
    // pointer must also be checked: "1.5x" would otherwise pass as 1.5. A failed ASSERT leaves
    // only this helper; the calling test goes on to its next cell.
    double read = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), read);
    ASSERT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << where << ": '" << text << "'";
    EXPECT_EQ(read, expected) << where << ": '" << text << "'";
    EXPECT_LE(SignificantDigits(text), 21u) << where << ": '" << text << "'";
}

// A stored figure is compared as a double. One that was not stored keeps its extended value and is
// read back with StrToFloat, since reading it as a double could round away the digits under test.
void ExpectFigure(const std::string& text, const Figure& f, const std::string& where)
{
    if (f.stored)
        return ExpectDouble(text, static_cast<double>(f.value), where);
    EXPECT_TRUE(numeric::StrToFloat(text, '.') == f.value) << where << ": '" << text << "'";
    EXPECT_LE(SignificantDigits(text), 25u) << where << ": '" << text << "'";
}

std::string Colour(atmosphere::Colour c)
{
    // "#", six hexadecimal digits and the closing null fill the eight bytes exactly, as long as
    // each component is at most 255.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

class CsvExact : public testing::TestWithParam<int> {};

TEST_P(CsvExact, EveryFigureReadsBackAsTheModelsValue)
{
    const int variant = GetParam();
    const std::string variantText = std::to_string(variant);
    // The views in args point into variantText, which must therefore stay a named variable until
    // parsing is done. The range 0.05:2.5:0.35 includes its end: 0.05, 0.40, 0.75, 1.10, 1.45,
    // 1.80, 2.15 and 2.50, eight sizes, and the single 0.5 makes nine.
    const std::string_view args[] = {"--variant", variantText, "--droplet", "0.05:2.5:0.35",
                                     "--droplet", "0.5",       "--format",  "csv"};
    const cli::Command command = cli::ParseCommandLine(args, '.');
    ASSERT_EQ(command.kind, cli::Command::Run);
    std::string csv;
    cli::Run(command.request, [&](std::string_view piece) { csv += piece; });
    const auto rows = ReadCsv(csv);

    // The expected values come straight from the model, not through the command line. The column
    // has to be filled first, because the view here and the estimates further down are computed
    // from it.
    atmosphere::LayerColumn column;
    atmosphere::FillColumn(column, variant);
    FigureTable view(Estimate::View);
    atmosphere::ComputeView(column, view);

    // Pairs each CSV column name with the array it must hold, so one loop checks them all. A layer
    // array added to the model goes unchecked until it has an entry here.
    const std::pair<const char*, atmosphere::LayerArray atmosphere::LayerColumn::*> arrays[] = {
        {"li", &atmosphere::LayerColumn::li},
        {"rhoi", &atmosphere::LayerColumn::rhoi},
        {"pi", &atmosphere::LayerColumn::pi},
        {"tempi", &atmosphere::LayerColumn::tempi},
        {"Rchimi", &atmosphere::LayerColumn::Rchimi},
        {"zetao2", &atmosphere::LayerColumn::zetao2},
        {"zetan2", &atmosphere::LayerColumn::zetan2},
        {"zetaco", &atmosphere::LayerColumn::zetaco},
        {"zetaco2", &atmosphere::LayerColumn::zetaco2},
        {"zetanox", &atmosphere::LayerColumn::zetanox},
        {"zetah2ovap", &atmosphere::LayerColumn::zetah2ovap},
        {"zetah2ols", &atmosphere::LayerColumn::zetah2ols},
    };

    // Index of the next CSV row, carried through both blocks without a reset, so the order of the
    // rows is tested too. With 20 layers the total is 20 + 9 * 21 = 209 rows.
    std::size_t r = 0;
    // The column and its view, layers 1 to 20, without a size.
    for (int i = 1; i <= atmosphere::kLayers; ++i, ++r) {
        ASSERT_LT(r, rows.size());
        const auto& row = rows[r];
        const std::string where = "layer " + std::to_string(i);
        // An empty size marks a row of the column itself. A missing CSV column makes at() throw,
        // which fails the test, where operator[] would not even compile on a const row.
        EXPECT_EQ(row.at("taille"), "");
        EXPECT_EQ(row.at("couche"), std::to_string(i));
        for (const auto& [name, values] : arrays)
            ExpectDouble(row.at(name), (column.*values)[i], where + " " + name);
        const atmosphere::ViewRow& labels = *view.Row(i);
        EXPECT_EQ(row.at("altitude"), std::to_string(labels.altitude));
        ExpectFigure(row.at("pression"), labels.pressure, where + " pression");
        ExpectFigure(row.at("temperature"), labels.temperature, where + " temperature");
        ExpectFigure(row.at("conc_nuage"), labels.cloud, where + " conc_nuage");
        EXPECT_EQ(row.at("couleur_texte"), Colour(labels.labelColour));
        // Band 1 is checked against the CO colour, band 2 against CO2 and band 3 against the two
        // together; the numbers must stay in step with the column names.
        EXPECT_EQ(row.at("couleur_co"), Colour(*view.BandColour(i, 1)));
        EXPECT_EQ(row.at("couleur_co2"), Colour(*view.BandColour(i, 2)));
        EXPECT_EQ(row.at("couleur_co_co2"), Colour(*view.BandColour(i, 3)));
    }

    // Per size: the three estimates, layers 1 to 20 then the totals.
    ASSERT_EQ(command.request.prepared.sizes.size(), 9u);
    for (const atmosphere::DropletReading& size : command.request.prepared.sizes) {
        // The size used in the computation, in metres, is kept apart from the millimetres typed,
        // and the two can disagree: a size above 2 mm is held to 2 mm, so 2.5 is reported beside a
        // tgoutte of 0.002.
        const double tgoutte = size.tgoutte;
        const std::string typed = numeric::FloatToStr(size.millimetres, '.');
        std::map<Estimate, FigureTable> tables;
        for (const Estimate e : {Estimate::Light, Estimate::Radio, Estimate::Sound}) {
            // New tables are made for each size, so no figure of the previous size can stand in
            // for one that was not computed.
            FigureTable& table = tables.emplace(e, FigureTable(e)).first->second;
            numeric::Compute([&] {
                atmosphere::Compute(
                    e, column, [&] { return tgoutte; }, table);
            });
        }
        // Runs one step past the last layer: i = 21 stands for the row of totals, where couche
        // reads "total" and figures come from TotalOf instead of At.
        for (int i = 1; i <= atmosphere::kLayers + 1; ++i, ++r) {
            ASSERT_LT(r, rows.size());
            const auto& row = rows[r];
            const bool total = i > atmosphere::kLayers;
            const std::string where = "size " + typed + (total ? " total" : " layer " + std::to_string(i));
            ExpectFigure(row.at("taille"), Figure::Unstored(size.millimetres), where + " taille");
            ExpectDouble(row.at("tgoutte"), tgoutte, where + " tgoutte");
            EXPECT_EQ(row.at("couche"), total ? "total" : std::to_string(i));
            for (const auto& [estimate, table] : tables) {
                for (int panel = 1; panel <= atmosphere::PanelCount(estimate); ++panel) {
                    const std::string name(atmosphere::PanelField(estimate, panel).key);
                    const auto& f = total ? table.TotalOf(panel) : table.At(panel, i);
                    // A panel may lack a figure, as the speed of sound has no total. Its cell must
                    // then be empty, not zero.
                    if (f)
                        ExpectFigure(row.at(name), *f, where + " " + name);
                    else
                        EXPECT_EQ(row.at(name), "") << where << " " << name;
                }
            }
            // The condensed water belongs to the whole column and comes from the light estimate
            // alone, so it stands only in the row of totals.
            if (total)
                ExpectFigure(row.at("lm2"), *tables.at(Estimate::Light).Water(), where + " lm2");
            else
                EXPECT_EQ(row.at("lm2"), "") << where;
        }
    }
    // Catches surplus rows at the end, which the bounds checks in the loops cannot see.
    EXPECT_EQ(r, rows.size());
}

INSTANTIATE_TEST_SUITE_P(Variants, CsvExact, testing::Values(1, 2, 3));

}  // namespace
