// The catalogue against the model: one field per panel an estimate really
// computes, a total flag on exactly the panels that get a total, keys shared
// between sections only where they name the same quantity, and the window's
// boxes cut as each field says.
#include "atmosphere/model/column.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/tee_sink.h"
#include "atmosphere/catalogue/box_text.h"
#include "atmosphere/catalogue/catalogue.h"
#include "numeric/computation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace atmosphere;

constexpr Estimate kEstimates[] = {Estimate::Light, Estimate::Radio, Estimate::Sound};

// The panels a computation began, whatever it handed them.
struct PanelsBegun : FigureSink {
    std::set<int> panels;
    void PanelBegin(int panel) override { panels.insert(panel); }
};

// Variant 3's column, whose clouds give every droplet figure a value.
LayerColumn CloudyColumn()
{
    LayerColumn column;
    numeric::Compute([&] { FillColumn(column, BuiltInProfile(3)); });
    return column;
}

// An estimate computed for droplets of 0.5 mm, and the panels it began.
FigureTable Computed(Estimate estimate, const LayerColumn& column, std::set<int>* begun = nullptr)
{
    FigureTable table(estimate);
    PanelsBegun panels;
    TeeSink sink(table, panels);
    numeric::Compute([&] {
        atmosphere::Compute(
            estimate, column, [] { return 0.0005; }, sink);
    });
    if (begun)
        *begun = panels.panels;
    return table;
}

TEST(Catalogue, EachPanelAnEstimateComputesHasOneFieldFlaggedWithItsTotal)
{
    const LayerColumn column = CloudyColumn();
    for (const Estimate estimate : kEstimates) {
        std::set<int> begun;
        const FigureTable table = Computed(estimate, column, &begun);
        ASSERT_FALSE(table.Empty());
        std::multiset<int> described;
        for (const Field& field : FieldsOf(SectionOf(estimate))) {
            if (field.from == From::Panel)
                described.insert(field.index);
        }
        EXPECT_EQ(described, std::multiset<int>(begun.begin(), begun.end())) << NameOf(SectionOf(estimate));
        EXPECT_EQ(static_cast<int>(begun.size()), table.PanelCount());
        for (const int panel : begun) {
            const Field& field = PanelField(estimate, panel);
            EXPECT_EQ(field.index, panel);
            EXPECT_EQ(field.hasTotal, table.TotalOf(panel).has_value()) << field.key;
            // A total is painted with its unit; a panel without one has none.
            EXPECT_EQ(field.hasTotal, !field.totalText.empty()) << field.key;
            EXPECT_FALSE(field.caption.empty()) << field.key;
        }
        // The condensed water is the light estimate's, a total alone.
        const bool water = table.Water().has_value();
        EXPECT_EQ(water, estimate == Estimate::Light);
        int waterFields = 0;
        for (const Field& field : FieldsOf(SectionOf(estimate)))
            waterFields += field.from == From::Water ? 1 : 0;
        EXPECT_EQ(waterFields, water ? 1 : 0);
    }
    EXPECT_TRUE(WaterField().hasTotal);
    EXPECT_EQ(WaterField().from, From::Water);
}

TEST(Catalogue, AKeySharedBetweenSectionsNamesTheSameQuantityOrHasAnother)
{
    const LayerColumn column = CloudyColumn();
    std::map<std::string, std::vector<std::pair<Section, const Field*>>> byKey;
    for (const Section section : kSections) {
        std::set<std::string> keys;
        for (const Field& field : FieldsOf(section)) {
            EXPECT_TRUE(keys.insert(std::string(field.key)).second) << field.key << " twice in " << NameOf(section);
            byKey[std::string(field.key)].emplace_back(section, &field);
        }
    }
    for (const std::string_view leading :
         {kSizeField.key, kDropletField.key, kLayerField.key, kVariantKey, kProfileKey})
        EXPECT_EQ(byKey.count(std::string(leading)), 0u) << leading;

    // A report holding two fields of one key writes the other key of one of
    // them; fields sharing a key without one show the same quantity, an array
    // of the column.
    std::set<std::string> otherKeys;
    for (const auto& [key, fields] : byKey) {
        std::vector<std::pair<Section, const Field*>> plain;
        for (const auto& [section, field] : fields) {
            if (field->otherKey.empty()) {
                plain.emplace_back(section, field);
                continue;
            }
            EXPECT_TRUE(otherKeys.insert(std::string(field->otherKey)).second) << field->otherKey;
            EXPECT_EQ(byKey.count(std::string(field->otherKey)), 0u) << field->otherKey;
        }
        if (plain.size() <= 1)
            continue;
        const auto columnField =
            std::find_if(plain.begin(), plain.end(), [](const auto& p) { return p.first == Section::Column; });
        ASSERT_NE(columnField, plain.end()) << key << " is shared and is no array of the column";
        const Field& inColumn = *columnField->second;
        for (const auto& [section, field] : plain) {
            if (field == &inColumn)
                continue;
            if (section == Section::Profile) {
                const ProfileInput* input = FindProfileInput(key);
                ASSERT_NE(input, nullptr) << key;
                EXPECT_EQ(input->column, inColumn.array) << key;
                EXPECT_EQ(field->unit, inColumn.unit) << key;
                continue;
            }
            // An estimate's panel under a column's key shows that array.
            const std::optional<Estimate> estimate = EstimateOf(section);
            ASSERT_TRUE(estimate.has_value()) << key << " in " << NameOf(section);
            ASSERT_EQ(field->from, From::Panel) << key;
            const FigureTable table = Computed(*estimate, column);
            for (int i = 1; i <= kLayers; ++i) {
                ASSERT_TRUE(table.At(field->index, i).has_value()) << key << " layer " << i;
                EXPECT_EQ(table.At(field->index, i)->value, numeric::Extended((column.*inColumn.array)[i]))
                    << key << " layer " << i;
            }
        }
    }
}

TEST(Catalogue, TheLightBoxesCutTheirNumbersToTenCharactersTheOthersNot)
{
    const struct {
        long double value;
        char separator;
        const char* text;
    } cases[] = {
        {0.0L, '.', "0"},
        {0.00025L, '.', "0.00025"},
        {0.00123456789012L, '.', "0.00123456"},
        {0.00123456789012L, ',', "0,00123456"},
        {-1.2345678e-5L, '.', "-0.0000123"},
        {2.9993266043e-29L, '.', "2.9993E-29"},
        {2.9993266043e-29L, ',', "2,9993E-29"},
        {-2.9993266043e-29L, '.', "-2.999E-29"},
        {12345678901.5L, '.', "1.23457E10"},
        {1234567890.5L, '.', "1234567890"},
        {123456789.123L, '.', "123456789."},
        {1e300L, '.', "1E300"},
        {1.5e-300L, '.', "1.5E-300"},
        {0.9999999999999999L, '.', "1"},
    };
    for (int panel = 1; panel <= PanelCount(Estimate::Light); ++panel) {
        const Field& field = PanelField(Estimate::Light, panel);
        for (const auto& c : cases)
            EXPECT_EQ(BoxText(field, c.value, c.separator), c.text) << field.key << " " << static_cast<double>(c.value);
        for (long double v = 1e-40L; v < 1e40L; v *= 7.77L) {
            EXPECT_LE(BoxText(field, v, '.').size(), 10u) << static_cast<double>(v);
            EXPECT_LE(BoxText(field, -v / 3, '.').size(), 10u) << static_cast<double>(v);
        }
    }
    for (const Estimate estimate : {Estimate::Radio, Estimate::Sound}) {
        for (int panel = 1; panel <= PanelCount(estimate); ++panel) {
            const Field& field = PanelField(estimate, panel);
            EXPECT_EQ(BoxText(field, 0.00123456789012L, ','), "0,00123456789012") << field.key;
            EXPECT_EQ(BoxText(field, -2.9993266043e-29L, '.'), "-2.9993266043E-29") << field.key;
        }
    }
}

}  // namespace
