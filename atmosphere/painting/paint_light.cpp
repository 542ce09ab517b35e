// "tr. ondes lumineuses": six panels of blue boxes, atomic absorption and
// infrared first, then, once the droplet size is read, direct and indirect
// scattering by droplets and the carbon dioxide and monoxide of each layer.
#include "atmosphere/catalogue/box_text.h"
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/painting/painters.h"
#include "atmosphere/painting/panels.h"
#include "numeric/numtext.h"

namespace atmosphere {
namespace {

// Panels 1 to 6; the infrared caption starts right of its column.
constexpr CaptionPlace kCaptionPlaces[] = {
    {150, 300, 155}, {300, 450, 305}, {450, 600, 455}, {605, 750, 605}, {750, 900, 755}, {900, 1050, 905},
};

class LightPainter : public FigureSink {
public:
    LightPainter(drawing::Canvas& canvas, char sep, Places places)
        : canvas_(canvas), sep_(sep), places_(std::move(places))
    {
    }

    void PanelBegin(int panel) override
    {
        PaintCaption(canvas_, Place(panel), Info(panel).caption, drawing::clBlue, places_);
    }

    void Layer(int panel, int i, Figure f) override
    {
        PaintBox(canvas_, PanelLeft(panel), i, drawing::clBlue, kPaleYellow, BoxText(Info(panel), f.value, sep_));
        places_.Figure(BoxPlace(PanelLeft(panel), i), {FigureRef::LayerFigure, panel, i});
    }

    void Total(int panel, Figure f) override
    {
        const drawing::Rect cell = PaintTotal(canvas_, Place(panel).textLeft, kTotalTop,
                                              numeric::FloatToStr(f.value, sep_) + std::string(Info(panel).totalText));
        places_.Figure(cell, {FigureRef::PanelTotal, panel, 0});
    }

    void CondensedWater(Figure lm2) override
    {
        const drawing::Rect cell = canvas_.TextOut(
            305, 458, "egal à " + numeric::FloatToStr(lm2.value, sep_) + std::string(WaterField().totalText));
        places_.Figure(cell, {FigureRef::Water, 0, 0});
    }

private:
    static std::size_t Index(int panel) { return static_cast<std::size_t>(panel - 1); }
    static const CaptionPlace& Place(int panel) { return kCaptionPlaces[Index(panel)]; }
    static const Field& Info(int panel) { return PanelField(Estimate::Light, panel); }

    drawing::Canvas& canvas_;
    const char sep_;
    const Places places_;
};

}  // namespace

std::unique_ptr<FigureSink> MakeLightPainter(drawing::Canvas& canvas, char decimalSeparator, Places places)
{
    return std::make_unique<LightPainter>(canvas, decimalSeparator, std::move(places));
}

}  // namespace atmosphere
