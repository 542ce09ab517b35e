/*
 * Draws the boxes, caption strips and totals of the painting grid. The canvas keeps its pen, brush
 * and font between calls, so the functions set the colours they use first; PaintTotal leaves the
 * font name and size alone and writes in those last set.
 */
#include "atmosphere/window/panels.h"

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

void PaintCaption(platform::TCanvas& canvas, const CaptionPlace& place, std::span<const std::string_view> lines,
                  platform::TColor textColour, const Places& places)
{
    canvas.SetPenColor(platform::clWhite);
    canvas.SetBrushColor(platform::clWhite);
    canvas.Rectangle(place.stripLeft, kCaptionTop, place.stripRight, kCaptionBottom);
    places.Cover(QRect(place.stripLeft, kCaptionTop, place.stripRight - place.stripLeft, kCaptionBottom - kCaptionTop));
    canvas.SetFontName(kPanelFont);
    canvas.SetFontSize(kPanelFontSize);
    canvas.SetFontColor(textColour);
    int y = kCaptionTop;
    for (std::string_view line : lines) {
        // Lines start at y 420, 427, 434 and 441; a fourth one lies below the strip, so each
        // line's own cell is covered as well.
        places.Cover(canvas.TextOut(place.textLeft, y, line));
        y += kCaptionLineStep;
    }
}

QRect PaintTotal(platform::TCanvas& canvas, int x, int y, std::string_view text)
{
    canvas.SetBrushColor(platform::clWhite);
    canvas.SetFontColor(platform::clBlack);
    return canvas.TextOut(x, y, text);
}

}  // namespace atmosphere
