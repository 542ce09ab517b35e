// The cells of a report's rows: figures as text, written as the window
// writes them or exactly.
#pragma once

#include "atmosphere/model/colour.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/report/values.h"

#include <string>
#include <vector>

namespace atmosphere::report {

// How a report writes its numbers: as the window does (15 significant
// digits, the window's decimal separator), or exactly (numeric::ExactText:
// the stored double, or the extended value that is not stored, read back
// exactly), with the decimal separator in place of its '.'.
struct NumberStyle {
    enum Kind { Window, Exact } kind = Exact;
    char decimalSeparator = '.';
};

// One cell of a row: nothing, a number or a text.
struct Cell {
    enum Kind { Empty, Number, Text } kind = Empty;
    std::string text;

    void Set(Kind k, std::string t)
    {
        kind = k;
        text = std::move(t);
    }
    void Clear()
    {
        kind = Empty;
        text.clear();
    }
};
using Row = std::vector<Cell>;

std::string NumberText(const Figure& figure, const NumberStyle& style);
// A colour as #RRGGBB.
std::string ColourText(Colour colour);
// The cell of a field's value.
void SetCell(Cell& cell, const FieldValue& value, const NumberStyle& style);

}  // namespace atmosphere::report
