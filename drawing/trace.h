// The canvas trace: each call a painter makes on a canvas as one line of text
// ("pen.color 0 0 255", "textout 155 420 absorption", ...), in order, numbers
// as plain decimal integers and texts verbatim. Tests read it to check the
// painting exactly; the browser's page replays it on its HTML canvas.
#pragma once

#include "drawing/colors.h"

#include <functional>
#include <string_view>

namespace drawing {

// Receives one line of the canvas trace per call, without its newline.
using TraceSink = std::function<void(std::string_view line)>;

namespace trace {

void PenColor(const TraceSink& sink, TColor color);
void BrushColor(const TraceSink& sink, TColor color);
void BrushStyleClear(const TraceSink& sink);
void FontName(const TraceSink& sink, std::string_view name);
void FontSize(const TraceSink& sink, int points);
void FontColor(const TraceSink& sink, TColor color);
void Rectangle(const TraceSink& sink, int x1, int y1, int x2, int y2);
void TextOut(const TraceSink& sink, int x, int y, std::string_view text);

}  // namespace trace
}  // namespace drawing
