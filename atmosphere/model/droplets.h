// Cloud droplets: the droplet diameter typed by the user and the number of
// droplets per cubic metre of a layer.
#pragma once

#include "atmosphere/model/column.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace atmosphere {

// Smallest and largest droplet diameter the estimates use, in metres.
inline constexpr numeric::Extended kSmallestDroplet = 0.0001L;
inline constexpr numeric::Extended kLargestDroplet = 0.002L;

// Volume of the water molecule's share in a cubic metre: the product
// 3.107e-10 * 3.107e-10 * 3.107e-10 formed once, in extended precision.
inline constexpr numeric::Extended kMoleculeVolume = numeric::Extended(3.107e-10L) * 3.107e-10L * 3.107e-10L;

// A droplet size read from its text: the number typed, in millimetres, as
// read; `tgoutte`, the diameter the estimates use, in metres; and whether
// holding it to 0.1 mm .. 2 mm changed it.
struct DropletReading {
    numeric::Extended millimetres = 0.0L;
    double tgoutte = 0;
    bool clamped = false;
};

// Reads the diameter typed in millimetres: `tgoutte` is its thousandth,
// clamped to 0.1 mm .. 2 mm. Raises the conversion error for a text that is
// not a number and the overflow error when its thousandth does not fit a
// double.
DropletReading ReadDroplet(std::string_view text, char decimalSeparator);

// `tgoutte` alone, as the estimates read it.
inline double DropletSize(std::string_view text, char decimalSeparator)
{
    return ReadDroplet(text, decimalSeparator).tgoutte;
}

// N(i): droplets per cubic metre of layer i, for droplets of diameter
// tgoutte: the condensed water's molecules over the molecules of one droplet
// (0.5236 * tgoutte^3 being its volume).
numeric::Extended DropletCount(const LayerColumn& c, int i, double tgoutte);

}  // namespace atmosphere
