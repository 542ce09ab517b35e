// One painting click of a form ("vue atmosphere" or an estimate): its figures
// computed from the layer column and painted as they come, the places of
// what it painted recorded with their tooltips, and what is said of it. The
// window and the browser's page run their clicks through it.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/painting/click_texts.h"
#include "drawing/canvas.h"
#include "drawing/hits.h"

#include <memory>

namespace atmosphere {

struct Click {
    std::shared_ptr<FigureTable> figures;
    // The tooltips of the click's painted places, read from its figures.
    std::shared_ptr<const drawing::TipSource> tips;
    ClickAbout about;  // its droplet set once the edit box's text is read
};

// A click of the button captioned `caption` on the column that came from
// `columnSource`, with `typed` in the edit box; numbers written with
// `decimalSeparator`.
Click StartClick(Estimate estimate, std::string caption, const ProfileSource& columnSource, std::string typed,
                 char decimalSeparator);

// Computes the click's figures from `column` and paints them on `canvas` as
// they come, recording their places in `hits` (none: not recorded). An error
// (a size that does not read, a fault of the arithmetic) propagates; what was
// computed and painted before it stays.
void PaintClick(Click& click, const LayerColumn& column, char decimalSeparator, drawing::Canvas& canvas,
                drawing::HitMap* hits);

}  // namespace atmosphere
