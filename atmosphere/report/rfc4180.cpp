#include "atmosphere/report/rfc4180.h"

#include <algorithm>
#include <array>

namespace atmosphere::report {
namespace {

// The characters that put a field between double quotes, by their byte.
class Specials {
public:
    explicit Specials(char separator)
    {
        for (const char c : {separator, '"', '\r', '\n'})
            special_[static_cast<unsigned char>(c)] = true;
    }
    bool In(std::string_view field) const
    {
        return std::any_of(field.begin(), field.end(),
                           [this](char c) { return special_[static_cast<unsigned char>(c)]; });
    }

private:
    std::array<bool, 256> special_{};
};

void AppendField(std::string& out, std::string_view field, const Specials& specials)
{
    if (!specials.In(field)) {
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
    const Specials specials(fieldSeparator);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out += fieldSeparator;
        AppendField(out, fields[k], specials);
    }
    out += "\r\n";
}

std::string Records(const std::vector<std::vector<std::string>>& lines, char fieldSeparator)
{
    std::string out;
    std::vector<std::string_view> fields;
    for (const std::vector<std::string>& line : lines) {
        fields.assign(line.begin(), line.end());
        AppendRecord(out, fields, fieldSeparator);
    }
    return out;
}

}  // namespace atmosphere::report
