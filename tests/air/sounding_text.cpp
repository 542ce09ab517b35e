/*
 * Turns a standard atmosphere into the text of a sounding, either a listing in columns of 7
 * characters or a CSV. Both writers take their levels from Levels, which works in Extended and SI
 * units and stores doubles in the units to be printed. Fixed then rounds each number once, as it
 * becomes text, so the two kinds differ only in decimals and layout. Nothing is kept between
 * calls.
 */
#include "sounding_text.h"

#include "atmosphere/air/moist_air.h"
#include "numeric/faults.h"

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

namespace skycalc_test {
namespace {

using atmosphere::StandardAir;
using numeric::Extended;
using numeric::Store;

constexpr Extended kCelsiusZero = 273.15L;
// A whole number, so adding it again and again gathers no rounding error and the heights stay
// exact multiples of 500.
constexpr Extended kStep = 500.0L;              // m between levels
constexpr Extended kPoissonExponent = 0.2857L;  // R / cp of dry air
constexpr Extended kLatentHeat = 2.501e6L;      // J/kg
constexpr Extended kHeatCapacity = 1005.7L;     // J/(kg K)

// One level of the listing, in its units.
struct Level {
    double pressure;                 // hPa
    double height;                   // m
    double temperature;              // °C
    // Empty where the air holds no vapour; the listing then leaves the column blank while the
    // humidity prints as 0.
    std::optional<double> dewPoint;  // °C
    double humidity;                 // %
    double mixing;                   // g/kg
    double theta, thetaE, thetaV;    // K
};

std::vector<Level> Levels(const atmosphere::StandardAtmosphere& atmosphere)
{
    std::vector<Level> levels;
    // Both ends are included. z stays between 0 and kColumnHeight, where StandardAirAt gives a
    // value, so its result is dereferenced without a test.
    for (Extended z = 0.0L; z <= Extended(atmosphere::kColumnHeight); z = z + kStep) {
        const StandardAir air = *atmosphere::StandardAirAt(atmosphere, z);
        // A sonde's humidity is never above saturation over water: where the
        // standard's vapour is more (the mean annual atmosphere's at 11 km),
        // it says saturated.
        const Extended saturated = atmosphere::SaturationVapourPressure(air.temperature);
        const Extended standard = atmosphere::VapourPressureOfDensity(air.vapourDensity, air.temperature);
        const Extended e = standard < saturated ? standard : saturated;
        const Extended epsilon = atmosphere::kWaterMolarMass / atmosphere::kDryAirMolarMass;
        // Mass of vapour per mass of dry air, hence the division by the dry part of the pressure:
        // 1000 Pa of vapour in 100000 Pa gives about 0.622 * 1000 / 99000 = 0.0063, printed as
        // 6.28.
        const Extended mixing = epsilon * e / (air.pressure - e);
        // The power (100000 / p)^0.2857, taken through Ln and Exp: air at 250 K and 50000 Pa gives
        // about 250 * 1.219 = 305 K.
        const Extended theta =
            air.temperature * numeric::Exp(numeric::Ln(Extended(100000.0L) / air.pressure) * kPoissonExponent);
        // The doubles start without a value, so each must be set before push_back; only dewPoint
        // starts out empty.
        Level level;
        level.pressure = Store(air.pressure / 100.0L);
        level.height = Store(z);
        level.temperature = Store(air.temperature - kCelsiusZero);
        if (e > 0.0L)
            level.dewPoint = Store(atmosphere::DewPoint(e) - kCelsiusZero);
        level.humidity = Store(Extended(100.0L) * e / saturated);
        level.mixing = Store(mixing * 1000.0L);
        level.theta = Store(theta);
        // Uses the local mixing, in kg/kg, not level.mixing, which is already in g/kg and would
        // make the exponent a thousand times too large.
        level.thetaE = Store(theta * numeric::Exp(kLatentHeat * mixing / (kHeatCapacity * air.temperature)));
        level.thetaV = Store(theta * (Extended(1.0L) + Extended(0.61L) * mixing));
        levels.push_back(level);
    }
    return levels;
}

// A field right-aligned in 7 characters.
std::string Column(std::string_view text)
{
    // An empty text gives 7 blanks, which keeps the later columns in place.
    return std::string(text.size() < 7 ? 7 - text.size() : 0, ' ') + std::string(text);
}

}  // namespace

std::string Fixed(double value, int decimals)
{
    std::array<char, 64> buffer;
    // to_chars writes no terminating zero, so the text is built up to end; a number too long for
    // the buffer becomes "?".
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    std::string text = error == std::errc() ? std::string(buffer.data(), end) : std::string("?");
    // Only a text made of nothing but "-", "0" and "." loses its sign: -0.04 to one decimal gives
    // "0.0", while "-0.1" keeps it.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);  // no "-0.0"
    return text;
}

std::string SoundingListing(const atmosphere::StandardAtmosphere& atmosphere)
{
    const std::string dashes(77, '-');
    std::string text = "00000 SKYC Sondage fait de l'" + std::string(atmosphere.name) + "\n" + dashes + "\n";
    for (const std::string_view name :
         {"PRES", "HGHT", "TEMP", "DWPT", "RELH", "MIXR", "DRCT", "SKNT", "THTA", "THTE", "THTV"})
        text += Column(name);
    text += "\n";
    for (const std::string_view unit : {"hPa", "m", "C", "C", "%", "g/kg", "deg", "knot", "K", "K", "K"})
        text += Column(unit);
    text += "\n" + dashes + "\n";
    for (const Level& level : Levels(atmosphere)) {
        // The values must follow the order of the names above, as only their position tells them
        // apart. The two empty columns hold the places of DRCT and SKNT. A pressure of 1013.25 is
        // printed as " 1013.2", the half going to the even digit.
        std::string line =
            Column(Fixed(level.pressure, 1)) + Column(Fixed(level.height, 0)) + Column(Fixed(level.temperature, 1)) +
            Column(level.dewPoint ? Fixed(*level.dewPoint, 1) : std::string()) + Column(Fixed(level.humidity, 0)) +
            Column(Fixed(level.mixing, 2)) + Column("") + Column("") + Column(Fixed(level.theta, 1)) +
            Column(Fixed(level.thetaE, 1)) + Column(Fixed(level.thetaV, 1));
        text += line + "\n";
    }
    text += "Informations de la station et indices du sondage\n";
    text += "                         Identifiant de la station: SKYC\n";
    text += "                             Altitude de la station: 0\n";
    return text;
}

std::string SoundingCsv(const atmosphere::StandardAtmosphere& atmosphere)
{
    // Works on its own copy. Fixed writes no thousands separator, so the one "." it can hold is
    // the decimal mark.
    const auto comma = [](std::string text) {
        for (char& c : text)
            c = c == '.' ? ',' : c;
        return text;
    };
    std::string text = "hauteur (m);pression (hPa);température (°C);humidité relative (%)\r\n";
    // The dry US 1976 atmosphere at sea level gives "0;1013,25;15,00;0,0".
    for (const Level& level : Levels(atmosphere))
        text += Fixed(level.height, 0) + ";" + comma(Fixed(level.pressure, 2)) + ";" +
                comma(Fixed(level.temperature, 2)) + ";" + comma(Fixed(level.humidity, 1)) + "\r\n";
    return text;
}

}  // namespace skycalc_test
