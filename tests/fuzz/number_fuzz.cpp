// Fuzz target: the number text of any finite extended value. At most 24
// characters; read back with the same separator it gives the value rounded
// to 15 significant digits (zero for a value too small for the extended
// range); a number cut to a box 10 characters wide never exceeds them.
#include "atmosphere/catalogue/box_text.h"
#include "numeric/numtext.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 11)
        return 0;
    long double value = 0;
    std::memcpy(&value, data, 10);
    std::uint16_t signExponent = 0;
    std::memcpy(&signExponent, data + 8, 2);
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, data, 8);
    // Encodings no arithmetic produces (unnormals, pseudo-denormals) are left out.
    if (((signExponent & numeric::kExtendedMaxBiased) != 0) != ((mantissa >> 63) != 0))
        return 0;
    if (!std::isfinite(value))
        return 0;
    const char sep = (data[10] & 1) ? ',' : '.';

    const std::string text = numeric::FloatToStr(value, sep);
    if (text.size() > 24 || text.empty())
        std::abort();

    // The value rounded to 15 significant digits, by the standard library.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    long double rounded = 0;
    const auto read = std::from_chars(buf, written.ptr, rounded);
    if (read.ec == std::errc::result_out_of_range)
        rounded = 0;  // below the normal range: reads as zero
    else if (read.ec != std::errc())
        std::abort();
    if (std::fabs(rounded) < LDBL_MIN)
        rounded = 0;

    const long double back = static_cast<long double>(numeric::StrToFloat(text, sep));
    if (back != rounded)
        std::abort();

    if (atmosphere::CutNumberText(value, 10, sep).size() > 10)
        std::abort();
    return 0;
}
