// The exact text of a figure, for files and other programs: a number that
// reads back as exactly the value computed and still gives the window's text.
#pragma once

#include "numeric/extended.h"

#include <string>

namespace numeric {

// The shortest text that reads back as exactly `value` (ShortestText: '.' as
// the decimal mark, plain or scientific), unless rounding that text to the
// window's 15 significant digits, halves to even, gives other digits than
// rounding the value does. That happens only when the shortest text has 16
// significant digits, the last a 5: it stands on a tie of the 15 digits that
// the value lies beside. Then, for a double, the text one unit of the 16th
// digit towards the value, else the text of 17 digits a tenth of that unit
// towards it, when it reads back exactly, written in the shortest text's
// form; else the value's own digits (17 for a double, 21 for an extended
// value, or more) in the general format with '.', as few as round as the
// value does.
//   0.1   0.07685249317383106   0.0075354990898355549   1002320530069.02502
// A NaN, an infinity and a zero read as ShortestText writes them.
std::string ExactText(double value);
std::string ExactText(Extended value);
// The same text written over `text`, whose storage is kept for the next one.
void ExactText(double value, std::string& text);

}  // namespace numeric
