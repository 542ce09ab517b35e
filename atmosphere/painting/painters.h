// The painting of each click: a sink that draws a click's figures on the
// canvas as they are computed, at the places of the painting grid, and records
// what it painted where.
#pragma once

#include "atmosphere/model/figures.h"
#include "atmosphere/painting/panels.h"
#include "drawing/canvas.h"

#include <memory>

namespace atmosphere {

std::unique_ptr<FigureSink> MakeViewPainter(drawing::Canvas& canvas, char decimalSeparator, Places places);
std::unique_ptr<FigureSink> MakeLightPainter(drawing::Canvas& canvas, char decimalSeparator, Places places);
std::unique_ptr<FigureSink> MakeRadioPainter(drawing::Canvas& canvas, char decimalSeparator, Places places);
std::unique_ptr<FigureSink> MakeSoundPainter(drawing::Canvas& canvas, char decimalSeparator, Places places);

std::unique_ptr<FigureSink> MakePainter(Estimate estimate, drawing::Canvas& canvas, char decimalSeparator,
                                        Places places = {});

}  // namespace atmosphere
