// "vue atmosphere": each layer as three shaded bands with its altitude,
// pressure, temperature and cloud-water labels, from layer 20 down to layer 1.
#include "atmosphere/window/form.h"
#include "atmosphere/window/panels.h"
#include "atmosphere/model/view.h"
#include "numeric/numtext.h"

namespace atmosphere {

void TForm1::Button2Click(platform::TObject* /*Sender*/)
{
    platform::TCanvas& canvas = *Canvas();
    const LayerColumn& c = column_;
    const char sep = decimalSeparator_;
    for (int i = kLayers; i >= 1; --i) {
        const int labelTop = 427 - 20 * i;
        for (int band = 1; band <= 3; ++band) {
            const platform::TColor colour = BandColour(c, i, band);
            const int x0 = PanelLeft(band);
            canvas.SetPenColor(colour);
            canvas.SetBrushColor(colour);
            canvas.Rectangle(x0, RowTop(i), x0 + kColumnWidth, RowBottom(i));
            canvas.SetFontName(kPanelFont);
            canvas.SetFontSize(kPanelFontSize);
            canvas.SetFontColor(LabelColour(c, i));
            canvas.SetBrushStyleClear();
            const int textLeft = x0 + kTextInset;
            switch (band) {
            case 1:
                canvas.TextOut(textLeft, labelTop, "altitude : 1000 m * " + numeric::IntToStr(i));
                break;
            case 2:
                canvas.TextOut(textLeft, labelTop,
                               "pression : bar * " + numeric::FloatToStr(c.pi[i] / 100000.0L, sep));
                break;
            default:
                canvas.TextOut(textLeft, labelTop,
                               "temperature :°C * " + numeric::FloatToStr(c.tempi[i] - 273.15L, sep));
                canvas.TextOut(PanelLeft(4) + kTextInset, labelTop,
                               "conc nuage : " + numeric::FloatToStr(c.zetah2ols[i], sep));
                break;
            }
        }
    }
}

}  // namespace atmosphere
