/*
 * Turns computed figures into rows of cells, placed as the layout says, and hands them to a writer
 * that knows the format. Layer rows go out one by one through a single reused row, whereas the
 * rows of a droplet size are made together, turned into one text and then written. The writer's
 * Begin must come before the rows and its End after them, as WriteClick does.
 */
#include "atmosphere/report/rows.h"

#include "numeric/numtext.h"

namespace atmosphere::report {

// Layout and writer are held by reference and must outlive this object.
Rows::Rows(const Layout& layout, RowWriter& writer)
    : layout_(layout), writer_(writer), numbers_(writer.Numbers()), cells_(layout.Fields().size())
{
}

// fields[k] goes to the cell at positions[k]; a section that the layout lacks leaves the cells as
// they were.
void Rows::Fill(Section section, const Sources& sources, int row, Row& cells) const
{
    if (!layout_.Has(section))
        return;
    const std::span<const Field> fields = FieldsOf(section);
    const std::vector<std::size_t>& positions = layout_.PositionsOf(section);
    for (std::size_t k = 0; k < fields.size(); ++k)
        SetCell(cells[positions[k]], ValueOf(section, fields[k], sources, row), numbers_);
}

void Rows::WriteLayers(const Sources& sources)
{
    for (int i = 1; i <= kLayers; ++i) {
        // The row is reused, so a value of the layer before would otherwise remain in a cell that
        // is not set again.
        for (Cell& cell : cells_)
            cell.Clear();
        cells_[layout_.LayerPosition()].Set(Cell::Number, numeric::IntToStr(i));
        Fill(Section::Column, sources, i, cells_);
        Fill(Section::View, sources, i, cells_);
        Fill(Section::Profile, sources, i, cells_);
        writer_.LayerRow(cells_);
    }
}

// Changes only `rows` and `text`, never a member, which is what lets several threads call it at
// once.
void Rows::MakeSize(const std::optional<Size>& size, const Sources& sources, SizeRows& rows, std::string& text) const
{
    for (int i = 1; i <= kLayers + 1; ++i) {
        const bool total = i > kLayers;
        Row& cells = rows[static_cast<std::size_t>(i - 1)];
        cells.resize(layout_.Fields().size());
        for (Cell& cell : cells)
            cell.Clear();
        // Row 1 must be made first, as the later rows copy its two size texts. With no size, these
        // cells stay cleared.
        if (size && i == 1) {
            SetCell(cells[layout_.SizePosition()], Figure::Unstored(size->millimetres), numbers_);
            SetCell(cells[layout_.DropletPosition()], Figure::Stored(size->tgoutte), numbers_);
        } else if (size) {
            // The size's texts, written once for its 21 rows: the exact text of
            // the millimetres, an extended value, costs more than a row.
            const Row& first = rows.front();
            cells[layout_.SizePosition()].Set(Cell::Number, first[layout_.SizePosition()].text);
            cells[layout_.DropletPosition()].Set(Cell::Number, first[layout_.DropletPosition()].text);
        }
        if (total)
            cells[layout_.LayerPosition()].Set(Cell::Text, "total");
        else
            cells[layout_.LayerPosition()].Set(Cell::Number, numeric::IntToStr(i));
        for (const Section section : {Section::Light, Section::Radio, Section::Sound})
            Fill(section, sources, total ? kTotalRow : i, cells);
    }
    writer_.SizeText(size, rows, text);
}

void Rows::WriteSize(const std::optional<Size>& size, const Sources& sources)
{
    MakeSize(size, sources, sizeRows_, sizeText_);
    WriteSize(sizeText_);
}

void WriteClick(const FigureTable& figures, const std::optional<Size>& size, RowWriter& writer)
{
    const Section section = SectionOf(figures.estimate());
    const Layout layout(section);
    const Sources sources(figures);
    writer.Begin(layout);
    Rows rows(layout, writer);
    if (layout.HasSizes())
        rows.WriteSize(size, sources);
    else
        rows.WriteLayers(sources);
    writer.End();
}

}  // namespace atmosphere::report
