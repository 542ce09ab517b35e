// A drawing surface as the painters of a click see it: pen, brush and font
// settings, rectangles and text, and nothing of the toolkit behind it. The
// window paints on a Qt image through it, the browser's page records its
// calls and replays them on an HTML canvas, and each call's line of the
// canvas trace (drawing/trace.h) is the same whichever surface takes it.
#pragma once

#include "drawing/colors.h"

#include <string_view>

namespace drawing {

// A place on the surface in its pixels: x <= px < x + width, y <= py < y + height.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Canvas {
public:
    // Smallest surface: everything the handlers paint lies within it.
    static constexpr int kMinWidth = 1050;
    static constexpr int kMinHeight = 470;

    virtual ~Canvas() = default;

    virtual void SetPenColor(TColor color) = 0;
    virtual void SetBrushColor(TColor color) = 0;  // also makes the brush solid
    virtual void SetBrushStyleClear() = 0;
    virtual void SetFontName(std::string_view name) = 0;
    virtual void SetFontSize(int points) = 0;
    virtual void SetFontColor(TColor color) = 0;

    // Outlines x1 <= x < x2, y1 <= y < y2 with a one-pixel line in the pen
    // colour and fills the inside with the brush, if solid.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // Writes UTF-8 text with its top-left corner at (x, y), on the brush colour
    // while the brush is solid. Returns the text's cell: its width by one line.
    virtual Rect TextOut(int x, int y, std::string_view text) = 0;
};

// Pixel size of a font of the given size in points, at 96 pixels per inch.
constexpr int PointsToPixels(int points)
{
    // Rounded half away from zero, as the 96 dpi design did.
    const int scaled = points * 96;
    return scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72);
}

}  // namespace drawing
