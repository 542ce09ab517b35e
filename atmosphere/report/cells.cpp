/*
 * Turns figures, integers and colours into the text of a report's cells. SetCell picks the form by
 * the type the value holds; a figure goes through Cell::SetFigure, which formats only when
 * something differs from the last one, while NumberText formats afresh.
 */
#include "atmosphere/report/cells.h"

#include "numeric/exact_text.h"
#include "numeric/numtext.h"

#include <algorithm>

namespace atmosphere::report {

namespace {

void WriteNumberText(const Figure& figure, const NumberStyle& style, std::string& text)
{
    if (style.kind == NumberStyle::Window) {
        text = numeric::FloatToStr(figure.value, style.decimalSeparator);
        return;
    }
    // A stored figure is narrowed first, so the text is that of the double and not of the wider
    // value.
    if (figure.stored)
        numeric::ExactText(static_cast<double>(figure.value), text);
    else
        text = numeric::ExactText(figure.value);
    if (style.decimalSeparator != '.')
        std::replace(text.begin(), text.end(), '.', style.decimalSeparator);
}

}  // namespace

std::string NumberText(const Figure& figure, const NumberStyle& style)
{
    std::string text;
    WriteNumberText(figure, style, text);
    return text;
}

void Cell::SetFigure(const Figure& figure, const NumberStyle& style)
{
    kind = Number;
    // Bits are compared instead of values, so a NaN matches itself and 0 and -0 stay apart.
    const numeric::ExtendedBits bits = numeric::BitsOf(figure.value);
    if (!written_ || bits != writtenBits_ || figure.stored != writtenStored_ || style != writtenStyle_) {
        WriteNumberText(figure, style, writtenText_);
        written_ = true;
        writtenBits_ = bits;
        writtenStored_ = figure.stored;
        writtenStyle_ = style;
    }
    // Copied even when nothing was formatted, since Set or Clear may have changed the text in
    // between.
    text.assign(writtenText_);
}

std::string ColourText(Colour colour)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    // Components must lie in 0 to 255: 125 gives 125 >> 4 = 7 and 125 & 15 = 13, so 7D.
    for (const int component : {colour.red, colour.green, colour.blue}) {
        text += kHex[component >> 4];
        text += kHex[component & 15];
    }
    return text;
}

void SetCell(Cell& cell, const FieldValue& value, const NumberStyle& style)
{
    if (const auto* figure = std::get_if<Figure>(&value)) {
        cell.SetFigure(*figure, style);
    } else if (const auto* integer = std::get_if<long long>(&value)) {
        cell.Set(Cell::Number, numeric::IntToStr(*integer));
    } else if (const auto* colour = std::get_if<Colour>(&value)) {
        cell.Set(Cell::Text, ColourText(*colour));
    }
}

}  // namespace atmosphere::report
