/*
 * Finds what one field holds on one row: the section chooses the source, and the field's array,
 * index or origin chooses the figure in it. A source not given, a figure not computed and a row
 * the field does not apply to all give the empty value, so callers need no test of their own.
 */
#include "atmosphere/report/values.h"

namespace atmosphere::report {
namespace {

template <class T>
FieldValue ValueOrNothing(const std::optional<T>& value)
{
    if (value)
        return *value;
    return {};
}

FieldValue ViewValue(const Field& field, const FigureTable& view, int i)
{
    // A band's colour has its own lookup by layer and band, so it does not depend on the layer's
    // row being there.
    if (field.from == From::BandColour)
        return ValueOrNothing(view.BandColour(i, field.index));
    const std::optional<ViewRow>& row = view.Row(i);
    if (!row)
        return {};
    switch (field.from) {
    case From::Altitude: return static_cast<long long>(row->altitude);
    case From::Pressure: return row->pressure;
    case From::Temperature: return row->temperature;
    case From::Cloud: return row->cloud;
    case From::LabelColour: return row->labelColour;
    default: return {};
    }
}

}  // namespace

FieldValue ValueOf(Section section, const Field& field, const Sources& sources, int row)
{
    if (section == Section::Profile) {
        const Profile* profile = sources.ProfileValues();
        // The totals' row is number 0 and no layer, so it must not reach the array lookup below.
        if (profile == nullptr || row == kTotalRow)
            return {};
        // The profile has a single reference pressure, shown only on the layer it belongs to.
        if (field.from == From::ReferencePressure)
            return row == profile->referenceLayer ? FieldValue{Figure::Stored(profile->referencePressure)}
                                                  : FieldValue{};
        return Figure::Stored((profile->*field.profileArray)[row]);
    }
    if (section == Section::Column) {
        if (sources.Column() == nullptr || row == kTotalRow)
            return {};
        return Figure::Stored((sources.Column()->*field.array)[row]);
    }
    const FigureTable* table = sources.Table(section);
    if (table == nullptr)
        return {};
    if (section == Section::View)
        return row == kTotalRow ? FieldValue{} : ViewValue(field, *table, row);
    // The water is one amount for the whole column, so it appears on the totals' row alone. It is
    // tested before the panel lookup, which would take its index 0 for a panel.
    if (field.from == From::Water)
        return row == kTotalRow ? ValueOrNothing(table->Water()) : FieldValue{};
    return ValueOrNothing(row == kTotalRow ? table->TotalOf(field.index) : table->At(field.index, row));
}

}  // namespace atmosphere::report
