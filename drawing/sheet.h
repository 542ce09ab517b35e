// A table of texts written out for other programs: tab-separated, as the
// clipboard carries it for a spreadsheet to paste.
#pragma once

#include <string>
#include <vector>

namespace drawing {

// Lines of fields, the first line usually the header.
using SheetLines = std::vector<std::vector<std::string>>;

// Fields separated by tabs, each line ended by a line feed. A tab or line
// break inside a field would split it: it becomes a space.
std::string TabSeparated(const SheetLines& lines);

}  // namespace drawing
