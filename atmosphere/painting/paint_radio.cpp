// "tr. ondes élec.-méc.": six panels of lime boxes: radar and below-1-GHz
// attenuation by droplets with their totals and blue captions, then the wave
// speed, dielectric constant, permeability and field ratio of each layer.
#include "atmosphere/catalogue/box_text.h"
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/painting/painters.h"
#include "atmosphere/painting/panels.h"
#include "numeric/numtext.h"

namespace atmosphere {
namespace {

constexpr CaptionPlace Place(int panel)
{
    return {PanelLeft(panel), PanelLeft(panel) + kColumnWidth, PanelLeft(panel) + kTextInset};
}

class RadioPainter : public FigureSink {
public:
    RadioPainter(drawing::Canvas& canvas, char sep, Places places)
        : canvas_(canvas), sep_(sep), places_(std::move(places))
    {
    }

    void Layer(int panel, int i, Figure f) override
    {
        PaintBox(canvas_, PanelLeft(panel), i, drawing::clLime, kPaleYellow, BoxText(Info(panel), f.value, sep_));
        places_.Figure(BoxPlace(PanelLeft(panel), i), {FigureRef::LayerFigure, panel, i});
    }

    void Total(int panel, Figure f) override
    {
        const drawing::Rect cell = PaintTotal(canvas_, Place(panel).textLeft, kTotalTop,
                                              numeric::FloatToStr(f.value, sep_) + std::string(Info(panel).totalText));
        places_.Figure(cell, {FigureRef::PanelTotal, panel, 0});
    }

    // The two attenuation panels get their captions once both are painted;
    // each property panel right after its boxes.
    void PanelEnd(int panel) override
    {
        if (panel == 1)
            return;
        if (panel == 2) {
            PaintCaption(canvas_, Place(1), Info(1).caption, drawing::clBlue, places_);
            PaintCaption(canvas_, Place(2), Info(2).caption, drawing::clBlue, places_);
            return;
        }
        PaintCaption(canvas_, Place(panel), Info(panel).caption, drawing::clLime, places_);
    }

private:
    static const Field& Info(int panel) { return PanelField(Estimate::Radio, panel); }

    drawing::Canvas& canvas_;
    const char sep_;
    const Places places_;
};

}  // namespace

std::unique_ptr<FigureSink> MakeRadioPainter(drawing::Canvas& canvas, char decimalSeparator, Places places)
{
    return std::make_unique<RadioPainter>(canvas, decimalSeparator, std::move(places));
}

}  // namespace atmosphere
