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
            Open(section, "");
    }
}

void TableWriter::SizeBegin(const std::optional<Size>& size)
{
    Flush();
    std::string about;
    if (size)
        about = ", taille goutte " + NumberText(Figure::Unstored(size->millimetres), Numbers()) + " mm, tgoutte " +
                NumberText(Figure::Stored(size->tgoutte), Numbers()) + " m";
    for (const Section section : {Section::Light, Section::Radio, Section::Sound}) {
        if (layout_->Has(section))
            Open(section, about);
    }
}

// A block headed by the section's keys, then their units in brackets.
void TableWriter::Open(Section section, const std::string& about)
{
    const std::string title = std::string(TitleOf(section)) + " (" + source_ + ")" + about;
    Block block{section, title, {}, {}};
    std::vector<std::string> keys{std::string(kLayerField.key)};
    std::vector<std::string> units{""};
    for (const Field& field : FieldsOf(section)) {
        keys.emplace_back(field.key);
        units.push_back(field.unit.empty() ? std::string() : "(" + std::string(field.unit) + ")");
    }
    block.rows = {std::move(keys), std::move(units)};
    blocks_.push_back(std::move(block));
}

void TableWriter::AddRow(const Row& row)
{
    for (Block& block : blocks_) {
        std::vector<std::string> texts{row[layout_->LayerPosition()].text};
        for (const std::size_t position : layout_->PositionsOf(block.section))
            texts.push_back(row[position].text);
        block.rows.push_back(std::move(texts));
    }
}

void TableWriter::Flush()
{
    for (Block& block : blocks_) {
        for (const std::vector<std::string>& row : block.rows) {
            block.widths.resize(std::max(block.widths.size(), row.size()), 0);
            for (std::size_t k = 0; k < row.size(); ++k)
                block.widths[k] = std::max(block.widths[k], DisplayWidth(row[k]));
        }
        if (!first_)
            out_.Append('\n');
        first_ = false;
        out_.Append(block.title);
        out_.Append('\n');
        for (const std::vector<std::string>& row : block.rows) {
            std::string line;
            for (std::size_t k = 0; k < row.size(); ++k) {
                if (k > 0)
                    line += "  ";
                line.append(block.widths[k] - DisplayWidth(row[k]), ' ');
                line += row[k];
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            line += '\n';
            out_.Append(line);
        }
    }
    blocks_.clear();
}

}  // namespace atmosphere::report
