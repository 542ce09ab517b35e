#include "atmosphere/report/table.h"

#include "numeric/numtext.h"

#include <algorithm>

namespace atmosphere::report {
namespace {

std::string_view TitleOf(Part part)
{
    switch (part) {
    case Part::Column: return "Couches de la colonne";
    case Part::View: return "Vue de l'atmosphère";
    case Part::Light: return "Ondes lumineuses";
    case Part::Radio: return "Ondes électro-magnétiques";
    case Part::Sound: return "Ondes sonores";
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
    for (const Part part : {Part::Column, Part::View}) {
        if (layout.Has(part))
            Open(part, "");
    }
}

void TableWriter::SizeBegin(const Size& size)
{
    Flush();
    const std::string about = ", taille goutte " + size.typed + " mm, tgoutte " +
                              numeric::FloatToStr(size.tgoutte, separator_) + " m";
    for (const Part part : {Part::Light, Part::Radio, Part::Sound}) {
        if (layout_->Has(part))
            Open(part, about);
    }
}

// A block headed by the part's keys, then their units in brackets.
void TableWriter::Open(Part part, const std::string& about)
{
    Block block{part, std::string(TitleOf(part)) + " (variante " + numeric::IntToStr(variant_) + ")" + about, {}, {}};
    std::vector<std::string> keys{std::string(kLayerField.key)};
    std::vector<std::string> units{""};
    for (const Field& field : FieldsOf(part)) {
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
        for (const std::size_t position : layout_->PositionsOf(block.part))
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
