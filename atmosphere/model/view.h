// The column view: each layer drawn as three bands shaded from white towards
// red by its carbon monoxide, its carbon dioxide and both, with labels whose
// colour tells how cold the layer is and whether it holds cloud water.
#pragma once

#include "atmosphere/model/column.h"
#include "numeric/extended.h"
#include "platform/colors.h"

namespace atmosphere {

// The low 8 bits of v rounded to the nearest integer, halves to even.
int ColourComponent(numeric::Extended v);

// Colour of band 1 (carbon monoxide), 2 (carbon dioxide) or 3 (both) of layer i.
platform::TColor BandColour(const LayerColumn& c, int i, int band);

// Colour of the four labels of layer i.
platform::TColor LabelColour(const LayerColumn& c, int i);

}  // namespace atmosphere
