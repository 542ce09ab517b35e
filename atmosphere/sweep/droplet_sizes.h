// Droplet sizes read from their texts, one size or a sweep FROM:TO:STEP, by
// one rule. Where the front ends differ is only which decimal mark a text is
// read with: that is a named policy, each kept here.
#pragma once

#include "atmosphere/model/droplets.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace atmosphere {

// Which decimal mark a size's text is read with.
enum class MarkPolicy {
    // The window's edit box: the separator in force, and only it.
    Separator,
    // The command line: the separator in force, or the point, which reads in
    // every locale, for a text that has a point and not that separator.
    SeparatorOrPoint,
    // Python, whatever the locale: a comma for a text that has one and no
    // point, else the point.
    CommaOrPoint,
};

// The mark `text` is read with under `policy`, `separator` being the one in
// force (unused by CommaOrPoint).
char MarkOf(std::string_view text, MarkPolicy policy, char separator);

// One size, as ReadDroplet reads it with the mark of `policy`: raises the
// conversion error for a text that is not a number and the overflow error
// when its thousandth does not fit a double.
DropletReading ReadSize(std::string_view text, MarkPolicy policy, char separator);

// A list of sizes that cannot be made: a sweep that is not FROM:TO:STEP (three
// numbers), whose step is not positive or whose start lies beyond its end, or
// more sizes than the list may hold. The message is French, ready to show.
class SizesError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Whether `text` is a sweep (it has a colon) rather than one size.
bool IsSweep(std::string_view text);

// Appends the sizes of `text` to `sizes`: one size, or for a sweep
// FROM:TO:STEP the sizes FROM + k * STEP, k = 0, 1, ... while below TO plus a
// millionth of STEP, each the window's number text of that value read back
// with `separator`. FROM, TO, STEP and a single size are read with the mark
// of `policy`. Raises SizesError, before reading the size that would make
// more than `most`, or for a sweep that is not three numbers; a single size
// raises the errors of ReadSize.
void AppendSizes(std::string_view text, MarkPolicy policy, char separator, std::vector<DropletReading>& sizes,
                 std::size_t most);

// What a person is told of `clamped` sizes held to 0.1 mm .. 2 mm, in French
// ("3 tailles de goutte ramenées entre 0,1 et 2 mm"); empty for none.
std::string ClampedSizesText(std::size_t clamped);

}  // namespace atmosphere
