// The catalogue of the figures a report can hold: for each part (the layer
// column, its view, each estimate) its fields in the order they are written,
// each with its key, its unit and what it holds, in particular whether a
// figure is the double the model stores or an extended value it never stores.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/figures.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace atmosphere::report {

// What a report can hold, in the order it is written.
enum class Part { Column, View, Light, Radio, Sound };
inline constexpr int kPartCount = 5;
inline constexpr std::array<Part, kPartCount> kParts = {Part::Column, Part::View, Part::Light, Part::Radio,
                                                        Part::Sound};
// The parts asked for, indexed by part.
using PartSet = std::array<bool, kPartCount>;

constexpr std::size_t IndexOf(Part part) { return static_cast<std::size_t>(part); }
constexpr PartSet Only(Part part)
{
    PartSet parts{};
    parts[IndexOf(part)] = true;
    return parts;
}

// A part's name: "column", "view", "light", "radio", "sound".
std::string_view NameOf(Part part);
// The estimate a part shows the figures of, if it is one.
std::optional<Estimate> EstimateOf(Part part);
Part PartOf(Estimate estimate);

// What a field's cells hold.
enum class Holds {
    Stored,    // a double the model stores
    Unstored,  // an extended value the model computes and never stores
    Integer,
    Colour,    // a colour, written #RRGGBB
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
    BandColour,   // the colour of the view's band `index` (1 to 3)
    Panel,        // the figures of the estimate's panel `index` (1 to 6): per layer and its total
    Water,        // the light estimate's condensed water of the whole column (a total only)
};

struct Field {
    std::string_view key;
    std::string_view unit;
    Holds holds = Holds::Stored;
    From from = From::Panel;
    int index = 0;
    LayerArray LayerColumn::*array = nullptr;
};

// The fields of a part, in the order they are written.
std::span<const Field> FieldsOf(Part part);

// The fields that lead a report's rows: the droplet size as typed ("taille",
// mm) and as the estimates use it ("tgoutte", m), then the layer ("couche":
// 1 to 20, or "total" on the totals' row).
inline constexpr Field kTypedSizeField{"taille", "mm", Holds::Text};
inline constexpr Field kDropletField{"tgoutte", "m", Holds::Stored};
inline constexpr Field kLayerField{"couche", "", Holds::Integer};

}  // namespace atmosphere::report
