#include "atmosphere/report/json.h"

#include "numeric/numtext.h"

namespace atmosphere::report {

void JsonWriter::String(std::string_view text)
{
    constexpr char kHex[] = "0123456789abcdef";
    out_.Append('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_.Append('\\');
            out_.Append(c);
        } else if (u < 0x20) {
            out_.Append("\\u00");
            out_.Append(kHex[u >> 4]);
            out_.Append(kHex[u & 15]);
        } else {
            out_.Append(c);
        }
    }
    out_.Append('"');
}

void JsonWriter::Object(const Row& row, std::size_t first)
{
    out_.Append('{');
    bool any = false;
    for (std::size_t k = first; k < row.size(); ++k) {
        const Cell& cell = row[k];
        if (cell.kind == Cell::Empty)
            continue;
        if (any)
            out_.Append(", ");
        any = true;
        String(layout_->Fields()[k].key);
        out_.Append(": ");
        if (cell.kind == Cell::Text)
            String(cell.text);
        else
            out_.Append(cell.text);
    }
    out_.Append('}');
}

void JsonWriter::Begin(const Layout& layout)
{
    layout_ = &layout;
    out_.Append("{\n  ");
    if (source_.IsBuiltIn()) {
        String(kVariantKey);
        out_.Append(": ");
        out_.Append(numeric::IntToStr(source_.variant));
    } else {
        String(kProfileKey);
        out_.Append(": ");
        String(source_.file);
    }
    if (layout.HasLayers()) {
        out_.Append(",\n  \"couches\": [");
        layersOpen_ = true;
        separator_ = "\n    ";
    }
}

void JsonWriter::LayerRow(const Row& row)
{
    out_.Append(separator_);
    separator_ = ",\n    ";
    Object(row, layout_->LayerPosition());
}

void JsonWriter::CloseLayers()
{
    if (layersOpen_)
        out_.Append("\n  ]");
    layersOpen_ = false;
}

void JsonWriter::OpenSizes()
{
    if (!sizesOpen_)
        out_.Append(",\n  \"tailles\": [");
    sizesOpen_ = true;
}

void JsonWriter::SizeBegin(const std::optional<Size>& size)
{
    CloseLayers();
    OpenSizes();
    out_.Append(firstSize_ ? "\n    {" : ",\n    {");
    firstSize_ = false;
    if (size) {
        out_.Append("\"taille\": ");
        out_.Append(NumberText(Figure::Unstored(size->millimetres), Numbers()));
        out_.Append(", \"tgoutte\": ");
        out_.Append(NumberText(Figure::Stored(size->tgoutte), Numbers()));
        out_.Append(",\n     ");
    }
    out_.Append("\"couches\": [");
    separator_ = "\n       ";
}

void JsonWriter::SizeRow(const Row& row, bool total)
{
    if (total) {
        out_.Append("\n     ],\n     \"total\": ");
        Object(row, layout_->LayerPosition() + 1);
        out_.Append('}');
        return;
    }
    out_.Append(separator_);
    separator_ = ",\n       ";
    Object(row, layout_->LayerPosition());
}

void JsonWriter::End()
{
    CloseLayers();
    if (layout_->HasSizes()) {
        OpenSizes();
        out_.Append("\n  ]");
    }
    out_.Append("\n}\n");
}

}  // namespace atmosphere::report
