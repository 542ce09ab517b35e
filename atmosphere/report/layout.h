// The columns of a report: the fields of the parts asked for, in one row.
#pragma once

#include "atmosphere/report/fields.h"

#include <array>
#include <cstddef>
#include <vector>

namespace atmosphere::report {

// The union of the fields of the parts asked for, in their order, a key that
// two parts share (the carbon oxides of the column and of the light
// estimate) written once. With an estimate, the droplet size's two fields
// come first; then the layer's.
class Layout {
public:
    explicit Layout(const PartSet& parts);
    // One part alone: a click's figures.
    explicit Layout(Part part);

    bool Has(Part part) const { return parts_[IndexOf(part)]; }
    // The column or its view: 20 rows without a droplet size.
    bool HasLayers() const { return Has(Part::Column) || Has(Part::View); }
    // An estimate: per droplet size, 20 rows and the totals.
    bool HasSizes() const { return Has(Part::Light) || Has(Part::Radio) || Has(Part::Sound); }

    const std::vector<Field>& Fields() const { return fields_; }
    // Where the fields of `part` go in a row, in the part's order.
    const std::vector<std::size_t>& PositionsOf(Part part) const { return positions_[IndexOf(part)]; }
    std::size_t TypedSizePosition() const { return 0; }
    std::size_t DropletPosition() const { return 1; }
    std::size_t LayerPosition() const { return HasSizes() ? 2 : 0; }

private:
    std::size_t PositionOf(const Field& field);

    PartSet parts_{};
    std::vector<Field> fields_;
    std::array<std::vector<std::size_t>, kPartCount> positions_;
};

}  // namespace atmosphere::report
