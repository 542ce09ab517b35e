/*
 * Writes and reads separated records. Writing quotes a field only when a character in it calls for
 * quotes. Reading walks the text once, byte by byte, gathering a field, then a record, then the
 * list, and gives either all the records or the first fault, never a part of them. Both sides must
 * be given the same field separator.
 */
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
        // Indexed through unsigned char, as a plain char may be signed and a byte of a UTF-8
        // accent would then give a negative index.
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

// A field such as a"b comes out as "a""b", and one without special characters as it is.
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

std::variant<std::vector<ReadRecord>, RecordFault> ReadRecords(std::string_view text, char fieldSeparator)
{
    std::vector<ReadRecord> records;
    ReadRecord record;
    std::string field;
    int line = 1;
    bool fresh = true;     // at the start of a field
    bool content = false;  // the line holds something: it is a record
    // Notes the line at the first sign of content, since a quoted field may carry the record over
    // several lines.
    const auto begin = [&] {
        if (!content)
            record.line = line;
        content = true;
    };
    const auto endField = [&] {
        record.fields.push_back(std::move(field));
        field.clear();
        fresh = true;
    };

    std::size_t k = 0;
    while (k < text.size()) {
        const char c = text[k];
        if (fresh && c == '"') {
            begin();
            // Kept for the fault, because `line` will have run to the end of the text when a quote
            // is never closed.
            const int opened = line;
            for (++k;; ++k) {
                if (k >= text.size())
                    return RecordFault{opened, "guillemet ouvert jamais refermé"};
                if (text[k] == '"') {
                    if (k + 1 < text.size() && text[k + 1] == '"') {
                        field += '"';
                        ++k;
                        continue;
                    }
                    ++k;
                    break;
                }
                if (text[k] == '\n')
                    ++line;
                field += text[k];
            }
            // The field is over but not yet stored: the test below lets only a separator, a line
            // end or the end of the text follow, and the main loop stores it there.
            fresh = false;
            if (k < text.size() && text[k] != fieldSeparator && text[k] != '\n' && text[k] != '\r')
                return RecordFault{line, "caractère après le guillemet qui ferme un champ"};
            continue;
        }
        if (c == fieldSeparator) {
            begin();
            endField();
            ++k;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r') {
                if (k + 1 >= text.size() || text[k + 1] != '\n')
                    return RecordFault{line, "retour chariot (CR) sans saut de ligne (LF) après lui"};
                ++k;
            }
            // A separator counts as content, so the line a, gives two fields, the second one
            // empty.
            if (content) {
                endField();
                records.push_back(std::move(record));
            }
            record = ReadRecord{};
            content = false;
            fresh = true;
            ++line;
            ++k;
        } else if (c == '"') {
            return RecordFault{line,
                               "guillemet au milieu d'un champ (un champ qui en contient s'écrit entre "
                               "guillemets, les siens doublés)"};
        } else {
            begin();
            field += c;
            fresh = false;
            ++k;
        }
    }
    // The last record may lack its line end, so it is stored here.
    if (content) {
        endField();
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace atmosphere::report
