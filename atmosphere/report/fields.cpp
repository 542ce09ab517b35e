/*
 * Builds the lists of fields by which reports and array columns are laid out. The column and view
 * lists are constants, while those of the estimates and the profile are made from the model's own
 * descriptions on the first call of FieldsOf and then kept. A field only says where its figure
 * comes from and does not hold it.
 */
#include "atmosphere/report/fields.h"

#include <vector>

namespace atmosphere::report {
namespace {

// The member pointer names the array without needing a LayerColumn, so the list can be a constant.
constexpr Field ColumnArray(std::string_view key, std::string_view unit, LayerArray LayerColumn::*array)
{
    return {key, unit, Holds::Stored, From::ColumnArray, 0, array};
}

// The layer column's arrays, under their own names.
constexpr Field kColumnFields[] = {
    ColumnArray("li", "m", &LayerColumn::li),
    ColumnArray("rhoi", "kg/m3", &LayerColumn::rhoi),
    ColumnArray("pi", "Pa", &LayerColumn::pi),
    ColumnArray("tempi", "K", &LayerColumn::tempi),
    ColumnArray("Rchimi", "J/(kg K)", &LayerColumn::Rchimi),
    ColumnArray("zetao2", "kg/kg", &LayerColumn::zetao2),
    ColumnArray("zetan2", "kg/kg", &LayerColumn::zetan2),
    ColumnArray("zetaco", "kg/kg", &LayerColumn::zetaco),
    ColumnArray("zetaco2", "kg/kg", &LayerColumn::zetaco2),
    ColumnArray("zetanox", "kg/kg", &LayerColumn::zetanox),
    ColumnArray("zetah2ovap", "kg/kg", &LayerColumn::zetah2ovap),
    ColumnArray("zetah2ols", "kg/kg", &LayerColumn::zetah2ols),
};

// The view of a layer: its four labels, their colour and its three bands.
constexpr Field kViewFields[] = {
    {"altitude", "1000 m", Holds::Integer, From::Altitude},
    {"pression", "bar", Holds::Unstored, From::Pressure},
    {"temperature", "°C", Holds::Unstored, From::Temperature},
    {"conc_nuage", "kg/kg", Holds::Stored, From::Cloud},
    {"couleur_texte", "#RRGGBB", Holds::Colour, From::LabelColour},
    {"couleur_co", "#RRGGBB", Holds::Colour, From::BandColour, 1},
    {"couleur_co2", "#RRGGBB", Holds::Colour, From::BandColour, 2},
    {"couleur_co_co2", "#RRGGBB", Holds::Colour, From::BandColour, 3},
};

// An estimate's panels, left to right, each under its own name; the light
// estimate adds the condensed water of the whole column.
std::vector<Field> EstimateFields(Estimate estimate)
{
    std::vector<Field> fields;
    // Counted from 1, as HasTotal expects when it subtracts 1 to index Panels.
    int panel = 1;
    for (const PanelInfo& info : Panels(estimate))
        fields.push_back({info.id, info.unit, Holds::Stored, From::Panel, panel++});
    if (estimate == Estimate::Light)
        fields.push_back({"lm2", "l/m2", Holds::Stored, From::Water});
    return fields;
}

// The profile's inputs under their own names, those of the column's arrays
// they become with their units, then the reference pressure.
std::vector<Field> ProfileFields()
{
    std::vector<Field> fields;
    for (const ProfileInput& input : ProfileInputs()) {
        Field field{input.name, "", Holds::Stored, From::ProfileArray};
        field.profileArray = input.array;
        // The unit is borrowed from the column array of the same key: an input named tempi would
        // get K. A name with no match keeps the empty unit.
        for (const Field& columnField : kColumnFields) {
            if (columnField.key == input.name)
                field.unit = columnField.unit;
        }
        fields.push_back(field);
    }
    Field pressure{kReferencePressureName, "Pa", Holds::Stored, From::ReferencePressure};
    pressure.otherKey = "pression_reference";
    fields.push_back(pressure);
    return fields;
}

}  // namespace

std::string_view NameOf(Section section)
{
    constexpr std::string_view kNames[] = {"column", "view", "light", "radio", "sound", "profile"};
    // The names are read by index, so their order must be that of the Section enumerators.
    return kNames[IndexOf(section)];
}

// This does not undo SectionOf for the view: SectionOf(Estimate::View) gives Section::View, which
// gives no estimate here.
std::optional<Estimate> EstimateOf(Section section)
{
    switch (section) {
    case Section::Light: return Estimate::Light;
    case Section::Radio: return Estimate::Radio;
    case Section::Sound: return Estimate::Sound;
    case Section::Column:
    case Section::View:
    case Section::Profile: break;
    }
    return std::nullopt;
}

// Estimate::View ends at the last return, as does a value outside the enumerators.
Section SectionOf(Estimate estimate)
{
    switch (estimate) {
    case Estimate::Light: return Section::Light;
    case Estimate::Radio: return Section::Radio;
    case Estimate::Sound: return Section::Sound;
    case Estimate::View: break;
    }
    return Section::View;
}

std::span<const Field> FieldsOf(Section section)
{
    // The four lists are made together on the first call, whichever section is asked for, and C++
    // does this once even with several threads. They do not change afterwards, so the returned
    // spans and pointers to their fields stay valid until the program exits.
    static const std::vector<Field> kLight = EstimateFields(Estimate::Light);
    static const std::vector<Field> kRadio = EstimateFields(Estimate::Radio);
    static const std::vector<Field> kSound = EstimateFields(Estimate::Sound);
    static const std::vector<Field> kProfile = ProfileFields();
    switch (section) {
    case Section::Column: return kColumnFields;
    case Section::View: return kViewFields;
    case Section::Light: return kLight;
    case Section::Radio: return kRadio;
    case Section::Sound: return kSound;
    case Section::Profile: return kProfile;
    }
    // A value outside the enumerators gets an empty list.
    return {};
}

}  // namespace atmosphere::report
