#include "atmosphere/report/cells.h"

#include "numeric/exact_text.h"
#include "numeric/numtext.h"

namespace atmosphere::report {

void NumberText(const Figure& figure, const NumberStyle& style, std::string& text)
{
    if (style.kind == NumberStyle::Window)
        text = numeric::FloatToStr(figure.value, style.decimalSeparator);
    else if (figure.stored)
        numeric::ExactText(static_cast<double>(figure.value), text);
    else
        text = numeric::ExactText(figure.value);
}

std::string NumberText(const Figure& figure, const NumberStyle& style)
{
    std::string text;
    NumberText(figure, style, text);
    return text;
}

std::string ColourText(Colour colour)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const int component : {colour.red, colour.green, colour.blue}) {
        text += kHex[component >> 4];
        text += kHex[component & 15];
    }
    return text;
}

void SetCell(Cell& cell, const FieldValue& value, const NumberStyle& style)
{
    if (const auto* figure = std::get_if<Figure>(&value)) {
        cell.kind = Cell::Number;
        NumberText(*figure, style, cell.text);
    } else if (const auto* integer = std::get_if<long long>(&value)) {
        cell.Set(Cell::Number, numeric::IntToStr(*integer));
    } else if (const auto* colour = std::get_if<Colour>(&value)) {
        cell.Set(Cell::Text, ColourText(*colour));
    }
}

}  // namespace atmosphere::report
