#include "atmosphere/model/figures.h"

#include "atmosphere/model/constants.h"
#include "atmosphere/model/light.h"
#include "atmosphere/model/radio.h"
#include "atmosphere/model/sound.h"
#include "atmosphere/model/view.h"
#include "numeric/faults.h"

using numeric::Extended;
using numeric::Store;

namespace atmosphere {
namespace {

// The radar waves a cloud sends back, of a layer and of the column.
constexpr Extended kRadarLayerShare = 0.25L;
constexpr Extended kRadarColumnShare = 0.33L;

// Each layer's figure of a panel, layer 20 down to 1, stored and handed on.
template <class LayerValue>
void LayerPass(FigureSink& sink, int panel, LayerArray& values, LayerValue value)
{
    for (int i = kLayers; i >= 1; --i) {
        values[i] = Store(value(i));
        sink.Layer(panel, i, Figure::Stored(values[i]));
    }
}

}  // namespace

void ComputeView(const LayerColumn& c, FigureSink& sink)
{
    for (int i = kLayers; i >= 1; --i) {
        ViewRow row;
        row.altitude = i;
        row.pressure = Figure::Unstored(Extended(c.pi[i]) / 100000.0L);
        row.temperature = Figure::Unstored(Extended(c.tempi[i]) - 273.15L);
        row.cloud = Figure::Stored(c.zetah2ols[i]);
        row.labelColour = LabelColour(c, i);
        sink.ViewLayer(i, row);
        for (int band = 1; band <= 3; ++band)
            sink.ViewBand(i, band, BandColour(c, i, band));
    }
}

void ComputeLight(const LayerColumn& c, const DropletReader& readDroplet, FigureSink& sink)
{
    // Panel 1: atomic absorption, the absorbed fraction of each layer, and
    // their sum over the column.
    LayerArray absorbed;
    sink.PanelBegin(1);
    for (int i = kLayers; i >= 1; --i) {
        absorbed[i] = Store(AtomicOpticalDepth(c, i));
        absorbed[i] = Store(AttenuatedFraction(absorbed[i]));
        sink.Layer(1, i, Figure::Stored(absorbed[i]));
    }
    const double absorbedSum = ColumnSum(absorbed);
    sink.Total(1, Figure::Stored(absorbedSum));
    sink.PanelEnd(1);

    // Panel 4: infrared emitted per radian, and received by a flat sensor.
    LayerArray emitted;
    sink.PanelBegin(4);
    LayerPass(sink, 4, emitted, [&](int i) { return InfraredEmission(c, i); });
    double received = 0;
    for (int i = 1; i <= kLayers; ++i)
        received = Store(kPi * emitted[i] + received);
    sink.Total(4, Figure::Stored(received));
    sink.PanelEnd(4);

    const double tgoutte = readDroplet();
    sink.Droplet(tgoutte);

    // Panels 2 and 3 from the droplets' optical depth of each layer: the
    // fraction a layer attenuates, and that of the whole column's depth.
    LayerArray depth;
    LayerArray fraction;

    // Panel 2: light passing through, attenuated by droplets.
    sink.PanelBegin(2);
    for (int i = kLayers; i >= 1; --i) {
        depth[i] = Store(ScatteringDepth(c, i, tgoutte, kDirectScattering));
        fraction[i] = Store(AttenuatedFraction(depth[i]));
        sink.Layer(2, i, Figure::Stored(fraction[i]));
    }
    const double directDepth = ColumnSum(depth);
    sink.Total(2, Figure::Stored(Store(AttenuatedFraction(directDepth))));
    double lm2 = 0;
    for (int i = 1; i <= kLayers; ++i)
        lm2 = Store(Extended(c.zetah2ols[i]) * c.li[i] + lm2);
    sink.CondensedWater(Figure::Stored(lm2));
    sink.PanelEnd(2);

    // Panel 3: light sent back by the droplets, once reflected. Deliberate:
    // the reflection factors are powers, 0.25^k and 0.33^k, computed as
    // exp(ln(x) * k) for one reflection. With the correctly rounded Exp and
    // Ln they give back 0.25 and 0.33 exactly, so writing the constants
    // instead changes no figure today; with another Exp or Ln the last bits
    // of this panel's figures could move.
    const Extended layerReflection = PowerOf(kLayerReflection, 1);
    sink.PanelBegin(3);
    for (int i = kLayers; i >= 1; --i) {
        depth[i] = Store(ScatteringDepth(c, i, tgoutte, kIndirectScattering));
        fraction[i] = Store(AttenuatedFraction(depth[i]) * layerReflection);
        sink.Layer(3, i, Figure::Stored(fraction[i]));
    }
    const double indirectDepth = ColumnSum(depth);
    sink.Total(3, Figure::Stored(Store(AttenuatedFraction(indirectDepth) * PowerOf(kColumnReflection, 1))));
    sink.PanelEnd(3);

    // Panels 5 and 6: the carbon dioxide and monoxide of each layer.
    LayerArray gas;
    sink.PanelBegin(5);
    LayerPass(sink, 5, gas, [&](int i) { return c.zetaco2[i]; });
    sink.PanelEnd(5);
    sink.PanelBegin(6);
    LayerPass(sink, 6, gas, [&](int i) { return c.zetaco[i]; });
    sink.PanelEnd(6);
}

void ComputeRadio(const LayerColumn& c, const DropletReader& readDroplet, FigureSink& sink)
{
    const double tgoutte = readDroplet();
    sink.Droplet(tgoutte);
    const ElectromagneticConstants constants;
    // Panels 1 and 2 from the droplets' optical depth of each layer: the
    // fraction a layer attenuates, and that of the whole column's depth.
    LayerArray depth;
    LayerArray fraction;

    // Panel 1: radar waves reflected and scattered by clouds.
    sink.PanelBegin(1);
    for (int i = kLayers; i >= 1; --i) {
        depth[i] = Store(RadarDepth(c, i, tgoutte));
        fraction[i] = Store(AttenuatedFraction(depth[i]) * kRadarLayerShare);
        sink.Layer(1, i, Figure::Stored(fraction[i]));
    }
    const double radarDepth = ColumnSum(depth);
    sink.Total(1, Figure::Stored(Store(AttenuatedFraction(radarDepth) * kRadarColumnShare)));
    sink.PanelEnd(1);

    // Panel 2: small attenuation by droplets below 1 GHz. Deliberate: the
    // fraction is multiplied by this panel's share, 1, where panel 1 has
    // 0.25 and 0.33. Multiplying by one is exact: dropping it changes nothing.
    sink.PanelBegin(2);
    for (int i = kLayers; i >= 1; --i) {
        depth[i] = Store(LowFrequencyDepth(c, i, tgoutte, constants));
        fraction[i] = Store(AttenuatedFraction(depth[i]) * 1.0L);
        sink.Layer(2, i, Figure::Stored(fraction[i]));
    }
    const double lowFrequencyDepth = ColumnSum(depth);
    sink.Total(2, Figure::Stored(Store(AttenuatedFraction(lowFrequencyDepth) * 1.0L)));
    sink.PanelEnd(2);

    // Panels 3 to 6: what the layer's mixture of gas and water is for a wave.
    using LayerProperty = Extended (*)(const LayerColumn&, int, const ElectromagneticConstants&);
    constexpr LayerProperty kProperties[] = {WaveSpeed, DielectricConstant, Permeability, FieldRatio};
    LayerArray property;
    int panel = 3;
    for (const LayerProperty propertyOf : kProperties) {
        sink.PanelBegin(panel);
        LayerPass(sink, panel, property, [&](int i) { return propertyOf(c, i, constants); });
        sink.PanelEnd(panel);
        ++panel;
    }
}

void ComputeSound(const LayerColumn& c, const DropletReader& readDroplet, FigureSink& sink)
{
    const double f100hz = kLowSoundFrequency;
    const double f10000hz = kHighSoundFrequency;
    const double tgoutte = readDroplet();
    sink.Droplet(tgoutte);

    // Panels 1 and 2: attenuation by droplets at 100 Hz and 10 000 Hz, in
    // decibels, which add up over the column.
    LayerArray attenuation;
    const double frequencies[] = {f100hz, f10000hz};
    int panel = 1;
    for (const double f : frequencies) {
        sink.PanelBegin(panel);
        LayerPass(sink, panel, attenuation, [&](int i) { return SoundAttenuation(c, i, tgoutte, f); });
        sink.Total(panel, Figure::Stored(ColumnSum(attenuation)));
        sink.PanelEnd(panel);
        ++panel;
    }

    // Panel 3: the speed of sound.
    LayerArray speed;
    sink.PanelBegin(3);
    LayerPass(sink, 3, speed, [&](int i) { return SoundSpeed(c, i); });
    sink.PanelEnd(3);
}

void Compute(Estimate estimate, const LayerColumn& c, const DropletReader& readDroplet, FigureSink& sink)
{
    switch (estimate) {
    case Estimate::View: return ComputeView(c, sink);
    case Estimate::Light: return ComputeLight(c, readDroplet, sink);
    case Estimate::Radio: return ComputeRadio(c, readDroplet, sink);
    case Estimate::Sound: return ComputeSound(c, readDroplet, sink);
    }
}

}  // namespace atmosphere
