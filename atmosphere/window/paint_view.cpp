// "vue atmosphere": each layer as three shaded bands with its altitude,
// pressure, temperature and cloud-water labels, from layer 20 down to layer 1.
#include "atmosphere/window/painters.h"
#include "atmosphere/window/panels.h"
#include "numeric/numtext.h"

namespace atmosphere {
namespace {

// Draws a layer in two stages: ViewLayer keeps the row's figures, then ViewBand paints one band
// and its label from them. ViewLayer must therefore come before the bands of its layer, or they
// would show another layer's figures.
class ViewPainter : public FigureSink {
public:
    ViewPainter(platform::TCanvas& canvas, char sep) : canvas_(canvas), sep_(sep) {}

    void ViewLayer(int /*i*/, const ViewRow& row) override { row_ = row; }

    void ViewBand(int i, int band, platform::TColor colour) override
    {
        // Labels start 7 pixels below RowTop: for layer 20 the row spans y 20 to 39 and the text
        // starts at y 27.
        const int labelTop = 427 - 20 * i;
        const int x0 = PanelLeft(band);
        canvas_.SetPenColor(colour);
        canvas_.SetBrushColor(colour);
        canvas_.Rectangle(x0, RowTop(i), x0 + kColumnWidth, RowBottom(i));
        canvas_.SetFontName(kPanelFont);
        canvas_.SetFontSize(kPanelFontSize);
        canvas_.SetFontColor(row_.labelColour);
        // With a solid brush the text would paint its own background over the band.
        canvas_.SetBrushStyleClear();
        const int textLeft = x0 + kTextInset;
        switch (band) {
        case 1:
            canvas_.TextOut(textLeft, labelTop, "altitude : 1000 m * " + numeric::IntToStr(row_.altitude));
            break;
        case 2:
            canvas_.TextOut(textLeft, labelTop, "pression : bar * " + numeric::FloatToStr(row_.pressure.value, sep_));
            break;
        // Band 3 also writes the cloud-water label at x 605, in column 4, which has no band of its
        // own.
        default:
            canvas_.TextOut(textLeft, labelTop,
                            "temperature :°C * " + numeric::FloatToStr(row_.temperature.value, sep_));
            canvas_.TextOut(PanelLeft(4) + kTextInset, labelTop,
                            "conc nuage : " + numeric::FloatToStr(row_.cloud.value, sep_));
            break;
        }
    }

private:
    platform::TCanvas& canvas_;
    const char sep_;
    ViewRow row_;
};

}  // namespace

std::unique_ptr<FigureSink> MakeViewPainter(platform::TCanvas& canvas, char decimalSeparator)
{
    return std::make_unique<ViewPainter>(canvas, decimalSeparator);
}

}  // namespace atmosphere
