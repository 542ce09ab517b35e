// "tr. ondes sonores": three columns of red bands: sound attenuation by
// droplets at 100 Hz and at 10 000 Hz with their decibel totals, and the
// speed of sound of each layer.
#include "atmosphere/window/form.h"
#include "atmosphere/window/panels.h"
#include "atmosphere/model/sound.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"

using numeric::Store;

namespace atmosphere {
namespace {

// One attenuation column: the frequency given to SoundAttenuation, and the left edge x0 from which
// the bands, the total and the title are placed.
struct AttenuationPass {
    double frequency;
    int x0;
    const char* title;
};

void PaintSoundBand(platform::TCanvas& canvas, int x0, int i, double value, char sep)
{
    PaintBox(canvas, x0, i, platform::clRed, platform::clWhite, numeric::FloatToStr(value, sep));
}

}  // namespace

void TForm1::Button5Click(platform::TObject* /*Sender*/)
{
    const double f100hz = kLowSoundFrequency;
    const double f10000hz = kHighSoundFrequency;
    // Read once before the passes, so that both frequencies are computed for the same droplet
    // size.
    const double tgoutte = ReadDropletSize();
    platform::TCanvas& canvas = *Canvas();
    const LayerColumn& c = column_;
    const char sep = decimalSeparator_;
    LayerArray absor;
    LayerArray absorp;

    const AttenuationPass passes[] = {
        {f100hz, PanelLeft(1), "absorption son (f = 100 hz)"},
        {f10000hz, PanelLeft(2), "absorption son (10000 hz)"},
    };
    for (const AttenuationPass& pass : passes) {
        for (int i = kLayers; i >= 1; --i) {
            // Each pass refills layers 20 to 1 of absor before ColumnSum reads it, so a total
            // holds nothing of the pass before.
            absor[i] = Store(SoundAttenuation(c, i, tgoutte, pass.frequency));
            absorp[i] = absor[i];
            PaintSoundBand(canvas, pass.x0, i, absorp[i], sep);
        }
        // The layers' attenuations are summed as they stand, without AttenuatedFraction: decibels
        // are logarithmic, so losses in series add up.
        const double absortotal = ColumnSum(absor);
        PaintTotal(canvas, pass.x0 + kTextInset, kTotalTop, numeric::FloatToStr(absortotal, sep) + " dB ");
        canvas.TextOut(pass.x0 + kTextInset, 434, pass.title);
    }

    for (int i = kLayers; i >= 1; --i) {
        absorp[i] = Store(SoundSpeed(c, i));
        PaintSoundBand(canvas, PanelLeft(3), i, absorp[i], sep);
    }
    // Speeds have no total; its place under column 3, at x 455, takes the column's title and unit.
    PaintTotal(canvas, PanelLeft(3) + kTextInset, kTotalTop, "vitesse sonore(m/s)");
}

}  // namespace atmosphere
