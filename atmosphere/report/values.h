// The figures a report is made of, already computed: the profile, the layer
// column, its view and the estimates of one droplet size (or of one click, up to its
// error), and what each field holds at a layer or on the totals' row.
#pragma once

#include "atmosphere/model/colour.h"
#include "atmosphere/model/column.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/catalogue/catalogue.h"

#include <array>
#include <variant>

namespace atmosphere::report {

class Sources {
public:
    Sources() = default;
    explicit Sources(const FigureTable& figures) { Add(figures); }

    // The layer column, read by the column's fields.
    void SetColumn(const LayerColumn& column) { column_ = &column; }
    // The profile the column is filled from, read by the profile's fields.
    void SetProfile(const Profile& profile) { profile_ = &profile; }
    // A click's figures: the view's or an estimate's, by its estimate.
    void Add(const FigureTable& figures) { tables_[IndexOf(SectionOf(figures.estimate()))] = &figures; }

    const LayerColumn* Column() const { return column_; }
    const Profile* ProfileValues() const { return profile_; }
    const FigureTable* Table(Section section) const { return tables_[IndexOf(section)]; }

private:
    const LayerColumn* column_ = nullptr;
    const Profile* profile_ = nullptr;
    std::array<const FigureTable*, kSectionCount> tables_{};
};

// What a field holds on a row: nothing (not computed, or not applicable), a
// figure, an integer or a colour.
using FieldValue = std::variant<std::monostate, Figure, long long, Colour>;

// The totals' row.
inline constexpr int kTotalRow = 0;

// The value of a field of `section` at layer i (1 to 20) or on the totals' row.
// Nothing where the sources lack the section.
FieldValue ValueOf(Section section, const Field& field, const Sources& sources, int row);

}  // namespace atmosphere::report
