#include "atmosphere/window/panels.h"

#include "numeric/faults.h"

#include <cmath>

namespace atmosphere {

void PaintBox(platform::TCanvas& canvas, int x0, int i, platform::TColor boxColour, platform::TColor textColour,
              std::string_view text)
{
    canvas.SetPenColor(boxColour);
    canvas.SetBrushColor(boxColour);
    canvas.Rectangle(x0, RowTop(i), x0 + kColumnWidth, RowBottom(i));
    canvas.SetFontName(kPanelFont);
    canvas.SetFontSize(kPanelFontSize);
    canvas.SetFontColor(textColour);
    canvas.TextOut(x0 + kTextInset, RowTop(i), text);
}

void PaintCaption(platform::TCanvas& canvas, const Caption& caption, platform::TColor textColour)
{
    canvas.SetPenColor(platform::clWhite);
    canvas.SetBrushColor(platform::clWhite);
    canvas.Rectangle(caption.stripLeft, kCaptionTop, caption.stripRight, kCaptionBottom);
    canvas.SetFontName(kPanelFont);
    canvas.SetFontSize(kPanelFontSize);
    canvas.SetFontColor(textColour);
    int y = kCaptionTop;
    for (std::string_view line : caption.lines) {
        canvas.TextOut(caption.textLeft, y, line);
        y += kCaptionLineStep;
    }
}

void PaintTotal(platform::TCanvas& canvas, int x, int y, std::string_view text)
{
    canvas.SetBrushColor(platform::clWhite);
    canvas.SetFontColor(platform::clBlack);
    canvas.TextOut(x, y, text);
}

double ColumnSum(const LayerArray& values)
{
    double total = 0;
    for (int i = 1; i <= kLayers; ++i)
        total = numeric::Store(static_cast<long double>(total) + values[i]);
    return total;
}

long double AttenuatedFraction(double depth)
{
    return 1.0L - expl(-static_cast<long double>(depth));
}

}  // namespace atmosphere
