#include "atmosphere/report/table.h"

#include "numeric/numtext.h"

#include <algorithm>
#include <array>
#include <span>

namespace atmosphere::report {
namespace {

std::string_view TitleOf(Section section)
{
    switch (section) {
    case Section::Column: return "Couches de la colonne";
    case Section::View: return "Vue de l'atmosphère";
    case Section::Light: return "Ondes lumineuses";
    case Section::Radio: return "Ondes électro-magnétiques";
    case Section::Sound: return "Ondes sonores";
    case Section::Profile: return "Profil de la colonne";
    }
    return {};
}

// UTF-8: every byte but the continuation bytes starts a character.
std::size_t DisplayWidth(std::string_view text)
{
    // A continuation byte has 10 as its top two bits. "é" is the bytes C3 A9: only C3 is counted,
    // which gives a width of 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Cell K of a row, right-aligned to its column's width.
void AppendCell(std::string_view cell, std::size_t width, std::string& text)
{
    text.append(width - DisplayWidth(cell), ' ');
    text += cell;
}

// A section's headings: the keys of its fields after the layer's, then
// their units in brackets (none for the layer).
const std::vector<std::string>& Headings(Section section)
{
    static const auto headings = [] {
        std::array<std::vector<std::string>, kSectionCount> all;
        for (std::size_t k = 0; k < kSectionCount; ++k) {
            const std::span<const Field> fields = FieldsOf(static_cast<Section>(k));
            std::vector<std::string>& texts = all[k];
            texts.emplace_back(kLayerField.key);
            for (const Field& field : fields)
                texts.emplace_back(field.key);
            texts.emplace_back();
            for (const Field& field : fields)
                texts.push_back(field.unit.empty() ? std::string() : '(' + std::string(field.unit) + ')');
        }
        return all;
    }();
    return headings[IndexOf(section)];
}

// Where each part of a block starts, for columns of these widths (the first
// the layer's), and one past the last column: each part takes the fields in
// order while its lines, the layer's column first, are at most WIDTH wide (a
// field wider than that alone is a part alone).
std::vector<std::size_t> PartStarts(const std::vector<std::size_t>& widths, std::size_t width)
{
    std::vector<std::size_t> starts;
    std::size_t lineWidth = 0;
    for (std::size_t k = 1; k < widths.size(); ++k) {
        if (starts.empty() || lineWidth + 2 + widths[k] > width) {
            starts.push_back(k);
            lineWidth = widths[0];
        }
        lineWidth += 2 + widths[k];
    }
    starts.push_back(widths.size());
    return starts;
}

// The parts of a block whose lines are at most kTableWidth wide: as few as
// there can be, as even as they can be (the narrowest width that needs no
// more parts than kTableWidth does), so that a block of three parts does not
// end in a part of one field.
std::vector<std::size_t> PartStarts(const std::vector<std::size_t>& widths)
{
    const std::size_t parts = PartStarts(widths, kTableWidth).size();
    std::size_t fits = kTableWidth;
    std::size_t tooNarrow = 0;
    while (fits - tooNarrow > 1) {
        const std::size_t middle = tooNarrow + (fits - tooNarrow) / 2;
        if (PartStarts(widths, middle).size() == parts)
            fits = middle;
        else
            tooNarrow = middle;
    }
    return PartStarts(widths, fits);
}

}  // namespace

void TableWriter::Begin(const Layout& layout)
{
    layout_ = &layout;
    OpenLayerBlocks();
}

void TableWriter::OpenLayerBlocks()
{
    for (const Section section : {Section::Column, Section::View, Section::Profile}) {
        if (layout_->Has(section))
            blocks_.push_back(Open<std::string>(section, ""));
    }
}

void TableWriter::NextSource(const ProfileSource& source)
{
    Flush();
    source_ = SourceName(source);
    OpenLayerBlocks();
}

void TableWriter::LayerRow(const Row& row) { AddRow(blocks_, row); }

void TableWriter::SizeText(const std::optional<Size>& size, const SizeRows& rows, std::string& text) const
{
    std::string about;
    if (size) {
        // The size's texts, as its first row holds them.
        const Row& first = rows.front();
        about = ", taille goutte " + first[layout_->SizePosition()].text + " mm, tgoutte " +
                first[layout_->DropletPosition()].text + " m";
    }
    std::vector<SizeBlock> blocks;
    for (const Section section : {Section::Light, Section::Radio, Section::Sound}) {
        if (layout_->Has(section))
            blocks.push_back(Open<std::string_view>(section, about));
    }
    for (const Row& row : rows)
        AddRow(blocks, row);
    text.clear();
    AppendBlocks(blocks, text);
}

void TableWriter::WriteSize(std::string_view text)
{
    // The layers' blocks must go out before the first size; at later sizes blocks_ is empty and
    // this does nothing.
    Flush();
    Put(text);
}

template <class Text>
TableWriter::Block<Text> TableWriter::Open(Section section, const std::string& about) const
{
    const std::vector<std::string>& headings = Headings(section);
    Block<Text> block{section, std::string(TitleOf(section)) + " (" + source_ + ")" + about, headings.size() / 2, {}};
    block.texts.reserve(headings.size() + (kLayers + 1) * block.columns);
    block.texts.assign(headings.begin(), headings.end());
    return block;
}

template <class Text>
void TableWriter::AddRow(std::vector<Block<Text>>& blocks, const Row& row) const
{
    for (Block<Text>& block : blocks) {
        block.texts.emplace_back(row[layout_->LayerPosition()].text);
        for (const std::size_t position : layout_->PositionsOf(block.section))
            block.texts.emplace_back(row[position].text);
    }
}

template <class Text>
void TableWriter::AppendBlocks(const std::vector<Block<Text>>& blocks, std::string& text)
{
    bool first = true;
    for (const Block<Text>& block : blocks) {
        const std::size_t columns = block.columns;
        std::vector<std::size_t> widths(columns, 0);
        for (std::size_t k = 0; k < block.texts.size(); ++k)
            widths[k % columns] = std::max(widths[k % columns], DisplayWidth(block.texts[k]));
        const std::vector<std::size_t> partStarts = PartStarts(widths);
        for (std::size_t part = 0; part + 1 < partStarts.size(); ++part) {
            if (!first)
                text += '\n';
            first = false;
            text += block.title;
            text += '\n';
            for (std::size_t row = 0; row < block.texts.size(); row += columns) {
                const std::size_t start = text.size();
                AppendCell(block.texts[row], widths[0], text);
                for (std::size_t k = partStarts[part]; k < partStarts[part + 1]; ++k) {
                    text += "  ";
                    AppendCell(block.texts[row + k], widths[k], text);
                }
                while (text.size() > start && text.back() == ' ')
                    text.pop_back();
                text += '\n';
            }
        }
    }
}

void TableWriter::Flush()
{
    if (blocks_.empty())
        return;
    std::string text;
    AppendBlocks(blocks_, text);
    blocks_.clear();
    Put(text);
}

void TableWriter::Put(std::string_view text)
{
    // An empty text returns before first_ changes, so it causes no blank line, now or before the
    // next text.
    if (text.empty())
        return;
    if (!first_)
        out_.Append('\n');
    first_ = false;
    out_.Append(text);
}

}  // namespace atmosphere::report
