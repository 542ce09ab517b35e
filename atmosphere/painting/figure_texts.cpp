/*
 * Turns a FigureTable into words: tooltips, a table, the text to copy and the sheet for screen
 * readers. MakeSheet settles the columns and rows and keeps a FigureRef beside each cell;
 * SheetLines puts that sheet into lines for CopiedText, while ReaderTexts hands the refs back to
 * TipText to describe the cells. A figure that was not computed comes out as an empty string in
 * all of them.
 */
#include "atmosphere/painting/figure_texts.h"

#include "atmosphere/catalogue/catalogue.h"
#include "numeric/numtext.h"
#include "numeric/trimmed.h"

#include <functional>
#include <optional>

namespace atmosphere {
namespace {

constexpr char kTotal[] = "total";
constexpr const char* kViewColumns[] = {"altitude (1000 m)", "pression (bar)", "température (°C)", "conc nuage"};

std::string Number(const Figure& f, char sep) { return numeric::FloatToStr(f.value, sep); }

using numeric::Trimmed;

const Field& Info(Estimate estimate, int panel) { return PanelField(estimate, panel); }

// The condensed water of the column: its description, and its unit as
// painted after it.
std::string WaterCaption() { return std::string(WaterField().caption[0]); }
// Trimmed because the callers here set the unit off themselves, with a space in the tooltip and
// parentheses in the header.
std::string WaterUnit() { return std::string(Trimmed(WaterField().totalText)); }

// A panel's name in a table's header: its caption, and its unit when the
// caption does not give it.
std::string ColumnName(Estimate estimate, int panel)
{
    std::string name = PanelCaption(estimate, panel);
    const std::string_view unit = Info(estimate, panel).unit;
    if (!unit.empty() && name.find(unit) == std::string::npos)
        name += " (" + std::string(unit) + ")";
    return name;
}

// A total or a single layer is enough. A click stopped midway by an error thus keeps the column of
// the panel it was filling, with empty cells for the layers it did not reach.
bool PanelComputed(const FigureTable& figures, int panel)
{
    if (figures.TotalOf(panel))
        return true;
    for (int i = 1; i <= kLayers; ++i)
        if (figures.At(panel, i))
            return true;
    return false;
}

// The number alone, without unit or caption. The first three kinds return from inside the switch;
// a ViewLayer leaves it for the row of the layer, where ref.panel is no panel but the label's
// number: 1 altitude, 2 pressure, 3 temperature, 4 cloud.
std::string CellText(const FigureTable& figures, FigureRef ref, char sep)
{
    switch (ref.kind) {
    case FigureRef::LayerFigure:
        if (const auto& f = figures.At(ref.panel, ref.layer))
            return Number(*f, sep);
        return {};
    case FigureRef::PanelTotal:
        if (const auto& f = figures.TotalOf(ref.panel))
            return Number(*f, sep);
        return {};
    case FigureRef::Water:
        if (const auto& f = figures.Water())
            return Number(*f, sep);
        return {};
    case FigureRef::ViewLayer: break;
    }
    const auto& row = figures.Row(ref.layer);
    if (!row)
        return {};
    switch (ref.panel) {
    case 1: return numeric::IntToStr(row->altitude);
    case 2: return Number(row->pressure, sep);
    case 3: return Number(row->temperature, sep);
    default: return Number(row->cloud, sep);
    }
}

}  // namespace

std::array<std::string, 4> ViewLabels(const ViewRow& row, char sep)
{
    return {"altitude : 1000 m * " + numeric::IntToStr(row.altitude), "pression : bar * " + Number(row.pressure, sep),
            "temperature :°C * " + Number(row.temperature, sep), "conc nuage : " + Number(row.cloud, sep)};
}

std::string PanelCaption(Estimate estimate, int panel) { return CaptionLine(Info(estimate, panel)); }

// Built from the same FigureRef a painted place is recorded under, so the tooltip shows the figure
// at that place. Lines are parted by "\n", with the number last and its unit after it; a view row
// has five lines, the layer and its four labels.
std::string TipText(const FigureTable& figures, FigureRef ref, char sep)
{
    const Estimate estimate = figures.estimate();
    switch (ref.kind) {
    case FigureRef::LayerFigure: {
        const auto& f = figures.At(ref.panel, ref.layer);
        if (!f)
            return {};
        std::string tip = "couche " + numeric::IntToStr(ref.layer) + "\n" + PanelCaption(estimate, ref.panel) + "\n" +
                          Number(*f, sep);
        if (const std::string_view unit = Info(estimate, ref.panel).unit; !unit.empty()) {
            tip += ' ';
            tip += unit;
        }
        return tip;
    }
    case FigureRef::PanelTotal: {
        const auto& f = figures.TotalOf(ref.panel);
        if (!f)
            return {};
        std::string tip = std::string(kTotal) + "\n" + PanelCaption(estimate, ref.panel) + "\n" + Number(*f, sep);
        // The estimates' painters append totalText straight to the number, so any spacing in it is
        // dropped here and one space put in its place.
        if (const std::string_view unit = Trimmed(Info(estimate, ref.panel).totalText); !unit.empty()) {
            tip += ' ';
            tip += unit;
        }
        return tip;
    }
    case FigureRef::Water: {
        const auto& f = figures.Water();
        if (!f)
            return {};
        return std::string(kTotal) + "\n" + WaterCaption() + "\n" + Number(*f, sep) + " " + WaterUnit();
    }
    case FigureRef::ViewLayer: break;
    }
    const auto& row = figures.Row(ref.layer);
    if (!row)
        return {};
    std::string tip = "couche " + numeric::IntToStr(ref.layer);
    for (const std::string& label : ViewLabels(*row, sep))
        tip += "\n" + label;
    return tip;
}

// Works in two steps: first the columns are chosen, each with a function that gives the FigureRef
// of its cell at layer i, then addRow runs these functions for every row. A new kind of column
// needs both a name and a function, added in the same order.
FigureSheet MakeSheet(const FigureTable& figures, char sep)
{
    FigureSheet sheet;
    const Estimate estimate = figures.estimate();
    // The figure of each column at layer i (0: the totals' row).
    std::vector<std::function<std::optional<FigureRef>(int)>> columns;
    if (estimate == Estimate::View) {
        for (int label = 1; label <= 4; ++label) {
            sheet.columns.emplace_back(kViewColumns[label - 1]);
            // The label is captured by value, since the function is called after this loop has
            // ended. The view has no totals, hence no ref at i = 0.
            columns.emplace_back([label](int i) -> std::optional<FigureRef> {
                if (i == 0)
                    return std::nullopt;
                return FigureRef{FigureRef::ViewLayer, label, i};
            });
        }
    } else {
        for (int panel = 1; panel <= figures.PanelCount(); ++panel) {
            if (!PanelComputed(figures, panel))
                continue;
            sheet.columns.push_back(ColumnName(estimate, panel));
            columns.emplace_back([panel](int i) {
                return i == 0 ? FigureRef{FigureRef::PanelTotal, panel, 0}
                              : FigureRef{FigureRef::LayerFigure, panel, i};
            });
        }
        if (figures.Water()) {
            sheet.columns.push_back(WaterCaption() + " (" + WaterUnit() + ")");
            // The water is one figure for the whole column, so it fills a cell in the totals' row
            // and leaves those of the layers empty.
            columns.emplace_back([](int i) -> std::optional<FigureRef> {
                if (i != 0)
                    return std::nullopt;
                return FigureRef{FigureRef::Water, 0, 0};
            });
        }
    }
    // Adds to layers, cells and refs together, so that index r means the same row in all three. A
    // cell without a figure gets a default FigureRef, which only holds its place.
    const auto addRow = [&](int i, std::string header) {
        std::vector<std::string> cells;
        std::vector<FigureRef> refs;
        bool any = false;
        for (const auto& column : columns) {
            const std::optional<FigureRef> ref = column(i);
            cells.push_back(ref ? CellText(figures, *ref, sep) : std::string());
            refs.push_back(ref.value_or(FigureRef{}));
            any = any || !cells.back().empty();
        }
        // Only the totals' row may be left out. A layer without figures keeps its row of empty
        // cells, so layers 20 to 1 are present even after a click that computed nothing.
        if (i == 0 && !any)
            return;
        sheet.layers.push_back(std::move(header));
        sheet.cells.push_back(std::move(cells));
        sheet.refs.push_back(std::move(refs));
    };
    for (int i = kLayers; i >= 1; --i)
        addRow(i, numeric::IntToStr(i));
    addRow(0, kTotal);
    return sheet;
}

// Each line is one longer than the sheet's columns, for the leading layer number; the header gets
// the layer field's key there, which keeps names above their cells.
drawing::SheetLines SheetLines(const FigureSheet& sheet)
{
    drawing::SheetLines lines;
    std::vector<std::string> header{std::string(kLayerField.key)};
    header.insert(header.end(), sheet.columns.begin(), sheet.columns.end());
    lines.push_back(std::move(header));
    for (std::size_t r = 0; r < sheet.layers.size(); ++r) {
        std::vector<std::string> line{sheet.layers[r]};
        line.insert(line.end(), sheet.cells[r].begin(), sheet.cells[r].end());
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string CopiedText(const FigureTable& figures, const ClickAbout& about, char sep)
{
    return ClickLine(about, sep) + "\n" + drawing::TabSeparated(SheetLines(MakeSheet(figures, sep)));
}

ReaderSheet ReaderTexts(const FigureTable& figures, const std::string& name, char sep)
{
    FigureSheet sheet = MakeSheet(figures, sep);
    ReaderSheet texts;
    texts.name = name;
    texts.columnHeaders = std::move(sheet.columns);
    for (std::size_t r = 0; r < sheet.layers.size(); ++r) {
        // The other headers are bare layer numbers, so the comparison cannot mistake one: "7"
        // becomes "couche 7" and "total" stays as it is.
        const bool total = sheet.layers[r] == kTotal;
        texts.rowHeaders.push_back(total ? sheet.layers[r] : "couche " + sheet.layers[r]);
        std::vector<std::string> descriptions;
        for (std::size_t c = 0; c < sheet.cells[r].size(); ++c) {
            // The ref of an empty cell may be the default one, which names no real place, so
            // TipText is asked only about cells that show a number.
            const bool shown = !sheet.cells[r][c].empty();
            descriptions.push_back(shown ? TipText(figures, sheet.refs[r][c], sep) : std::string());
        }
        texts.descriptions.push_back(std::move(descriptions));
    }
    // Moved only now, because the loop above still reads the cells and refs.
    texts.cells = std::move(sheet.cells);
    texts.refs = std::move(sheet.refs);
    return texts;
}

}  // namespace atmosphere
