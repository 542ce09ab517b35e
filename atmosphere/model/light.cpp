#include "atmosphere/model/light.h"

#include "atmosphere/model/droplets.h"
#include "numeric/numtext.h"

#include <cmath>

namespace atmosphere {
namespace {
constexpr long double kPi = 3.1416L;
constexpr long double kAvogadro = 6e+23L;
constexpr long double kCrossSection = 1e-16L;  // m2, one atom's
constexpr long double kStefanBoltzmann = 5.67e-08L;
constexpr std::size_t kRowTextWidth = 10;
}  // namespace

long double AtomsPerCubicMetre(const LayerColumn& c, int i)
{
    // Moles of atoms per gram of the mixture: fraction / molar mass * atoms.
    const long double S = c.zetan2[i] / 28.0L * 2.0L + c.zetao2[i] / 32.0L * 2.0L +
                          c.zetaco[i] / 28.0L * 2.0L + c.zetaco2[i] / 44.0L * 3.0L +
                          c.zetanox[i] / 30.0L * 2.0L + c.zetah2ovap[i] / 18.0L * 3.0L +
                          c.zetah2ols[i] / 18.0L * 3.0L;
    return S * (c.rhoi[i] * 1000.0L) * kAvogadro;
}

long double AtomicOpticalDepth(const LayerColumn& c, int i)
{
    return kCrossSection * kCrossSection * (AtomsPerCubicMetre(c, i) * kPi) * c.li[i];
}

long double InfraredEmission(const LayerColumn& c, int i)
{
    const long double E =
        kCrossSection * kCrossSection * (AtomsPerCubicMetre(c, i) * 4.0L * kPi) * kStefanBoltzmann;
    const long double T = c.tempi[i];
    return T * T * (T * T) * E / 4.0L / kPi * c.li[i];
}

long double ScatteringDepth(const LayerColumn& c, int i, double tgoutte, long double factor)
{
    return DropletCount(c, i, tgoutte) / (1.0L / tgoutte / tgoutte) * factor * c.li[i];
}

long double PowerOf(long double base, int k)
{
    return expl(logl(base) * k);
}

std::string LightRowText(long double value, char decimalSeparator)
{
    std::string text = numeric::FloatToStr(value, decimalSeparator);
    if (text.size() <= kRowTextWidth)
        return text;
    const std::size_t separator = text.find(decimalSeparator);
    if (text.find('E') == std::string::npos && separator != std::string::npos && separator < kRowTextWidth) {
        text.resize(kRowTextWidth);
        return text;
    }
    for (int precision = numeric::kGeneralPrecision - 1; precision > 1; --precision) {
        text = numeric::FormatGeneral(value, precision, decimalSeparator);
        if (text.size() <= kRowTextWidth)
            return text;
    }
    return numeric::FormatGeneral(value, 1, decimalSeparator);
}

}  // namespace atmosphere
