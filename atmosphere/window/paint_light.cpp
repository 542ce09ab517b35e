// "tr. ondes lumineuses": six panels of blue boxes, atomic absorption and
// infrared first, then, once the droplet size is read, direct and indirect
// scattering by droplets and the carbon dioxide and monoxide of each layer.
#include "atmosphere/model/droplets.h"
#include "atmosphere/window/form.h"
#include "atmosphere/model/light.h"
#include "atmosphere/window/panels.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"

using numeric::Store;

namespace atmosphere {
namespace {

const Caption kAbsorptionCaption{150, 300, 155, {"absorption atomique", "basse et moyenne énergie", "(W/m2 / W/m2 / km)"}};
const Caption kDirectCaption{
    300, 450, 305, {"diffusion particulaire", "par transmission (ou directe)", "(W/m2 / W/m2 / km : absorption)"}};
const Caption kIndirectCaption{
    450, 600, 455, {"diffusion particulaire", "par reflexion (ou indirecte)", "(W/m2 / W/m2 / km)"}};
const Caption kInfraredCaption{
    605, 750, 605, {"Infra-rouge atomique", "basse énergie", "(W/m2 / radian)", "capteur plan 3.14 radians"}};
const Caption kCarbonDioxideCaption{
    750, 900, 755, {"presence matinale et en soirée", "de diffraction particulière", "molecules CO2"}};
const Caption kCarbonMonoxideCaption{
    900, 1050, 905, {"presence matinale et en soirée", "de diffraction particulière", "molecules CO"}};

constexpr char kFractionUnit[] = " W/m2 / W/m2";

void PaintLightBox(platform::TCanvas& canvas, int panel, int i, double value, char sep)
{
    PaintBox(canvas, PanelLeft(panel), i, platform::clBlue, kPaleYellow, LightRowText(value, sep));
}

}  // namespace

void TForm1::Button3Click(platform::TObject* /*Sender*/)
{
    platform::TCanvas& canvas = *Canvas();
    const LayerColumn& c = column_;
    const char sep = decimalSeparator_;
    LayerArray absor;
    LayerArray absorp;

    // Panel 1: atomic absorption, the absorbed fraction of each layer.
    PaintCaption(canvas, kAbsorptionCaption, platform::clBlue);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(AtomicOpticalDepth(c, i));
        absor[i] = Store(AttenuatedFraction(absor[i]));
        PaintLightBox(canvas, 1, i, absor[i], sep);
    }
    double absortotal = ColumnSum(absor);
    PaintTotal(canvas, 155, kTotalTop, numeric::FloatToStr(absortotal, sep) + kFractionUnit);

    // Panel 4: infrared emitted per radian, and received by a flat sensor.
    PaintCaption(canvas, kInfraredCaption, platform::clBlue);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(InfraredEmission(c, i));
        PaintLightBox(canvas, 4, i, absor[i], sep);
    }
    absortotal = 0;
    for (int i = 1; i <= kLayers; ++i)
        absortotal = Store(3.1416L * absor[i] + absortotal);
    PaintTotal(canvas, 605, kTotalTop, numeric::FloatToStr(absortotal, sep) + " W/m2 au capteur");

    const double tgoutte = ReadDropletSize();

    // Panel 2: light passing through, attenuated by droplets.
    PaintCaption(canvas, kDirectCaption, platform::clBlue);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(ScatteringDepth(c, i, tgoutte, kDirectScattering));
        absorp[i] = Store(AttenuatedFraction(absor[i]));
        PaintLightBox(canvas, 2, i, absorp[i], sep);
    }
    absortotal = ColumnSum(absor);
    absortotal = Store(AttenuatedFraction(absortotal));
    PaintTotal(canvas, 305, kTotalTop, numeric::FloatToStr(absortotal, sep) + kFractionUnit);
    double lm2 = 0;
    for (int i = 1; i <= kLayers; ++i)
        lm2 = Store(static_cast<long double>(c.zetah2ols[i]) * c.li[i] + lm2);
    canvas.TextOut(305, 458, "egal à " + numeric::FloatToStr(lm2, sep) + " l/m2 ou mm H2O");

    // Panel 3: light sent back by the droplets.
    PaintCaption(canvas, kIndirectCaption, platform::clBlue);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(ScatteringDepth(c, i, tgoutte, kIndirectScattering));
        absorp[i] = Store(AttenuatedFraction(absor[i]) * PowerOf(kLayerReflection, 1));
        PaintLightBox(canvas, 3, i, absorp[i], sep);
    }
    absortotal = ColumnSum(absor);
    absortotal = Store(AttenuatedFraction(absortotal) * PowerOf(kColumnReflection, 1));
    PaintTotal(canvas, 455, kTotalTop, numeric::FloatToStr(absortotal, sep) + kFractionUnit);

    // Panels 5 and 6: the carbon dioxide and monoxide of each layer.
    PaintCaption(canvas, kCarbonDioxideCaption, platform::clBlue);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = c.zetaco2[i];
        PaintLightBox(canvas, 5, i, absor[i], sep);
    }
    PaintCaption(canvas, kCarbonMonoxideCaption, platform::clBlue);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = c.zetaco[i];
        PaintLightBox(canvas, 6, i, absor[i], sep);
    }
}

}  // namespace atmosphere
