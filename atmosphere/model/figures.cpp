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

// Captions, in the window's lines.
constexpr std::string_view kAbsorptionCaption[] = {"absorption atomique", "basse et moyenne énergie",
                                                   "(W/m2 / W/m2 / km)"};
constexpr std::string_view kDirectCaption[] = {"diffusion particulaire", "par transmission (ou directe)",
                                               "(W/m2 / W/m2 / km : absorption)"};
constexpr std::string_view kIndirectCaption[] = {"diffusion particulaire", "par reflexion (ou indirecte)",
                                                 "(W/m2 / W/m2 / km)"};
constexpr std::string_view kInfraredCaption[] = {"Infra-rouge atomique", "basse énergie", "(W/m2 / radian)",
                                                 "capteur plan 3.14 radians"};
constexpr std::string_view kCarbonDioxideCaption[] = {"presence matinale et en soirée",
                                                      "de diffraction particulière", "molecules CO2"};
constexpr std::string_view kCarbonMonoxideCaption[] = {"presence matinale et en soirée",
                                                       "de diffraction particulière", "molecules CO"};

constexpr std::string_view kRadarCaption[] = {"reflexion et diffusion", "des ondes electro-magnétiques",
                                              "(radar % nuages)"};
constexpr std::string_view kLowFrequencyCaption[] = {"petite attenuation", "des ondes electro-magnétiques",
                                                     "(gouttelettes)"};
constexpr std::string_view kWaveSpeedCaption[] = {"vitesse des", "ondes électro-magnétiques", "(m/s)"};
constexpr std::string_view kDielectricCaption[] = {"constante", "diélectrique", "(A s/V m)"};
constexpr std::string_view kPermeabilityCaption[] = {"constante de", "perméabilité magnétique", "(V s/A m)"};
constexpr std::string_view kFieldRatioCaption[] = {"importance relative H/E des", "ondes électro-magnétiques",
                                                   "(A/V)"};

constexpr std::string_view kLowSoundCaption[] = {"absorption son (f = 100 hz)"};
constexpr std::string_view kHighSoundCaption[] = {"absorption son (10000 hz)"};
constexpr std::string_view kSoundSpeedCaption[] = {"vitesse sonore(m/s)"};

constexpr char kFractionPerKm[] = "W/m2 / W/m2 / km";
constexpr char kFractionTotal[] = " W/m2 / W/m2";

const PanelInfo kLightPanels[] = {
    {"absatom", kAbsorptionCaption, kFractionPerKm, kFractionTotal},
    {"diffdir", kDirectCaption, kFractionPerKm, kFractionTotal},
    {"diffind", kIndirectCaption, kFractionPerKm, kFractionTotal},
    {"infrarouge", kInfraredCaption, "W/m2 / radian", " W/m2 au capteur"},
    {"zetaco2", kCarbonDioxideCaption, "", ""},
    {"zetaco", kCarbonMonoxideCaption, "", ""},
};

const PanelInfo kRadioPanels[] = {
    {"radar", kRadarCaption, "W/m2 / W/m2", " W/m2 / W/m2"},
    {"attbf", kLowFrequencyCaption, "W/m2 / W/m2", " W/m2 / W/m2 (f<1GHz)"},
    {"vitesse", kWaveSpeedCaption, "m/s", ""},
    {"epsilon", kDielectricCaption, "A s/V m", ""},
    {"mu", kPermeabilityCaption, "V s/A m", ""},
    {"hsure", kFieldRatioCaption, "A/V", ""},
};

const PanelInfo kSoundPanels[] = {
    {"son100hz", kLowSoundCaption, "dB", " dB "},
    {"son10000hz", kHighSoundCaption, "dB", " dB "},
    {"vitesseson", kSoundSpeedCaption, "m/s", ""},
};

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

std::span<const PanelInfo> Panels(Estimate estimate)
{
    switch (estimate) {
    case Estimate::Light: return kLightPanels;
    case Estimate::Radio: return kRadioPanels;
    case Estimate::Sound: return kSoundPanels;
    case Estimate::View: break;
    }
    return {};
}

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
    LayerArray absor;
    LayerArray absorp;

    // Panel 1: atomic absorption, the absorbed fraction of each layer.
    sink.PanelBegin(1);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(AtomicOpticalDepth(c, i));
        absor[i] = Store(AttenuatedFraction(absor[i]));
        sink.Layer(1, i, Figure::Stored(absor[i]));
    }
    double absortotal = ColumnSum(absor);
    sink.Total(1, Figure::Stored(absortotal));
    sink.PanelEnd(1);

    // Panel 4: infrared emitted per radian, and received by a flat sensor.
    sink.PanelBegin(4);
    LayerPass(sink, 4, absor, [&](int i) { return InfraredEmission(c, i); });
    absortotal = 0;
    for (int i = 1; i <= kLayers; ++i)
        absortotal = Store(kPi * absor[i] + absortotal);
    sink.Total(4, Figure::Stored(absortotal));
    sink.PanelEnd(4);

    const double tgoutte = readDroplet();
    sink.Droplet(tgoutte);

    // Panel 2: light passing through, attenuated by droplets.
    sink.PanelBegin(2);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(ScatteringDepth(c, i, tgoutte, kDirectScattering));
        absorp[i] = Store(AttenuatedFraction(absor[i]));
        sink.Layer(2, i, Figure::Stored(absorp[i]));
    }
    absortotal = ColumnSum(absor);
    absortotal = Store(AttenuatedFraction(absortotal));
    sink.Total(2, Figure::Stored(absortotal));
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
        absor[i] = Store(ScatteringDepth(c, i, tgoutte, kIndirectScattering));
        absorp[i] = Store(AttenuatedFraction(absor[i]) * layerReflection);
        sink.Layer(3, i, Figure::Stored(absorp[i]));
    }
    absortotal = ColumnSum(absor);
    absortotal = Store(AttenuatedFraction(absortotal) * PowerOf(kColumnReflection, 1));
    sink.Total(3, Figure::Stored(absortotal));
    sink.PanelEnd(3);

    // Panels 5 and 6: the carbon dioxide and monoxide of each layer.
    sink.PanelBegin(5);
    LayerPass(sink, 5, absor, [&](int i) { return c.zetaco2[i]; });
    sink.PanelEnd(5);
    sink.PanelBegin(6);
    LayerPass(sink, 6, absor, [&](int i) { return c.zetaco[i]; });
    sink.PanelEnd(6);
}

void ComputeRadio(const LayerColumn& c, const DropletReader& readDroplet, FigureSink& sink)
{
    const double tgoutte = readDroplet();
    sink.Droplet(tgoutte);
    const ElectromagneticConstants constants;
    LayerArray absor;
    LayerArray absorp;

    // Panel 1: radar waves reflected and scattered by clouds.
    sink.PanelBegin(1);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(RadarDepth(c, i, tgoutte));
        absorp[i] = Store(AttenuatedFraction(absor[i]) * kRadarLayerShare);
        sink.Layer(1, i, Figure::Stored(absorp[i]));
    }
    double absortotal = ColumnSum(absor);
    absortotal = Store(AttenuatedFraction(absortotal) * kRadarColumnShare);
    sink.Total(1, Figure::Stored(absortotal));
    sink.PanelEnd(1);

    // Panel 2: small attenuation by droplets below 1 GHz. Deliberate: the
    // fraction is multiplied by this panel's share, 1, where panel 1 has
    // 0.25 and 0.33. Multiplying by one is exact: dropping it changes nothing.
    sink.PanelBegin(2);
    for (int i = kLayers; i >= 1; --i) {
        absor[i] = Store(LowFrequencyDepth(c, i, tgoutte, constants));
        absorp[i] = Store(AttenuatedFraction(absor[i]) * 1.0L);
        sink.Layer(2, i, Figure::Stored(absorp[i]));
    }
    absortotal = ColumnSum(absor);
    absortotal = Store(AttenuatedFraction(absortotal) * 1.0L);
    sink.Total(2, Figure::Stored(absortotal));
    sink.PanelEnd(2);

    // Panels 3 to 6: what the layer's mixture of gas and water is for a wave.
    using LayerProperty = Extended (*)(const LayerColumn&, int, const ElectromagneticConstants&);
    constexpr LayerProperty kProperties[] = {WaveSpeed, DielectricConstant, Permeability, FieldRatio};
    int panel = 3;
    for (const LayerProperty property : kProperties) {
        sink.PanelBegin(panel);
        LayerPass(sink, panel, absor, [&](int i) { return property(c, i, constants); });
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
    LayerArray absor;

    // Panels 1 and 2: attenuation by droplets at 100 Hz and 10 000 Hz.
    const double frequencies[] = {f100hz, f10000hz};
    int panel = 1;
    for (const double f : frequencies) {
        sink.PanelBegin(panel);
        LayerPass(sink, panel, absor, [&](int i) { return SoundAttenuation(c, i, tgoutte, f); });
        sink.Total(panel, Figure::Stored(ColumnSum(absor)));
        sink.PanelEnd(panel);
        ++panel;
    }

    // Panel 3: the speed of sound.
    sink.PanelBegin(3);
    LayerPass(sink, 3, absor, [&](int i) { return SoundSpeed(c, i); });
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

int FigureTable::PanelCount() const
{
    return estimate_ == Estimate::View ? 3 : static_cast<int>(Panels(estimate_).size());
}

void FigureTable::Layer(int panel, int i, Figure f)
{
    layers_[Index(panel)][Index(i)] = f;
    empty_ = false;
}

void FigureTable::Total(int panel, Figure f)
{
    totals_[Index(panel)] = f;
    empty_ = false;
}

void FigureTable::Droplet(double tgoutte) { droplet_ = tgoutte; }

void FigureTable::CondensedWater(Figure lm2)
{
    water_ = lm2;
    empty_ = false;
}

void FigureTable::ViewLayer(int i, const ViewRow& row)
{
    rows_[Index(i)] = row;
    empty_ = false;
}

void FigureTable::ViewBand(int i, int band, Colour colour) { bands_[Index(i)][Index(band)] = colour; }

void TeeSink::PanelBegin(int panel)
{
    first_.PanelBegin(panel);
    second_.PanelBegin(panel);
}

void TeeSink::Layer(int panel, int i, Figure f)
{
    first_.Layer(panel, i, f);
    second_.Layer(panel, i, f);
}

void TeeSink::Total(int panel, Figure f)
{
    first_.Total(panel, f);
    second_.Total(panel, f);
}

void TeeSink::PanelEnd(int panel)
{
    first_.PanelEnd(panel);
    second_.PanelEnd(panel);
}

void TeeSink::Droplet(double tgoutte)
{
    first_.Droplet(tgoutte);
    second_.Droplet(tgoutte);
}

void TeeSink::CondensedWater(Figure lm2)
{
    first_.CondensedWater(lm2);
    second_.CondensedWater(lm2);
}

void TeeSink::ViewLayer(int i, const ViewRow& row)
{
    first_.ViewLayer(i, row);
    second_.ViewLayer(i, row);
}

void TeeSink::ViewBand(int i, int band, Colour colour)
{
    first_.ViewBand(i, band, colour);
    second_.ViewBand(i, band, colour);
}

}  // namespace atmosphere
