// A table of texts that a person edits cell by cell, in a dialog, from the
// keyboard as with the mouse: the arrows move between cells, F2 or typing
// edits the current one, Enter ends an edit keeping its text and Escape ends
// it dropping it (out of an edit, both are the dialog's), and Tab leaves the
// table for the dialog's next control, from a cell being edited too, whose
// text is kept. A screen reader finds it through Qt's own accessible table:
// its name, each column's and each row's header, each cell's text.
#pragma once

#include <QTableWidget>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A column's or a row's header: its text as the table shows it (lines apart)
// and as a screen reader names it (on one line).
struct TableHeader {
    std::string shown;
    std::string name;
};

class TextTable : public QTableWidget {
public:
    explicit TextTable(QWidget* parent = nullptr);

    // The table's accessible name, its headers and its cells ([row][column]).
    void SetTexts(std::string_view name, const std::vector<TableHeader>& columns, const std::vector<TableHeader>& rows,
                  const std::vector<std::vector<std::string>>& cells);
    // The cells' texts now, those of an edit in progress included.
    std::vector<std::vector<std::string>> Texts();
    // Ends an edit in progress, keeping its text.
    void EndEdit();
    // Makes a cell the current one, selected, and gives the table the focus;
    // `note` becomes its tooltip and its description for a screen reader.
    // The notes of the other cells go.
    void PointAt(int row, int column, std::string_view note);
    // The notes of every cell go.
    void ClearNotes();
    // The text of the note of a cell; empty when it has none.
    std::string NoteOf(int row, int column) const;
    // The size that shows every cell and header, without scroll bars; a
    // layout gives the table that size where it can.
    QSize WholeSize() const;
    QSize sizeHint() const override { return WholeSize(); }

    // Moves the focus out of the table, to the next control (or the previous).
    void Leave(bool forward);
};

}  // namespace platform
