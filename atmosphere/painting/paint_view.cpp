// "vue atmosphere": each layer as three shaded bands with its altitude,
// pressure, temperature and cloud-water labels, from layer 20 down to layer 1.
#include "atmosphere/painting/painters.h"
#include "atmosphere/painting/panels.h"

namespace atmosphere {
namespace {

// Keeps the current layer between calls: ViewLayer stores the row and its label texts and paints
// nothing, then each ViewBand paints one band from them. ViewLayer must therefore come before the
// bands of its layer, or they would carry the previous layer's labels.
class ViewPainter : public FigureSink {
public:
    ViewPainter(drawing::Canvas& canvas, char sep, Places places)
        : canvas_(canvas), sep_(sep), places_(std::move(places))
    {
    }

    void ViewLayer(int /*i*/, const ViewRow& row) override
    {
        row_ = row;
        labels_ = ViewLabels(row, sep_);
    }

    void ViewBand(int i, int band, Colour colour) override
    {
        // Layers are 20 pixels apart and counted from the bottom: layer 1 has its labels at 407,
        // layer 20 at 27.
        const int labelTop = 427 - 20 * i;
        const int x0 = PanelLeft(band);
        const FigureRef ref{FigureRef::ViewLayer, band, i};
        // Pen and brush take the same colour, so the band has no visible outline.
        canvas_.SetPenColor(CanvasColour(colour));
        canvas_.SetBrushColor(CanvasColour(colour));
        canvas_.Rectangle(x0, RowTop(i), x0 + kColumnWidth, RowBottom(i));
        places_.Figure(BoxPlace(x0, i), ref);
        canvas_.SetFontName(kPanelFont);
        canvas_.SetFontSize(kPanelFontSize);
        canvas_.SetFontColor(CanvasColour(row_.labelColour));
        // Set after the rectangle is filled, so that the label is written over the shading without
        // a background of its own.
        canvas_.SetBrushStyleClear();
        const int textLeft = x0 + kTextInset;
        switch (band) {
        case 1: canvas_.TextOut(textLeft, labelTop, labels_[0]); break;
        case 2: canvas_.TextOut(textLeft, labelTop, labels_[1]); break;
        // The last band also writes the fourth label, which has no band to itself. That label's
        // place is the rectangle TextOut returns; the other three lie on boxes already recorded.
        default:
            canvas_.TextOut(textLeft, labelTop, labels_[2]);
            // The cloud-water label stands right of the bands.
            places_.Figure(canvas_.TextOut(PanelLeft(4) + kTextInset, labelTop, labels_[3]),
                           {FigureRef::ViewLayer, 4, i});
            break;
        }
    }

private:
    drawing::Canvas& canvas_;
    const char sep_;
    const Places places_;
    ViewRow row_;
    std::array<std::string, 4> labels_;
};

}  // namespace

std::unique_ptr<FigureSink> MakeViewPainter(drawing::Canvas& canvas, char decimalSeparator, Places places)
{
    return std::make_unique<ViewPainter>(canvas, decimalSeparator, std::move(places));
}

}  // namespace atmosphere
