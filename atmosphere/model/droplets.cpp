#include "atmosphere/model/droplets.h"

#include "numeric/faults.h"
#include "numeric/numtext.h"

using numeric::Extended;
using numeric::Store;

namespace atmosphere {

DropletReading ReadDroplet(std::string_view text, char decimalSeparator)
{
    // Read inside the caller's computation, whose flags are clear here: in
    // the light estimate's click it comes after two panels, whose every value
    // was stored (each store checks the flags and a fault stops the click),
    // and whose painting the toolkit did as foreign arithmetic; the command
    // line reads its sizes inside one computation, Python inside one opened
    // once the sizes' texts are made.
    DropletReading reading;
    reading.millimetres = numeric::StrToFloat(text, decimalSeparator);
    const double typed = Store(0.001L * reading.millimetres);
    double tgoutte = typed;
    if (Extended(tgoutte) < kSmallestDroplet)
        tgoutte = Store(kSmallestDroplet);
    if (Extended(tgoutte) > kLargestDroplet)
        tgoutte = Store(kLargestDroplet);
    reading.tgoutte = tgoutte;
    reading.clamped = tgoutte != typed;
    return reading;
}

Extended DropletCount(const LayerColumn& c, int i, double tgoutte)
{
    return Extended(c.rhoi[i]) * 1000.0L * (Extended(c.zetah2ols[i]) / 18.0L * 3.0L) * 6e23L * kMoleculeVolume /
           (Extended(0.5236L) * tgoutte * tgoutte * tgoutte);
}

}  // namespace atmosphere
