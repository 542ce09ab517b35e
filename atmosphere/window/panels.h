// The painting grid shared by the view and the estimates: the row of layer i
// spans y 420 - 20 i to 439 - 20 i (layer 20 at the top), in columns 150
// pixels wide from x 150; captions, titles and totals stand below the rows.
#pragma once

#include "atmosphere/model/colour.h"
#include "atmosphere/model/column.h"
#include "atmosphere/window/figure_texts.h"
#include "platform/canvas.h"
#include "platform/hits.h"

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

inline constexpr platform::TColor kPaleYellow = platform::Rgb(255, 255, 125);

// The model's colour as the canvas takes it.
constexpr platform::TColor CanvasColour(Colour c) { return platform::Rgb(c.red, c.green, c.blue); }

constexpr int RowTop(int i) { return 420 - 20 * i; }
constexpr int RowBottom(int i) { return 439 - 20 * i; }
constexpr int PanelLeft(int panel) { return kColumnWidth * panel; }

// The place of the box of layer i in the column starting at x0.
inline QRect BoxPlace(int x0, int i) { return QRect(x0, RowTop(i), kColumnWidth, RowBottom(i) - RowTop(i)); }

// Where a click painted what: each figure's place, with the click's source of
// tooltips, and the places of strips and titles that hide what lay under them.
// Records nothing without a map.
class Places {
public:
    Places() = default;
    Places(platform::HitMap* map, std::shared_ptr<const platform::TipSource> tips)
        : map_(map), tips_(std::move(tips))
    {
    }
    void Figure(const QRect& place, FigureRef ref) const
    {
        if (map_)
            map_->Add(place, tips_, ref.Key());
    }
    void Cover(const QRect& place) const
    {
        if (map_)
            map_->Add(place, nullptr);
    }

private:
    platform::HitMap* map_ = nullptr;
    std::shared_ptr<const platform::TipSource> tips_;
};

// Where a panel's caption goes: a white strip under its rows, and its lines
// from textLeft down, the fourth one below the strip.
struct CaptionPlace {
    int stripLeft;
    int stripRight;
    int textLeft;
};

// The box of layer i in the column starting at x0, with its figure.
void PaintBox(platform::TCanvas& canvas, int x0, int i, platform::TColor boxColour, platform::TColor textColour,
              std::string_view text);

void PaintCaption(platform::TCanvas& canvas, const CaptionPlace& place, std::span<const std::string_view> lines,
                  platform::TColor textColour, const Places& places);

// Black on white text under the panels (totals and titles); returns its cell.
QRect PaintTotal(platform::TCanvas& canvas, int x, int y, std::string_view text);

}  // namespace atmosphere
