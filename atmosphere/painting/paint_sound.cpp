// "tr. ondes sonores": three columns of red bands: sound attenuation by
// droplets at 100 Hz and at 10 000 Hz with their decibel totals and titles,
// and the speed of sound of each layer.
#include "atmosphere/catalogue/box_text.h"
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/painting/painters.h"
#include "atmosphere/painting/panels.h"
#include "numeric/numtext.h"

namespace atmosphere {
namespace {

constexpr int kTitleTop = 434;

class SoundPainter : public FigureSink {
public:
    SoundPainter(drawing::Canvas& canvas, char sep, Places places)
        : canvas_(canvas), sep_(sep), places_(std::move(places))
    {
    }

    void Layer(int panel, int i, Figure f) override
    {
        PaintBox(canvas_, PanelLeft(panel), i, drawing::clRed, drawing::clWhite, BoxText(Info(panel), f.value, sep_));
        places_.Figure(BoxPlace(PanelLeft(panel), i), {FigureRef::LayerFigure, panel, i});
    }

    void Total(int panel, Figure f) override
    {
        const drawing::Rect cell = PaintTotal(canvas_, TextLeft(panel), kTotalTop,
                                              numeric::FloatToStr(f.value, sep_) + std::string(Info(panel).totalText));
        places_.Figure(cell, {FigureRef::PanelTotal, panel, 0});
    }

    // The attenuation panels' titles stand above their totals; the speed
    // panel's title in place of a total.
    void PanelEnd(int panel) override
    {
        if (!Info(panel).hasTotal)
            places_.Cover(PaintTotal(canvas_, TextLeft(panel), kTotalTop, Info(panel).caption[0]));
        else
            places_.Cover(canvas_.TextOut(TextLeft(panel), kTitleTop, Info(panel).caption[0]));
    }

private:
    static const Field& Info(int panel) { return PanelField(Estimate::Sound, panel); }
    static int TextLeft(int panel) { return PanelLeft(panel) + kTextInset; }

    drawing::Canvas& canvas_;
    const char sep_;
    const Places places_;
};

}  // namespace

std::unique_ptr<FigureSink> MakeSoundPainter(drawing::Canvas& canvas, char decimalSeparator, Places places)
{
    return std::make_unique<SoundPainter>(canvas, decimalSeparator, std::move(places));
}

}  // namespace atmosphere
