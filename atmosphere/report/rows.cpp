#include "atmosphere/report/rows.h"

#include "numeric/numtext.h"

namespace atmosphere::report {

Rows::Rows(const Layout& layout, RowWriter& writer)
    : layout_(layout), writer_(writer), numbers_(writer.Numbers()), cells_(layout.Fields().size())
{
}

void Rows::Fill(Section section, const Sources& sources, int row)
{
    if (!layout_.Has(section))
        return;
    const std::span<const Field> fields = FieldsOf(section);
    const std::vector<std::size_t>& positions = layout_.PositionsOf(section);
    for (std::size_t k = 0; k < fields.size(); ++k)
        SetCell(cells_[positions[k]], ValueOf(section, fields[k], sources, row), numbers_);
}

void Rows::WriteLayers(const Sources& sources)
{
    for (int i = 1; i <= kLayers; ++i) {
        for (Cell& cell : cells_)
            cell.Clear();
        cells_[layout_.LayerPosition()].Set(Cell::Number, numeric::IntToStr(i));
        Fill(Section::Column, sources, i);
        Fill(Section::View, sources, i);
        writer_.LayerRow(cells_);
    }
}

void Rows::WriteSize(const std::optional<Size>& size, const Sources& sources)
{
    writer_.SizeBegin(size);
    for (int i = 1; i <= kLayers + 1; ++i) {
        const bool total = i > kLayers;
        for (Cell& cell : cells_)
            cell.Clear();
        if (size) {
            cells_[layout_.SizePosition()].Set(Cell::Number, NumberText(Figure::Unstored(size->millimetres), numbers_));
            cells_[layout_.DropletPosition()].Set(Cell::Number, NumberText(Figure::Stored(size->tgoutte), numbers_));
        }
        if (total)
            cells_[layout_.LayerPosition()].Set(Cell::Text, "total");
        else
            cells_[layout_.LayerPosition()].Set(Cell::Number, numeric::IntToStr(i));
        for (const Section section : {Section::Light, Section::Radio, Section::Sound})
            Fill(section, sources, total ? kTotalRow : i);
        writer_.SizeRow(cells_, total);
    }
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
