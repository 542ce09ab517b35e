/*
 * Writes the report as nested JSON piece by piece, with flags that remember which arrays are open.
 * Begin opens a source's object, LayerRow adds to its layers, and WriteSize closes those and opens
 * the sizes when needed. NextSource and End close the object. Begin keeps a pointer to the layout,
 * which must outlive the writing and be set before SizeText formats anything.
 */
#include "atmosphere/report/json.h"

#include "numeric/numtext.h"

namespace atmosphere::report {

void JsonWriter::String(std::string& text, std::string_view value)
{
    constexpr char kHex[] = "0123456789abcdef";
    text += '"';
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (u < 0x20) {
            text += "\\u00";
            text += kHex[u >> 4];
            text += kHex[u & 15];
        } else {
            text += c;
        }
    }
    text += '"';
}

void JsonWriter::Object(std::string& text, const Row& row, std::size_t first) const
{
    text += '{';
    // Empty cells are skipped, so the comma depends on whether a member was written, not on the
    // cell's position.
    bool any = false;
    for (std::size_t k = first; k < row.size(); ++k) {
        const Cell& cell = row[k];
        if (cell.kind == Cell::Empty)
            continue;
        if (any)
            text += ", ";
        any = true;
        // Cell k takes the key of field k, so the row must follow the layout's order.
        String(text, layout_->Fields()[k].key);
        text += ": ";
        if (cell.kind == Cell::Text)
            String(text, cell.text);
        else
            text += cell.text;
    }
    text += '}';
}

void JsonWriter::Begin(const Layout& layout)
{
    layout_ = &layout;
    if (several_)
        out_.Append("[\n");
    OpenObject();
}

void JsonWriter::OpenObject()
{
    const Layout& layout = *layout_;
    std::string& text = scratch_;
    text = "{\n  ";
    if (source_.IsBuiltIn()) {
        String(text, kVariantKey);
        text += ": ";
        text += numeric::IntToStr(source_.variant);
    } else {
        String(text, kProfileKey);
        text += ": ";
        String(text, source_.file);
    }
    out_.Append(text);
    if (layout.HasLayers()) {
        out_.Append(",\n  \"couches\": [");
        layersOpen_ = true;
        // The first layer takes no comma; LayerRow switches to the separator with one.
        separator_ = "\n    ";
    }
}

void JsonWriter::LayerRow(const Row& row)
{
    out_.Append(separator_);
    separator_ = ",\n    ";
    scratch_.clear();
    Object(scratch_, row, layout_->LayerPosition());
    out_.Append(scratch_);
}

void JsonWriter::CloseLayers()
{
    // The flag makes repeated calls harmless: WriteSize calls this for each size and CloseObject
    // once more.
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

// Works on `text` alone, leaving scratch_ and the flags untouched; WriteSize adds the comma
// between sizes.
void JsonWriter::SizeText(const std::optional<Size>& size, const SizeRows& rows, std::string& text) const
{
    text = '{';
    if (size) {
        // The size's texts, as its first row holds them.
        const Row& first = rows.front();
        text += "\"taille\": ";
        text += first[layout_->SizePosition()].text;
        text += ", \"tgoutte\": ";
        text += first[layout_->DropletPosition()].text;
        text += ",\n     ";
    }
    text += "\"couches\": [";
    const char* separator = "\n       ";
    for (std::size_t k = 0; k < kLayers; ++k) {
        text += separator;
        separator = ",\n       ";
        Object(text, rows[k], layout_->LayerPosition());
    }
    text += "\n     ],\n     \"total\": ";
    // The totals' row follows the layers' rows. Starting one cell later leaves out the layer cell,
    // as the "total" key already says what the object is.
    Object(text, rows[kLayers], layout_->LayerPosition() + 1);
    text += '}';
}

void JsonWriter::WriteSize(std::string_view text)
{
    CloseLayers();
    OpenSizes();
    out_.Append(firstSize_ ? "\n    " : ",\n    ");
    firstSize_ = false;
    out_.Append(text);
}

void JsonWriter::CloseObject()
{
    CloseLayers();
    // With sizes in the layout but none written, this still gives an empty "tailles" array.
    if (layout_->HasSizes()) {
        OpenSizes();
        out_.Append("\n  ]");
    }
    out_.Append("\n}");
}

void JsonWriter::NextSource(const ProfileSource& source)
{
    // The comma that follows is valid only inside the array Begin opens when several_ is set.
    CloseObject();
    out_.Append(",\n");
    source_ = source;
    // Without this reset the next object would get its sizes without the "tailles" key and
    // bracket.
    sizesOpen_ = false;
    firstSize_ = true;
    OpenObject();
}

void JsonWriter::End()
{
    CloseObject();
    out_.Append(several_ ? "\n]\n" : "\n");
}

}  // namespace atmosphere::report
