// The painting of each click: a sink that draws a click's figures on the
// canvas as they are computed, at the places of the painting grid, and records
// what it painted where.
#pragma once

#include "atmosphere/model/figures.h"
#include "atmosphere/window/panels.h"
#include "platform/canvas.h"

#include <memory>

namespace atmosphere {

std::unique_ptr<FigureSink> MakeViewPainter(platform::TCanvas& canvas, char decimalSeparator, Places places);
std::unique_ptr<FigureSink> MakeLightPainter(platform::TCanvas& canvas, char decimalSeparator, Places places);
std::unique_ptr<FigureSink> MakeRadioPainter(platform::TCanvas& canvas, char decimalSeparator, Places places);
std::unique_ptr<FigureSink> MakeSoundPainter(platform::TCanvas& canvas, char decimalSeparator, Places places);

std::unique_ptr<FigureSink> MakePainter(Estimate estimate, platform::TCanvas& canvas, char decimalSeparator,
                                        Places places = {});

}  // namespace atmosphere
