// A sounding file's levels as its texts, before any is read as a number:
// what the readers of its two kinds (atmosphere/report/sounding_listing.h,
// atmosphere/report/sounding_csv.h) give the sounding's reader.
#pragma once

#include "atmosphere/air/sounding.h"

#include <string>
#include <vector>

namespace atmosphere::report {

// The units a sounding's file writes its values in.
enum class SoundingUnit { Metre, Pascal, Hectopascal, Kelvin, Celsius, Percent };

// A column the sounding's levels are read from: its name as the file writes
// it, what it holds and in which unit.
struct SoundingColumn {
    std::string name;
    SoundingQuantity quantity;
    SoundingUnit unit;
};

// A level as the file gives it: its line, and its text in each column (blanks
// trimmed, empty where the file leaves the value out).
struct SoundingRow {
    int line = 0;
    std::vector<std::string> cells;
};

struct SoundingTable {
    char decimalMark = '.';
    std::vector<SoundingColumn> columns;
    std::vector<SoundingRow> rows;
};

}  // namespace atmosphere::report
