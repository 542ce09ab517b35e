// The column view: each layer drawn as three bands shaded from white towards
// red by its carbon monoxide, its carbon dioxide and both, with labels whose
// colour tells how cold the layer is and whether it holds cloud water.
#pragma once

#include "atmosphere/model/colour.h"
#include "atmosphere/model/column.h"
#include "numeric/extended.h"

#include <cstdint>

namespace atmosphere {

// v rounded to the nearest integer, halves to even, and brought within 0 to
// 255.
std::uint8_t ColourComponent(numeric::Extended v);

// Colour of band 1 (carbon monoxide), 2 (carbon dioxide) or 3 (both) of layer i.
Colour BandColour(const LayerColumn& c, int i, int band);

// Colour of the four labels of layer i.
Colour LabelColour(const LayerColumn& c, int i);

}  // namespace atmosphere
