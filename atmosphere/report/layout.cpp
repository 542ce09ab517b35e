/*
 * Builds a row's columns from the sections asked for and notes, for each section, where its fields
 * land, so that a key two sections share takes one column.
 */
#include "atmosphere/report/layout.h"

#include <algorithm>

namespace atmosphere::report {
Layout::Layout(const SectionSet& sections) : sections_(sections)
{
    if (HasSizes())
        fields_ = {kSizeField, kDropletField};
    fields_.push_back(kLayerField);
    for (const Section section : kSections) {
        if (!Has(section))
            continue;
        for (const Field& field : FieldsOf(section))
            positions_[IndexOf(section)].push_back(PositionOf(field));
    }
}

Layout::Layout(Section section) : Layout(Only(section)) {}

std::size_t Layout::PositionOf(const Field& field)
{
    const auto held = [this](std::string_view key) {
        return std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return f.key == key; });
    };
    auto found = held(field.key);
    // The other key goes through the same search, so a later section with the same clash finds the
    // column already made; clearing otherKey ends the recursion after one step.
    if (found != fields_.end() && !field.otherKey.empty()) {
        Field other = field;
        other.key = field.otherKey;
        other.otherKey = {};
        return PositionOf(other);
    }
    if (found != fields_.end())
        return static_cast<std::size_t>(found - fields_.begin());
    fields_.push_back(field);
    return fields_.size() - 1;
}

}  // namespace atmosphere::report
