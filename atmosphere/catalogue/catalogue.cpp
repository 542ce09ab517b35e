/*
 * Tables of fields by section: what each figure is called, its unit, where its value comes from
 * and its texts. Small constexpr functions build most entries at compile time, and static
 * assertions tie the tables to the model's arrays and panels. FieldsOf gives a section's table,
 * and PanelField and WaterField pick entries from it by place, relying on the order asserted. The
 * profile's table alone is built at run time, from ProfileInputs.
 */
#include "atmosphere/catalogue/catalogue.h"

#include "numeric/check.h"
#include "numeric/trimmed.h"

#include <vector>

namespace atmosphere {
namespace {

constexpr Field ColumnArrayField(LayerArray LayerColumn::*array, std::string_view unit, std::string_view description)
{
    // The field keeps the member pointer besides the name taken from it; ProfileFields later
    // compares these pointers to find a unit.
    Field field{ColumnArrayName(array), unit, Holds::Stored, From::ColumnArray, 0, array};
    field.description = description;
    return field;
}

// Takes the field by value, so that an entry can be completed and returned within one constant
// expression.
constexpr Field Described(Field field, std::string_view description)
{
    field.description = description;
    return field;
}

// The layer column's arrays, under their own names.
constexpr Field kColumnFields[] = {
    ColumnArrayField(&LayerColumn::li, "m", "épaisseur de la couche"),
    ColumnArrayField(&LayerColumn::rhoi, "kg/m3", "masse volumique, eau nuageuse comprise"),
    ColumnArrayField(&LayerColumn::pi, "Pa", "pression"),
    ColumnArrayField(&LayerColumn::tempi, "K", "température"),
    ColumnArrayField(&LayerColumn::Rchimi, "J/(kg K)", "constante des gaz du mélange"),
    ColumnArrayField(&LayerColumn::zetao2, "kg/kg", "fraction massique d'O2"),
    ColumnArrayField(&LayerColumn::zetan2, "kg/kg", "fraction massique de N2"),
    ColumnArrayField(&LayerColumn::zetaco, "kg/kg", "fraction massique de CO"),
    ColumnArrayField(&LayerColumn::zetaco2, "kg/kg", "fraction massique de CO2"),
    ColumnArrayField(&LayerColumn::zetanox, "kg/kg", "fraction massique de NOx"),
    ColumnArrayField(&LayerColumn::zetah2ovap, "kg/kg", "fraction massique de vapeur d'eau"),
    ColumnArrayField(&LayerColumn::zetah2ols, "kg/kg", "fraction massique d'eau condensée"),
};
// A comparison of counts: an array added to kColumnArrays without a line in the table stops the
// build.
static_assert(std::size(kColumnFields) == std::size(kColumnArrays), "every array of the column is a field");

// The view of a layer: its four labels, their colour and its three bands.
constexpr Field kViewFields[] = {
    Described({"altitude", "1000 m", Holds::Integer, From::Altitude}, "altitude"),
    Described({kReferencePressureName, "bar", Holds::Unstored, From::Pressure}, "pression"),
    Described({"temperature", "°C", Holds::Unstored, From::Temperature}, "température"),
    Described({"conc_nuage", "kg/kg", Holds::Stored, From::Cloud}, "conc nuage"),
    Described({"couleur_texte", "#RRGGBB", Holds::Colour, From::LabelColour}, "couleur des étiquettes"),
    Described({"couleur_co", "#RRGGBB", Holds::Colour, From::BandColour, 1}, "couleur de la bande CO"),
    Described({"couleur_co2", "#RRGGBB", Holds::Colour, From::BandColour, 2}, "couleur de la bande CO2"),
    Described({"couleur_co_co2", "#RRGGBB", Holds::Colour, From::BandColour, 3}, "couleur de la bande CO+CO2"),
};

// An estimate's panel: its figure of each layer, with or without a total.
constexpr Field PanelWithTotal(std::string_view key, int panel, std::span<const std::string_view> caption,
                               std::string_view unit, std::string_view totalText)
{
    // The panel number becomes the field's index, which PanelsLead compares with its place in the
    // table.
    Field field{key, unit, Holds::Stored, From::Panel, panel};
    field.caption = caption;
    field.hasTotal = true;
    field.totalText = totalText;
    return field;
}

constexpr Field PanelWithoutTotal(std::string_view key, int panel, std::span<const std::string_view> caption,
                                  std::string_view unit)
{
    // hasTotal and totalText are left as Field initialises them.
    Field field{key, unit, Holds::Stored, From::Panel, panel};
    field.caption = caption;
    return field;
}

// The light estimate's boxes are narrow: they show at most 10 characters.
constexpr Field InNarrowBoxes(Field field)
{
    // BoxText passes this width to CutNumberText, for which 0 would mean no limit. A figure whose
    // text is 123456.789012 shows as 123456.789.
    field.boxWidth = 10;
    return field;
}

// Captions, in the window's lines.
constexpr std::string_view kAbsorptionCaption[] = {"absorption atomique", "basse et moyenne énergie",
                                                   "(W/m2 / W/m2 / km)"};
// A field holds only a span over its caption, so these arrays must have static storage; a local
// array would leave the span dangling.
constexpr std::string_view kDirectCaption[] = {"diffusion particulaire", "par transmission (ou directe)",
                                               "(W/m2 / W/m2 / km : absorption)"};
constexpr std::string_view kIndirectCaption[] = {"diffusion particulaire", "par reflexion (ou indirecte)",
                                                 "(W/m2 / W/m2 / km)"};
constexpr std::string_view kInfraredCaption[] = {"Infra-rouge atomique", "basse énergie", "(W/m2 / radian)",
                                                 "capteur plan 3.14 radians"};
constexpr std::string_view kCarbonDioxideCaption[] = {"presence matinale et en soirée", "de diffraction particulière",
                                                      "molecules CO2"};
constexpr std::string_view kCarbonMonoxideCaption[] = {"presence matinale et en soirée", "de diffraction particulière",
                                                       "molecules CO"};
// A caption of one line is still an array, since the field's caption is a span of lines.
constexpr std::string_view kWaterCaption[] = {"eau condensée de la colonne"};

constexpr std::string_view kRadarCaption[] = {"reflexion et diffusion", "des ondes electro-magnétiques",
                                              "(radar % nuages)"};
constexpr std::string_view kLowFrequencyCaption[] = {"petite attenuation", "des ondes electro-magnétiques",
                                                     "(gouttelettes)"};
constexpr std::string_view kWaveSpeedCaption[] = {"vitesse des", "ondes électro-magnétiques", "(m/s)"};
constexpr std::string_view kDielectricCaption[] = {"constante", "diélectrique", "(A s/V m)"};
constexpr std::string_view kPermeabilityCaption[] = {"constante de", "perméabilité magnétique", "(V s/A m)"};
constexpr std::string_view kFieldRatioCaption[] = {"importance relative H/E des", "ondes électro-magnétiques", "(A/V)"};

constexpr std::string_view kLowSoundCaption[] = {"absorption son (f = 100 hz)"};
constexpr std::string_view kHighSoundCaption[] = {"absorption son (10000 hz)"};
constexpr std::string_view kSoundSpeedCaption[] = {"vitesse sonore(m/s)"};

constexpr char kFractionPerKm[] = "W/m2 / W/m2 / km";
// Fills totalText and begins with a space, unlike kFraction, which serves as a unit. The layers'
// figures are per km, their total is not.
constexpr char kFractionTotal[] = " W/m2 / W/m2";
constexpr char kFraction[] = "W/m2 / W/m2";
constexpr char kSpeed[] = "m/s";
constexpr char kDecibel[] = "dB";

// The light estimate's panels, then the condensed water of the whole column,
// computed with its second panel.
constexpr Field kLightFields[] = {
    InNarrowBoxes(PanelWithTotal("absatom", 1, kAbsorptionCaption, kFractionPerKm, kFractionTotal)),
    InNarrowBoxes(PanelWithTotal("diffdir", 2, kDirectCaption, kFractionPerKm, kFractionTotal)),
    InNarrowBoxes(PanelWithTotal("diffind", 3, kIndirectCaption, kFractionPerKm, kFractionTotal)),
    InNarrowBoxes(PanelWithTotal("infrarouge", 4, kInfraredCaption, "W/m2 / radian", " W/m2 au capteur")),
    InNarrowBoxes(PanelWithoutTotal(ColumnArrayName(&LayerColumn::zetaco2), 5, kCarbonDioxideCaption, "")),
    InNarrowBoxes(PanelWithoutTotal(ColumnArrayName(&LayerColumn::zetaco), 6, kCarbonMonoxideCaption, "")),
    {"lm2", "l/m2", Holds::Stored, From::Water, 0, nullptr, nullptr, {}, kWaterCaption, true, " l/m2 ou mm H2O"},
};

// These fields and the sound fields do not pass through InNarrowBoxes, so their boxWidth stays as
// Field initialises it.
constexpr Field kRadioFields[] = {
    PanelWithTotal("radar", 1, kRadarCaption, kFraction, " W/m2 / W/m2"),
    PanelWithTotal("attbf", 2, kLowFrequencyCaption, kFraction, " W/m2 / W/m2 (f<1GHz)"),
    PanelWithoutTotal("vitesse", 3, kWaveSpeedCaption, kSpeed),
    PanelWithoutTotal("epsilon", 4, kDielectricCaption, "A s/V m"),
    PanelWithoutTotal("mu", 5, kPermeabilityCaption, "V s/A m"),
    PanelWithoutTotal("hsure", 6, kFieldRatioCaption, "A/V"),
};

constexpr Field kSoundFields[] = {
    PanelWithTotal("son100hz", 1, kLowSoundCaption, kDecibel, " dB "),
    PanelWithTotal("son10000hz", 2, kHighSoundCaption, kDecibel, " dB "),
    PanelWithoutTotal("vitesseson", 3, kSoundSpeedCaption, kSpeed),
};

// An estimate's fields begin with one per panel the model computes, panel p
// at place p.
template <std::size_t N>
constexpr bool PanelsLead(const Field (&fields)[N], Estimate estimate)
{
    // The count comes from the model, not from the table, so the two are really compared.
    const int panels = PanelCount(estimate);
    // Tested first, so that the next loop cannot read past the end of the table.
    if (static_cast<std::size_t>(panels) > N)
        return false;
    // Panels count from 1 and places from 0: panel 3 must be at fields[2] and carry index 3.
    for (int p = 1; p <= panels; ++p) {
        if (fields[p - 1].from != From::Panel || fields[p - 1].index != p)
            return false;
    }
    // A panel field past the model's count is refused, while other fields may follow: lm2, read
    // from From::Water, comes after the six light panels.
    for (std::size_t f = static_cast<std::size_t>(panels); f < N; ++f) {
        if (fields[f].from == From::Panel)
            return false;
    }
    return true;
}
// A panel added to the model or an entry moved in a table stops the build here, where PanelField
// would otherwise hand out another panel's field.
static_assert(PanelsLead(kLightFields, Estimate::Light), "one light field per panel of the model, in order");
static_assert(PanelsLead(kRadioFields, Estimate::Radio), "one radio field per panel of the model, in order");
static_assert(PanelsLead(kSoundFields, Estimate::Sound), "one sound field per panel of the model, in order");

// WaterField takes the last entry without searching, so a new light field has to go before lm2
// and, by PanelsLead, after the panels if it is not one.
static_assert(kLightFields[std::size(kLightFields) - 1].from == From::Water,
              "the condensed water ends the light fields");

// The profile's inputs under their own names, with the units of the column's
// arrays they become, then the reference pressure.
std::vector<Field> ProfileFields()
{
    std::vector<Field> fields;
    for (const ProfileInput& input : ProfileInputs()) {
        Field field{input.name, "", Holds::Stored, From::ProfileArray};
        field.profileArray = input.array;
        // The unit is borrowed from the column array the input becomes: an input whose column is
        // tempi gets "K". An input without a column array keeps the empty unit.
        for (const Field& columnField : kColumnFields) {
            if (input.column != nullptr && columnField.array == input.column)
                field.unit = columnField.unit;
        }
        fields.push_back(field);
    }
    // The view uses the same key for a pressure in bar, whereas this one is in Pa, so a key
    // identifies a field only together with its section. otherKey records a second key for it.
    Field pressure{kReferencePressureName, "Pa", Holds::Stored, From::ReferencePressure};
    pressure.otherKey = "pression_reference";
    fields.push_back(pressure);
    return fields;
}

}  // namespace

std::string_view NameOf(Section section)
{
    // Names are read by position, in the order IndexOf numbers the sections. A section added or
    // moved there needs the same change here, or names shift to their neighbours.
    constexpr std::string_view kNames[] = {"column", "view", "light", "radio", "sound", "profile"};
    return kNames[IndexOf(section)];
}

std::optional<Section> SectionNamed(std::string_view name)
{
    // Searches through NameOf, so the names are written in one place. The match is exact: "light"
    // is found, "Light" is not.
    for (const Section section : kSections) {
        if (NameOf(section) == name)
            return section;
    }
    return std::nullopt;
}

std::optional<Estimate> EstimateOf(Section section)
{
    // The sections without an estimate are listed instead of using a default, which lets a
    // compiler that checks enum switches point out a new section.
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

Section SectionOf(Estimate estimate)
{
    // Undoes EstimateOf for light, radio and sound. Estimate::View gives Section::View, but
    // EstimateOf gives nothing for that section, so the view does not survive a round trip.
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
    // Built on the first call, whichever section is asked for, and kept until the program ends, so
    // the spans returned stay valid. The language makes this initialisation happen once even with
    // several threads.
    static const std::vector<Field> kProfile = ProfileFields();
    switch (section) {
    case Section::Column: return kColumnFields;
    case Section::View: return kViewFields;
    case Section::Light: return kLightFields;
    case Section::Radio: return kRadioFields;
    case Section::Sound: return kSoundFields;
    case Section::Profile: return kProfile;
    }
    return {};
}

const Field& PanelField(Estimate estimate, int panel)
{
    // Estimate::View is ruled out explicitly because its section's fields are not panels.
    SKYCALC_CHECK(estimate != Estimate::View && panel >= 1 && panel <= PanelCount(estimate),
                  "no such panel of an estimate");
    // The subtraction relies on the order PanelsLead asserts: panel 2 of the radio estimate is at
    // place 1, "attbf". The reference leads into a static table and outlives the temporary span.
    return FieldsOf(SectionOf(estimate))[static_cast<std::size_t>(panel - 1)];
}

const Field& WaterField() { return kLightFields[std::size(kLightFields) - 1]; }

std::string CaptionLine(const Field& field)
{
    std::string line;
    for (const std::string_view part : field.caption) {
        // A space goes in only once the line has text, so none leads it. The three lines of
        // kWaveSpeedCaption give "vitesse des ondes électro-magnétiques (m/s)".
        if (!line.empty())
            line += ' ';
        line += numeric::Trimmed(part);
    }
    return line;
}

std::string LongName(const Field& field)
{
    // The order of preference is caption, description, key. The column's tempi has no caption and
    // gives "température"; a profile input, given neither by ProfileFields, falls back to its key,
    // so a name is found even for a bare field.
    if (!field.caption.empty())
        return CaptionLine(field);
    if (!field.description.empty())
        return std::string(field.description);
    return std::string(field.key);
}

}  // namespace atmosphere
