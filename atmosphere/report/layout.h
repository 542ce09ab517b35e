// The columns of a report: the fields of the sections asked for, in one row.
#pragma once

#include "atmosphere/catalogue/catalogue.h"

#include <array>
#include <cstddef>
#include <vector>

namespace atmosphere::report {

// The union of the fields of the sections asked for, in their order, a key that
// two sections share (the carbon oxides of the column and of the light
// estimate, the column's arrays and the profile's inputs) written once; a key
// already held by another quantity is written as the field's other key. With an estimate, the droplet size's two fields
// come first; then the layer's.
class Layout {
public:
    explicit Layout(const SectionSet& sections);
    // One section alone: a click's figures.
    explicit Layout(Section section);

    bool Has(Section section) const { return sections_[IndexOf(section)]; }
    // The column, its view or its profile: 20 rows without a droplet size.
    bool HasLayers() const { return Has(Section::Column) || Has(Section::View) || Has(Section::Profile); }
    // An estimate: per droplet size, 20 rows and the totals.
    bool HasSizes() const { return Has(Section::Light) || Has(Section::Radio) || Has(Section::Sound); }

    const std::vector<Field>& Fields() const { return fields_; }
    // Where the fields of `section` go in a row, in the section's order.
    const std::vector<std::size_t>& PositionsOf(Section section) const { return positions_[IndexOf(section)]; }
    std::size_t SizePosition() const { return 0; }
    std::size_t DropletPosition() const { return 1; }
    std::size_t LayerPosition() const { return HasSizes() ? 2 : 0; }

private:
    std::size_t PositionOf(const Field& field);

    SectionSet sections_{};
    std::vector<Field> fields_;
    std::array<std::vector<std::size_t>, kSectionCount> positions_;
};

}  // namespace atmosphere::report
