/*
 * Joins the fields into one string, replacing separators inside them as it copies.
 */
#include "drawing/sheet.h"

namespace drawing {

std::string TabSeparated(const SheetLines& lines)
{
    std::string out;
    for (const std::vector<std::string>& line : lines) {
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (k > 0)
                out += '\t';
            // A CR LF pair becomes two spaces.
            for (char c : line[k])
                out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
        }
        // An empty line still gives its line feed.
        out += '\n';
    }
    return out;
}

}  // namespace drawing
