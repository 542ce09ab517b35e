// "tr. ondes élec.-méc.": six panels of lime boxes: radar and below-1-GHz
// attenuation by droplets with their totals, then the wave speed, dielectric
// constant, permeability and field ratio of each layer.
#include "atmosphere/window/form.h"
#include "atmosphere/window/panels.h"
#include "atmosphere/model/radio.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"

using numeric::Store;

namespace atmosphere {
namespace {

const Caption kRadarCaption{
    150, 300, 155, {"reflexion et diffusion", "des ondes electro-magnétiques", "(radar % nuages)"}};
const Caption kLowFrequencyCaption{
    300, 450, 305, {"petite attenuation", "des ondes electro-magnétiques", "(gouttelettes)"}};

using LayerProperty = long double (*)(const LayerColumn&, int, const ElectromagneticConstants&);

struct PropertyPanel {
    LayerProperty value;
    Caption caption;
};

const PropertyPanel kPropertyPanels[] = {
    {WaveSpeed, {450, 600, 455, {"vitesse des", "ondes électro-magnétiques", "(m/s)"}}},
    {DielectricConstant, {600, 750, 605, {"constante", "diélectrique", "(A s/V m)"}}},
    {Permeability, {750, 900, 755, {"constante de", "perméabilité magnétique", "(V s/A m)"}}},
    {FieldRatio, {900, 1050, 905, {"importance relative H/E des", "ondes électro-magnétiques", "(A/V)"}}},
};

void PaintRadioBox(platform::TCanvas& canvas, int x0, int i, double value, char sep)
{
    PaintBox(canvas, x0, i, platform::clLime, kPaleYellow, numeric::FloatToStr(value, sep));
}

}  // namespace

void TForm1::Button4Click(platform::TObject* /*Sender*/)
{
    const double tgoutte = ReadDropletSize();
    const ElectromagneticConstants constants;
    platform::TCanvas& canvas = *Canvas();
    const LayerColumn& c = column_;
    const char sep = decimalSeparator_;
    LayerArray absor;
    LayerArray absorp;

    // Panel 1: radar waves reflected and scattered by clouds.
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(RadarDepth(c, i, tgoutte));
        absorp[i] = Store(AttenuatedFraction(absor[i]) * 0.25L);
        PaintRadioBox(canvas, PanelLeft(1), i, absorp[i], sep);
    }
    double absortotal = ColumnSum(absor);
    absortotal = Store(AttenuatedFraction(absortotal) * 0.33L);
    PaintTotal(canvas, 155, kTotalTop, numeric::FloatToStr(absortotal, sep) + " W/m2 / W/m2");

    // Panel 2: small attenuation by droplets below 1 GHz.
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(LowFrequencyDepth(c, i, tgoutte, constants));
        absorp[i] = Store(AttenuatedFraction(absor[i]) * 1.0L);
        PaintRadioBox(canvas, PanelLeft(2), i, absorp[i], sep);
    }
    absortotal = ColumnSum(absor);
    absortotal = Store(AttenuatedFraction(absortotal) * 1.0L);
    PaintTotal(canvas, 305, kTotalTop, numeric::FloatToStr(absortotal, sep) + " W/m2 / W/m2 (f<1GHz)");

    PaintCaption(canvas, kRadarCaption, platform::clBlue);
    PaintCaption(canvas, kLowFrequencyCaption, platform::clBlue);

    // Panels 3 to 6: what the layer's mixture of gas and water is for a wave.
    for (const PropertyPanel& panel : kPropertyPanels) {
        for (int i = kLayers; i >= 1; --i) {
            absor[i] = Store(panel.value(c, i, constants));
            PaintRadioBox(canvas, panel.caption.stripLeft, i, absor[i], sep);
        }
        PaintCaption(canvas, panel.caption, platform::clLime);
    }
}

}  // namespace atmosphere
