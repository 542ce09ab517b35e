// A table of texts written out for other programs: tab-separated for the
// clipboard (what a spreadsheet pastes), and comma-separated values for a file.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Lines of fields, the first line usually the header.
using SheetLines = std::vector<std::vector<std::string>>;

// Fields separated by tabs, each line ended by a line feed. A tab or line
// break inside a field would split it: it becomes a space.
std::string TabSeparated(const SheetLines& lines);

// The field separator of a file read by a spreadsheet in the same locale:
// ";" where numbers are written with a decimal comma, "," otherwise.
constexpr char CsvSeparatorFor(char decimalSeparator) { return decimalSeparator == ',' ? ';' : ','; }

// Comma-separated values as RFC 4180 writes them: lines ended by CR LF, and a
// field holding the separator, a double quote, CR or LF between double quotes,
// its double quotes doubled.
std::string Csv(const SheetLines& lines, char fieldSeparator);

}  // namespace platform
