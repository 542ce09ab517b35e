// A table of texts that screen readers find among a form's children, through
// Qt's accessibility interfaces: a name, column and row headers, and a text
// (with a longer description) in each cell.
#pragma once

#include <QRect>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

struct TableTexts {
    std::string name;
    std::vector<std::string> columnHeaders;
    std::vector<std::string> rowHeaders;
    std::vector<std::vector<std::string>> cells;         // [row][column]
    std::vector<std::vector<std::string>> descriptions;  // [row][column]; may be left empty
    std::vector<std::vector<QRect>> places;              // [row][column], in the form's pixels; may be left empty
};

// Makes the accessible table of `form` read its texts from `texts`, called when
// a reader first reads them after a change.
void SetAccessibleTable(QWidget* form, std::function<TableTexts()> texts);
// The texts changed: readers are told, and the texts are made anew when read.
void AccessibleTableChanged(QWidget* form);

}  // namespace platform
