/*
 * Draws the boxes, captions and totals of the painting grid, each function setting its own colours
 * first. A caption records the places it covers itself, while PaintTotal returns its rectangle for
 * the caller to use.
 */
#include "atmosphere/painting/panels.h"

namespace atmosphere {

void PaintBox(drawing::Canvas& canvas, int x0, int i, drawing::TColor boxColour, drawing::TColor textColour,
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

void PaintCaption(drawing::Canvas& canvas, const CaptionPlace& place, std::span<const std::string_view> lines,
                  drawing::TColor textColour, const Places& places)
{
    canvas.SetPenColor(drawing::clWhite);
    canvas.SetBrushColor(drawing::clWhite);
    canvas.Rectangle(place.stripLeft, kCaptionTop, place.stripRight, kCaptionBottom);
    places.Cover({place.stripLeft, kCaptionTop, place.stripRight - place.stripLeft, kCaptionBottom - kCaptionTop});
    canvas.SetFontName(kPanelFont);
    canvas.SetFontSize(kPanelFontSize);
    canvas.SetFontColor(textColour);
    int y = kCaptionTop;
    for (std::string_view line : lines) {
        // The strip is 21 pixels high and the lines start at 420, 427, 434 and 441, so a fourth
        // line lies outside it and needs its own cover.
        places.Cover(canvas.TextOut(place.textLeft, y, line));
        y += kCaptionLineStep;
    }
}

// The font name and size stay as the canvas has them.
drawing::Rect PaintTotal(drawing::Canvas& canvas, int x, int y, std::string_view text)
{
    canvas.SetBrushColor(drawing::clWhite);
    canvas.SetFontColor(drawing::clBlack);
    return canvas.TextOut(x, y, text);
}

}  // namespace atmosphere
