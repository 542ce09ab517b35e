// Comma-separated values as RFC 4180 writes them: records ended by CR LF, a
// field holding the field separator, a double quote, CR or LF written between
// double quotes with its double quotes doubled. The field separator is ","
// or, where numbers are written with a decimal comma, ";", as a spreadsheet
// of that locale reads and writes them. (Reading such records back goes
// here too.)
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace atmosphere::report {

// The field separator of a file read by a spreadsheet in the same locale:
// ";" where numbers are written with a decimal comma, "," otherwise.
constexpr char FieldSeparatorFor(char decimalSeparator) { return decimalSeparator == ',' ? ';' : ','; }

// Appends one record to `out`.
void AppendRecord(std::string& out, std::span<const std::string_view> fields, char fieldSeparator);

}  // namespace atmosphere::report
