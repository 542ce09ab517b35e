#include "atmosphere/report/rfc4180.h"

#include <algorithm>

namespace atmosphere::report {
namespace {

void AppendField(std::string& out, std::string_view field, char separator)
{
    const auto special = [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(field.begin(), field.end(), special)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

void AppendRecord(std::string& out, std::span<const std::string_view> fields, char fieldSeparator)
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out += fieldSeparator;
        AppendField(out, fields[k], fieldSeparator);
    }
    out += "\r\n";
}

}  // namespace atmosphere::report
