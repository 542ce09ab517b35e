// The cells of a report's rows: figures as text, written as the window
// writes them or exactly.
#pragma once

#include "atmosphere/model/colour.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/report/values.h"

#include <string>
#include <string_view>
#include <vector>

namespace atmosphere::report {

// How a report writes its numbers: as the window does (15 significant
// digits, the window's decimal separator), or exactly (numeric::ExactText:
// the stored double, or the extended value that is not stored, read back
// exactly), with the decimal separator in place of its '.'.
struct NumberStyle {
    enum Kind { Window, Exact } kind = Exact;
    char decimalSeparator = '.';
    friend bool operator==(const NumberStyle&, const NumberStyle&) = default;
};

// One cell of a row: nothing, a number or a text.
struct Cell {
    enum Kind { Empty, Number, Text } kind = Empty;
    std::string text;

    // The text is copied into the cell's own storage, which a row reused from
    // one size to the next keeps.
    void Set(Kind k, std::string_view t)
    {
        kind = k;
        text.assign(t);
    }
    void Clear()
    {
        kind = Empty;
        text.clear();
    }
    // The number text of a figure. The cell keeps the last figure it wrote
    // and its text: a row reused from one droplet size to the next writes
    // again, for a copy, the figures that do not depend on the size (nine in
    // ten of a sweep's).
    void SetFigure(const Figure& figure, const NumberStyle& style);

private:
    bool written_ = false;
    numeric::ExtendedBits writtenBits_;
    bool writtenStored_ = false;
    NumberStyle writtenStyle_;
    std::string writtenText_;
};
using Row = std::vector<Cell>;

std::string NumberText(const Figure& figure, const NumberStyle& style);
// A colour as #RRGGBB.
std::string ColourText(Colour colour);
// The cell of a field's value.
void SetCell(Cell& cell, const FieldValue& value, const NumberStyle& style);

}  // namespace atmosphere::report
