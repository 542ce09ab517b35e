#include "atmosphere/sweep/droplet_sizes.h"

#include "numeric/errors.h"
#include "numeric/numtext.h"

#include <string>

namespace atmosphere {
namespace {

// The model's number type, numeric::Extended (the 80-bit extended format),
// as numeric reads a number into it: the sweep's sizes FROM + k * STEP are
// formed in it, never in double.
using Number = numeric::Extended;

std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

// Refuses one size more than `most`, before its text is read.
void CheckRoom(const std::vector<DropletReading>& sizes, std::size_t most)
{
    if (sizes.size() >= most)
        throw SizesError("trop de tailles de goutte : " + std::to_string(most) + " au plus");
}

// One of a sweep's three numbers: a text that is not a number makes the
// sweep malformed, as a missing number does (a number too large for the
// extended type overflows, as a size does).
Number SweepNumber(std::string_view sweep, std::string_view text, MarkPolicy policy, char separator)
{
    try {
        return numeric::StrToFloat(text, MarkOf(text, policy, separator));
    } catch (const numeric::EConvertError&) {
        throw SizesError("balayage incorrect " + Quoted(sweep) + " : DE:A:PAS attendu, " +
                         (text.empty() ? std::string("un nombre manque") : Quoted(text) + " n'est pas un nombre"));
    }
}

void AppendSweep(std::string_view sweep, MarkPolicy policy, char separator, std::vector<DropletReading>& sizes,
                 std::size_t most)
{
    std::string_view sections[3];
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = sweep.find(':', start);
        if (count == 3)
            throw SizesError("balayage incorrect " + Quoted(sweep) + " : DE:A:PAS attendu");
        sections[count++] = sweep.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    if (count != 3)
        throw SizesError("balayage incorrect " + Quoted(sweep) + " : DE:A:PAS attendu");

    const Number from = SweepNumber(sweep, sections[0], policy, separator);
    const Number to = SweepNumber(sweep, sections[1], policy, separator);
    const Number step = SweepNumber(sweep, sections[2], policy, separator);
    if (!(step > Number(0)))
        throw SizesError("balayage " + Quoted(sweep) + " : le pas doit être positif");
    if (!(from <= to))
        throw SizesError("balayage " + Quoted(sweep) + " : le début dépasse la fin");

    const Number last = to + step / Number(1000000);
    for (long long k = 0;; ++k) {
        const Number size = from + Number(k) * step;
        if (!(size <= last))
            break;
        CheckRoom(sizes, most);
        sizes.push_back(ReadDroplet(numeric::FloatToStr(size, separator), separator));
    }
}

}  // namespace

char MarkOf(std::string_view text, MarkPolicy policy, char separator)
{
    constexpr auto npos = std::string_view::npos;
    switch (policy) {
    case MarkPolicy::Separator: return separator;
    case MarkPolicy::SeparatorOrPoint:
        return separator != '.' && text.find(separator) == npos && text.find('.') != npos ? '.' : separator;
    case MarkPolicy::CommaOrPoint: return text.find(',') != npos && text.find('.') == npos ? ',' : '.';
    }
    return separator;
}

DropletReading ReadSize(std::string_view text, MarkPolicy policy, char separator)
{
    return ReadDroplet(text, MarkOf(text, policy, separator));
}

bool IsSweep(std::string_view text) { return text.find(':') != std::string_view::npos; }

void AppendSizes(std::string_view text, MarkPolicy policy, char separator, std::vector<DropletReading>& sizes,
                 std::size_t most)
{
    if (IsSweep(text)) {
        AppendSweep(text, policy, separator, sizes, most);
        return;
    }
    CheckRoom(sizes, most);
    sizes.push_back(ReadSize(text, policy, separator));
}

std::string ClampedSizesText(std::size_t clamped)
{
    if (clamped == 0)
        return {};
    if (clamped == 1)
        return "1 taille de goutte ramenée entre 0,1 et 2 mm";
    return std::to_string(clamped) + " tailles de goutte ramenées entre 0,1 et 2 mm";
}

}  // namespace atmosphere
