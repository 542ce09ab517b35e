#include "atmosphere/report/table.h"

#include "numeric/numtext.h"

#include <algorithm>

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
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void TableWriter::Begin(const Layout& layout)
{
    layout_ = &layout;
    for (const Section section : {Section::Column, Section::View, Section::Profile}) {
        if (layout.Has(section))
            blocks_.push_back(Open(section, ""));
    }
}

void TableWriter::SizeText(const std::optional<Size>& size, const SizeRows& rows, std::string& text) const
{
    std::string about;
    if (size) {
        // The size's texts, as its first row holds them.
        const Row& first = rows.front();
        about = ", taille goutte " + first[layout_->SizePosition()].text + " mm, tgoutte " +
                first[layout_->DropletPosition()].text + " m";
    }
    std::vector<Block> blocks;
    for (const Section section : {Section::Light, Section::Radio, Section::Sound}) {
        if (layout_->Has(section))
            blocks.push_back(Open(section, about));
    }
    for (const Row& row : rows)
        AddRow(blocks, row);
    text.clear();
    AppendBlocks(blocks, text);
}

void TableWriter::WriteSize(std::string_view text)
{
    Flush();
    Put(text);
}

// A block headed by the section's keys, then their units in brackets.
TableWriter::Block TableWriter::Open(Section section, const std::string& about) const
{
    const std::string title = std::string(TitleOf(section)) + " (" + source_ + ")" + about;
    Block block{section, title, {}, {}};
    std::vector<std::string> keys{std::string(kLayerField.key)};
    std::vector<std::string> units{""};
    for (const Field& field : FieldsOf(section)) {
        keys.emplace_back(field.key);
        units.push_back(field.unit.empty() ? std::string() : '(' + std::string(field.unit) + ')');
    }
    block.rows = {std::move(keys), std::move(units)};
    return block;
}

void TableWriter::AddRow(std::vector<Block>& blocks, const Row& row) const
{
    for (Block& block : blocks) {
        std::vector<std::string> texts{row[layout_->LayerPosition()].text};
        for (const std::size_t position : layout_->PositionsOf(block.section))
            texts.push_back(row[position].text);
        block.rows.push_back(std::move(texts));
    }
}

void TableWriter::AppendBlocks(std::vector<Block>& blocks, std::string& text)
{
    bool first = true;
    for (Block& block : blocks) {
        for (const std::vector<std::string>& row : block.rows) {
            block.widths.resize(std::max(block.widths.size(), row.size()), 0);
            for (std::size_t k = 0; k < row.size(); ++k)
                block.widths[k] = std::max(block.widths[k], DisplayWidth(row[k]));
        }
        if (!first)
            text += '\n';
        first = false;
        text += block.title;
        text += '\n';
        for (const std::vector<std::string>& row : block.rows) {
            const std::size_t start = text.size();
            for (std::size_t k = 0; k < row.size(); ++k) {
                if (k > 0)
                    text += "  ";
                text.append(block.widths[k] - DisplayWidth(row[k]), ' ');
                text += row[k];
            }
            while (text.size() > start && text.back() == ' ')
                text.pop_back();
            text += '\n';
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
    if (text.empty())
        return;
    if (!first_)
        out_.Append('\n');
    first_ = false;
    out_.Append(text);
}

}  // namespace atmosphere::report
