/*
 * Decides from a field's origin, and from a panel's total unit, which arrays it needs.
 */
#include "atmosphere/report/field_shapes.h"

#include "atmosphere/model/figures.h"

#include <cstddef>
#include <optional>

namespace atmosphere::report {

bool HasLayers(const Field& field) { return field.from != From::Water; }

bool HasTotal(Section section, const Field& field)
{
    const std::optional<Estimate> estimate = EstimateOf(section);
    if (!estimate)
        return false;
    if (field.from == From::Water)
        return true;
    // Panel indices start at 1; testing the origin first keeps a field with index 0 from the
    // subtraction.
    return field.from == From::Panel &&
           !Panels(*estimate)[static_cast<std::size_t>(field.index - 1)].totalUnit.empty();
}

}  // namespace atmosphere::report
