// The painting grid shared by the view and the estimates: the row of layer i
// spans y 420 - 20 i to 439 - 20 i (layer 20 at the top), in columns 150
// pixels wide from x 150; captions, titles and totals stand below the rows.
#pragma once

#include "atmosphere/model/colour.h"
#include "atmosphere/model/column.h"
#include "atmosphere/painting/figure_texts.h"
#include "drawing/canvas.h"
#include "drawing/hits.h"

#include <memory>
#include <span>
#include <string_view>

namespace atmosphere {

inline constexpr int kColumnWidth = 150;
inline constexpr int kTextInset = 5;
inline constexpr int kCaptionTop = 420;
inline constexpr int kCaptionBottom = 441;
inline constexpr int kCaptionLineStep = 7;
inline constexpr int kTotalTop = 448;
inline constexpr char kPanelFont[] = "Arial Bold";
inline constexpr int kPanelFontSize = 6;

inline constexpr drawing::TColor kPaleYellow = drawing::Rgb(255, 255, 125);

// The model's colour as the canvas takes it.
constexpr drawing::TColor CanvasColour(Colour c) { return drawing::Rgb(c.red, c.green, c.blue); }

constexpr int RowTop(int i) { return 420 - 20 * i; }
constexpr int RowBottom(int i) { return 439 - 20 * i; }
constexpr int PanelLeft(int panel) { return kColumnWidth * panel; }

// The place of the box of layer i in the column starting at x0.
inline drawing::Rect BoxPlace(int x0, int i) { return {x0, RowTop(i), kColumnWidth, RowBottom(i) - RowTop(i)}; }

// Where a click painted what: each figure's place, with the click's source of
// tooltips, and the places of strips and titles that hide what lay under them.
// Records nothing without a map.
class Places {
public:
    Places() = default;
    Places(drawing::HitMap* map, std::shared_ptr<const drawing::TipSource> tips) : map_(map), tips_(std::move(tips)) {}
    void Figure(const drawing::Rect& place, FigureRef ref) const
    {
        if (map_)
            map_->Add(place, tips_, ref.Key());
    }
    void Cover(const drawing::Rect& place) const
    {
        if (map_)
            map_->Add(place, nullptr);
    }

private:
    drawing::HitMap* map_ = nullptr;
    std::shared_ptr<const drawing::TipSource> tips_;
};

// Where a panel's caption goes: a white strip under its rows, and its lines
// from textLeft down, the fourth one below the strip.
struct CaptionPlace {
    int stripLeft;
    int stripRight;
    int textLeft;
};

// The box of layer i in the column starting at x0, with its figure.
void PaintBox(drawing::Canvas& canvas, int x0, int i, drawing::TColor boxColour, drawing::TColor textColour,
              std::string_view text);

void PaintCaption(drawing::Canvas& canvas, const CaptionPlace& place, std::span<const std::string_view> lines,
                  drawing::TColor textColour, const Places& places);

// Black on white text under the panels (totals and titles); returns its cell.
drawing::Rect PaintTotal(drawing::Canvas& canvas, int x, int y, std::string_view text);

}  // namespace atmosphere
