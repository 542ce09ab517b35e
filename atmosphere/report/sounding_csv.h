// A sounding as CSV, one line per level, under a header that names each
// column and its unit between parentheses:
//
//   hauteur (m);pression (hPa);température (°C);point de rosée (°C)
//   112;1000;19,4;12,4
//
// in any order, among
//   hauteur (m)
//   pression (Pa)        or pression (hPa)
//   température (K)      or température (°C)
//   point de rosée (K)   or point de rosée (°C)
//   humidité relative (%)
// the height, the pressure and the temperature always, the dew point or the
// relative humidity or both (a level's dew point is taken before its
// humidity). As in profile files (atmosphere/report/profile_read.h): UTF-8,
// RFC 4180's quoting, "," between fields and "." as the decimal mark, or ";"
// and ",", as the header line tells; a value left out is an empty field.
#pragma once

#include "atmosphere/report/sounding_table.h"

#include <string_view>

namespace atmosphere::report {

// Whether `text` (a file's, without its byte order mark) is such a file: its
// first line that is not empty names the height's column.
bool IsSoundingCsv(std::string_view text);

// Its levels as texts. Raises SoundingError naming `fileName`, the line and
// the column: a record RFC 4180 does not allow; in the header, an empty
// field, a tabulation, a column without its unit, unknown, in an unknown
// unit, given twice or missing; a line with another number of fields.
SoundingTable ReadSoundingCsv(std::string_view text, std::string_view fileName);

}  // namespace atmosphere::report
