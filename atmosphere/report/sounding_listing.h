// The text listing of a sounding that university archives give (and that a
// web page of it shows between its title and its station's information):
//
//   72451 DDC Dodge City Observations at 12Z 01 Jun 2023
//   -----------------------------------------------------------------------------
//      PRES   HGHT   TEMP   DWPT   RELH   MIXR   DRCT   SKNT   THTA   THTE   THTV
//       hPa     m      C      C      %    g/kg    deg   knot     K      K      K
//   -----------------------------------------------------------------------------
//    1000.0    112
//     925.0    790   19.4   12.4     64   9.84    160     22  299.4  327.9  301.2
//   ...
//   Station information and sounding indices
//   ...
//
// Each column is 7 characters wide, its name and unit written at its right
// end, a value left out blank. The levels are the lines after the second line
// of dashes, up to the first line that is blank, of dashes or does not start
// with a number; what follows is not read. The columns read are PRES (hPa),
// HGHT (m), TEMP (°C), DWPT (°C) and RELH (%); every other one must hold
// numbers too, as a line out of its columns would not.
#pragma once

#include "atmosphere/report/sounding_table.h"

#include <string_view>

namespace atmosphere::report {

// Whether `text` (a file's, without its byte order mark) is such a listing:
// one of its lines names the columns, PRES first.
bool IsSoundingListing(std::string_view text);

// The listing's levels as texts. Raises SoundingError naming `fileName`, the
// line and the column: a header that is not a line of dashes, the names, the
// units and a line of dashes; a name out of its 7 characters; one of the
// columns read missing or in another unit; a tabulation, a text that is not a
// number, or one out of the columns in a level's line.
SoundingTable ReadSoundingListing(std::string_view text, std::string_view fileName);

}  // namespace atmosphere::report
