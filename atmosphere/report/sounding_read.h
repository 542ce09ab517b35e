// A sounding file read, of either kind, told apart by its content: the text
// listing of university archives (atmosphere/report/sounding_listing.h) or a
// CSV of levels (atmosphere/report/sounding_csv.h). Its values are read as
// doubles correctly rounded whatever the C locale, in the units of
// atmosphere/air/sounding.h (hPa × 100 is Pa, °C + 273.15 is K).
#pragma once

#include "atmosphere/air/sounding.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace atmosphere::report {

// The largest sounding file read: a listing of a few hundred levels takes
// some 30 kB.
inline constexpr std::size_t kMaxSoundingBytes = 1000000;

// Reads the sounding in the bytes of the file `fileName` (a path or a name).
// Raises SoundingError, its French message naming the file (its base name),
// the line and the column, numbers it computes written with
// `decimalSeparator`, and nothing of the file used: a file larger than
// kMaxSoundingBytes or not text (a NUL byte, invalid UTF-8), of neither kind,
// or refused by the reader of its kind; a level without its height or its
// pressure; a value that is not a number or out of its range
// (SoundingRangeOf), a dew point above its level's temperature, a humidity
// whose vapour pressure is not below its level's pressure; a height that
// does not rise above the level before, a pressure that rises; fewer than
// kMinimumSoundingLevels levels with a temperature.
Sounding ReadSounding(std::string_view bytes, std::string_view fileName, char decimalSeparator = '.');

// Whether `bytes` begin as a sounding file of either kind: a text whose
// header is a listing's or a CSV of levels' (its levels not read).
bool IsSoundingText(std::string_view bytes);

// Reads the sounding file at `path`, as ReadSounding does; a file that cannot
// be read raises SoundingError with the system's reason.
Sounding ReadSoundingFile(const std::string& path, char decimalSeparator = '.');

}  // namespace atmosphere::report
