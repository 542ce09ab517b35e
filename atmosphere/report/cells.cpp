#include "atmosphere/report/cells.h"

#include "numeric/exact_text.h"
#include "numeric/numtext.h"

#include <algorithm>

namespace atmosphere::report {

std::string NumberText(const Figure& figure, const NumberStyle& style)
{
    if (style.kind == NumberStyle::Window)
        return numeric::FloatToStr(figure.value, style.decimalSeparator);
    std::string text = figure.stored ? numeric::ExactText(static_cast<double>(figure.value))
                                     : numeric::ExactText(figure.value);
    if (style.decimalSeparator != '.')
        std::replace(text.begin(), text.end(), '.', style.decimalSeparator);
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
    if (const auto* figure = std::get_if<Figure>(&value))
        cell.Set(Cell::Number, NumberText(*figure, style));
    else if (const auto* integer = std::get_if<long long>(&value))
        cell.Set(Cell::Number, numeric::IntToStr(*integer));
    else if (const auto* colour = std::get_if<Colour>(&value))
        cell.Set(Cell::Text, ColourText(*colour));
}

}  // namespace atmosphere::report
