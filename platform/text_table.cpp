/*
 * Shows a table of editable texts whose cells can carry a note, and hands the texts back. Qt's
 * table holds the texts and the notes, so there is no second copy to keep in step. An open editor
 * holds text the table does not have yet; Texts and PointAt therefore call EndEdit first.
 * CellDelegate handles Tab inside an editor and calls back Leave, so that the key moves the focus
 * out of the table whether or not a cell is being edited.
 */
#include "platform/text_table.h"

#include "platform/qt_text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace platform {
namespace {

// The editor of a cell as Qt's own, but for Tab and Shift+Tab: the text is
// kept and the focus leaves the table, as from a cell not being edited,
// rather than going on to edit the next cell.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TextTable* table) : QStyledItemDelegate(table), table_(table) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // With Ctrl, Alt or Meta held, the key goes on to Qt's own handling.
            if (tab && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0) {
                const bool forward = key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier) == 0;
                // The order matters: the text is committed while the editor still exists, then the
                // editor is closed without a hint to open another, and then the focus moves.
                // Returning true keeps Qt's delegate from acting on the same Tab.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                table_->Leave(forward);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TextTable* table_;
};

QTableWidgetItem* HeaderItem(const TableHeader& header)
{
    auto* item = new QTableWidgetItem(ToQString(header.shown));
    // Screen readers are given the full name where the header shows another text.
    item->setData(Qt::AccessibleTextRole, ToQString(header.name));
    return item;
}

}  // namespace

TextTable::TextTable(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new CellDelegate(this));
    // Tab goes from the table to the next control; the arrows move within it.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
}

void TextTable::SetTexts(std::string_view name, const std::vector<TableHeader>& columns,
                         const std::vector<TableHeader>& rows, const std::vector<std::vector<std::string>>& cells)
{
    // Drops the old items and headers, notes included, but not the row and column counts, which
    // are set anew below.
    clear();
    setAccessibleName(ToQString(name));
    setColumnCount(static_cast<int>(columns.size()));
    setRowCount(static_cast<int>(rows.size()));
    for (std::size_t c = 0; c < columns.size(); ++c)
        setHorizontalHeaderItem(static_cast<int>(c), HeaderItem(columns[c]));
    for (std::size_t r = 0; r < rows.size(); ++r)
        setVerticalHeaderItem(static_cast<int>(r), HeaderItem(rows[r]));
    // Texts beyond the headers are ignored, and a row that is too short leaves cells without an
    // item. The other methods must therefore expect a null item.
    for (std::size_t r = 0; r < cells.size() && r < rows.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size() && c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem(ToQString(cells[r][c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    resizeColumnsToContents();
    resizeRowsToContents();
}

std::vector<std::vector<std::string>> TextTable::Texts()
{
    // Without this, the text being typed would be missing from the result.
    EndEdit();
    std::vector<std::vector<std::string>> texts(static_cast<std::size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem* cell = item(r, c);
            // A cell without an item reads as empty, so the result is a full rectangle of rowCount
            // by columnCount.
            texts[static_cast<std::size_t>(r)].push_back(cell ? cell->text().toStdString() : std::string());
        }
    }
    return texts;
}

void TextTable::EndEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // While a cell is edited, the widget at the current index is its editor.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TextTable::ClearNotes()
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* cell = item(r, c)) {
                cell->setToolTip({});
                cell->setData(Qt::AccessibleDescriptionRole, QVariant());
            }
        }
    }
}

void TextTable::PointAt(int row, int column, std::string_view note)
{
    // Closing the editor comes first, as the current cell is about to change. Old notes go even
    // when the cell asked for has no item, so at most one note made here remains.
    EndEdit();
    ClearNotes();
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr)
        return;
    cell->setToolTip(ToQString(note));
    // The same note goes to screen readers, and this is the role NoteOf reads.
    cell->setData(Qt::AccessibleDescriptionRole, ToQString(note));
    setCurrentCell(row, column, QItemSelectionModel::ClearAndSelect);
    scrollToItem(cell);
    setFocus(Qt::OtherFocusReason);
}

std::string TextTable::NoteOf(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->data(Qt::AccessibleDescriptionRole).toString().toStdString() : std::string();
}

// The size at which the table needs no scroll bars: the headers' own thickness comes from their
// size hints, the cells' extent from the summed sections, and the frame counts on both sides.
QSize TextTable::WholeSize() const
{
    const int frame = 2 * frameWidth();
    return {frame + verticalHeader()->sizeHint().width() + horizontalHeader()->length(),
            frame + horizontalHeader()->sizeHint().height() + verticalHeader()->length()};
}

// Gives the delegate a way to focusNextPrevChild, which is protected in QWidget.
void TextTable::Leave(bool forward) { focusNextPrevChild(forward); }

}  // namespace platform
