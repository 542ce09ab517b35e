// The texts of a click's figures away from the boxes: the tooltip of each
// painted place, and the table that the copy, the files and screen readers
// take. Every number is the figure's full number text (15 significant digits,
// the window's decimal separator), never the text cut to fit a box.
#pragma once

#include "atmosphere/model/figure_table.h"
#include "atmosphere/painting/click_texts.h"
#include "drawing/sheet.h"

#include <array>
#include <string>
#include <vector>

namespace atmosphere {

// What a painted place shows.
struct FigureRef {
    enum Kind { LayerFigure, PanelTotal, Water, ViewLayer };
    Kind kind = LayerFigure;
    int panel = 0;  // 1.. for a layer's figure and a total
    int layer = 0;  // 1..20 for a layer's figure and a view row

    int Key() const { return (static_cast<int>(kind) * 16 + panel) * 32 + layer; }
    static FigureRef FromKey(int key) { return {static_cast<Kind>(key / 32 / 16), key / 32 % 16, key % 32}; }
};

// The four labels of a layer of the column view, as painted.
std::array<std::string, 4> ViewLabels(const ViewRow& row, char decimalSeparator);

// A panel's caption lines joined into one line.
std::string PanelCaption(Estimate estimate, int panel);

// The tooltip of a place: "couche 7" or "total", what the figure is, and the
// figure with its unit; for a row of the column view, its four labels. Empty
// when that figure was not computed.
std::string TipText(const FigureTable& figures, FigureRef ref, char decimalSeparator);

// A click's figures as a table: one column per panel the click computed
// figures of (the view: one per label), one row per layer from 20 down to 1,
// then a row of totals when there is any.
struct FigureSheet {
    std::vector<std::string> columns;             // the panels' names
    std::vector<std::string> layers;              // "20" .. "1", then "total"
    std::vector<std::vector<std::string>> cells;  // number texts; empty where nothing was computed
    std::vector<std::vector<FigureRef>> refs;     // the figure of each cell
};
FigureSheet MakeSheet(const FigureTable& figures, char decimalSeparator);

// The sheet as lines: a header ("couche", then the panels' names), then each
// row led by its layer number or "total".
drawing::SheetLines SheetLines(const FigureSheet& sheet);

// What the copy of a click's values holds: the click's line, then the sheet's
// lines, tab-separated.
std::string CopiedText(const FigureTable& figures, const ClickAbout& about, char decimalSeparator);

// The sheet for screen readers: named after the button clicked, rows headed
// "couche 20" .. "couche 1" and "total", each cell described by its tooltip
// (empty where nothing was computed).
struct ReaderSheet {
    std::string name;
    std::vector<std::string> columnHeaders;
    std::vector<std::string> rowHeaders;
    std::vector<std::vector<std::string>> cells;         // [row][column]
    std::vector<std::vector<std::string>> descriptions;  // [row][column]
    std::vector<std::vector<FigureRef>> refs;            // [row][column]: where each figure is painted
};
ReaderSheet ReaderTexts(const FigureTable& figures, const std::string& name, char decimalSeparator);

}  // namespace atmosphere
