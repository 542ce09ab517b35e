// Comma-separated values as RFC 4180 writes them: records ended by CR LF, a
// field holding the field separator, a double quote, CR or LF written between
// double quotes with its double quotes doubled. The field separator is ","
// or, where numbers are written with a decimal comma, ";", as a spreadsheet
// of that locale reads and writes them. Such records are read back here too.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace atmosphere::report {

// The field separator of a file read by a spreadsheet in the same locale:
// ";" where numbers are written with a decimal comma, "," otherwise.
constexpr char FieldSeparatorFor(char decimalSeparator) { return decimalSeparator == ',' ? ';' : ','; }

// Appends one record to `out`.
void AppendRecord(std::string& out, std::span<const std::string_view> fields, char fieldSeparator);

// A record read back: its fields, unquoted, and the line it starts on (1 for
// the first).
struct ReadRecord {
    std::vector<std::string> fields;
    int line = 0;
};
// Why a text is not records: the line, and what is wrong there (French).
struct RecordFault {
    int line = 0;
    std::string what;
};

// Reads records ended by CR LF or LF (the last one may end with the text).
// A field that starts with a double quote runs to the next lone double quote
// and holds "" as one double quote, the separator, CR and LF as they are; any
// other field holds no double quote. An empty line is no record. Gives the
// records, or the first fault: a quoted field never closed, a double quote
// inside a field or after a closing quote, a CR that ends no line.
std::variant<std::vector<ReadRecord>, RecordFault> ReadRecords(std::string_view text, char fieldSeparator);

}  // namespace atmosphere::report
