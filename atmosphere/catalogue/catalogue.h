// The catalogue of figures: every figure a front end shows or writes, once,
// each with its key, its unit and what it holds (the double the model stores,
// or an extended value it never stores), and for an estimate's panel what the
// window shows of it: the caption lines under the panel, whether it has a
// total and the text painted after it, how the window cuts a layer's number to
// its box. The window's painters, tooltips and accessible tables, the reports
// (CSV, JSON, the terminal's table), Python's arrays and docstrings and the
// profile's fields all read it.
//
// The figures are grouped in sections: the layer column, its view, each
// estimate, the profile the column is filled from. A section's fields come in
// the order they are written; an estimate's panels first, panel 1 first, so
// that its panel p is its field p.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/model/profile.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace atmosphere {

// What a report can hold, in the order it is written.
enum class Section { Column, View, Light, Radio, Sound, Profile };
inline constexpr int kSectionCount = 6;
inline constexpr std::array<Section, kSectionCount> kSections = {Section::Column, Section::View,  Section::Light,
                                                                 Section::Radio,  Section::Sound, Section::Profile};
// The sections asked for, indexed by section.
using SectionSet = std::array<bool, kSectionCount>;

constexpr std::size_t IndexOf(Section section) { return static_cast<std::size_t>(section); }
constexpr SectionSet Only(Section section)
{
    SectionSet sections{};
    sections[IndexOf(section)] = true;
    return sections;
}

// A section's name: "column", "view", "light", "radio", "sound", "profile".
std::string_view NameOf(Section section);
// The section of a name, none for another word.
std::optional<Section> SectionNamed(std::string_view name);
// The estimate a section shows the figures of, if it is one.
std::optional<Estimate> EstimateOf(Section section);
Section SectionOf(Estimate estimate);

// What a field's cells hold.
enum class Holds {
    Stored,    // a double the model stores
    Unstored,  // an extended value the model computes and never stores
    Integer,
    Colour,  // a colour, written #RRGGBB
    Text,
};

// Where a field's figure comes from.
enum class From {
    ColumnArray,  // an array of the layer column (`array`)
    Altitude,     // the view's labels of a layer
    Pressure,
    Temperature,
    Cloud,
    LabelColour,
    BandColour,         // the colour of the view's band `index` (1 to 3)
    Panel,              // the figures of the estimate's panel `index` (1 to 6): per layer and its total
    Water,              // the light estimate's condensed water of the whole column (a total only)
    ProfileArray,       // a per-layer input of the profile (`profileArray`)
    ReferencePressure,  // the profile's reference pressure, in its reference layer only
};

struct Field {
    std::string_view key;
    std::string_view unit;
    Holds holds = Holds::Stored;
    From from = From::Panel;
    int index = 0;
    LayerArray LayerColumn::*array = nullptr;
    LayerArray Profile::*profileArray = nullptr;
    // The key written instead when the report already holds `key` for another
    // quantity (the view's pressure in bar beside the profile's reference
    // pressure in Pa); empty where a shared key is the same quantity.
    std::string_view otherKey = {};

    // What the window shows of an estimate's figure. The caption lines under
    // its panel (the condensed water: its one line of description).
    std::span<const std::string_view> caption = {};
    // Whether the estimate computes a total of it, and the text painted right
    // after the total's number (leading space included).
    bool hasTotal = false;
    std::string_view totalText = {};
    // The most characters a layer's box shows of its number: the window cuts
    // a longer text (box_text.h); 0: the whole text.
    std::size_t boxWidth = 0;
    // What a label calls a figure that has no caption (the column's, the
    // view's, the leading fields'): a few French words, unit aside.
    std::string_view description = {};
};

// The fields of a section, in the order they are written.
std::span<const Field> FieldsOf(Section section);
// Whether a field has a figure per layer: every one but the light estimate's
// condensed water of the whole column, a total only. (Whether it has a total
// is its own flag, `hasTotal`.)
constexpr bool HasLayers(const Field& field) { return field.from != From::Water; }

// The field of an estimate's panel (1 to PanelCount(estimate)).
const Field& PanelField(Estimate estimate, int panel);
// The light estimate's condensed water of the whole column.
const Field& WaterField();
// A field's caption lines, each trimmed, joined on one line.
std::string CaptionLine(const Field& field);
// What a label or a legend calls a field, unit aside: its caption on one
// line, or where it has none its description (a profile's field: its key).
std::string LongName(const Field& field);

// The fields that lead a report's rows: the droplet size as typed, a number
// ("taille", mm), and as the estimates use it ("tgoutte", m), then the layer
// ("couche": 1 to 20, or "total" on the totals' row).
inline constexpr Field kSizeField{
    .key = "taille", .unit = "mm", .holds = Holds::Unstored, .description = "taille de goutte, telle que lue"};
inline constexpr Field kDropletField{.key = "tgoutte",
                                     .unit = "m",
                                     .holds = Holds::Stored,
                                     .description = "diamètre de goutte des estimations (0,1 à 2 mm)"};
inline constexpr Field kLayerField{.key = kLayerName, .unit = "", .holds = Holds::Integer, .description = "couche"};

// Where a report's column came from: the keys of the variant's number and of
// the profile file's name, one of which a report gives.
inline constexpr std::string_view kVariantKey = "variante";
inline constexpr std::string_view kProfileKey = "profil";

}  // namespace atmosphere
