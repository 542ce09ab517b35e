/*
 * Gives a form an accessible table that screen readers can walk. SetAccessibleTable attaches a
 * model to the form, and a Qt factory then answers for such a form with an interface that adds the
 * table after the form's own controls. The texts are fetched from the caller's function when first
 * read and kept until AccessibleTableChanged, which drops them together with the cells and headers
 * made for them. Cells and headers are created on demand, held in Qt's registry by id, and read
 * the texts through a guarded pointer to the model.
 */
#include "platform/accessible_table.h"

#include "platform/qt_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <unordered_map>

namespace platform {
namespace {

class TableInterface;

// The table's data, kept with the form (as a child object, so that it goes
// with it) and read by the form's accessible interface. Each form's model is
// found in a map kept by the models themselves.
class TableModel : public QObject {
public:
    TableModel(QWidget* form, std::function<TableTexts()> texts) : QObject(form), form_(form), texts_(std::move(texts))
    {
        Models()[form] = this;
    }
    ~TableModel() override;

    // The model of a form, if it has one.
    static TableModel* Of(const QWidget* form)
    {
        const auto found = Models().find(form);
        return found == Models().end() ? nullptr : found->second;
    }

    QWidget* Form() const { return form_; }
    // Calls texts_ once between two changes, at the first read; an empty function gives an empty
    // table. The reference holds only until Changed() drops the cache, so callers use it at once
    // and do not keep it.
    const TableTexts& Texts()
    {
        if (!cache_)
            cache_ = texts_ ? texts_() : TableTexts{};
        return *cache_;
    }
    void Changed();
    TableInterface* Interface();

private:
    // A function-local static, so the map exists by the first lookup whatever the order of static
    // initialisation.
    static std::unordered_map<const QWidget*, TableModel*>& Models()
    {
        static std::unordered_map<const QWidget*, TableModel*> models;
        return models;
    }

    QWidget* form_;
    std::function<TableTexts()> texts_;
    std::optional<TableTexts> cache_;
    // Qt's id for the table's interface; 0 means that none has been made yet, which Changed() and
    // the destructor test.
    QAccessible::Id interface_ = 0;
};

// An index that is negative or past the end gives an empty text. The column is checked against its
// own row, so rows may differ in length and descriptions may be fewer than cells.
std::string At(const std::vector<std::vector<std::string>>& table, int row, int column)
{
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= table.size())
        return {};
    const std::vector<std::string>& line = table[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < line.size() ? line[static_cast<std::size_t>(column)] : std::string();
}

std::string At(const std::vector<std::string>& line, int k)
{
    return k >= 0 && static_cast<std::size_t>(k) < line.size() ? line[static_cast<std::size_t>(k)] : std::string();
}

// A cell or a header of the table: read only, without children, its parent
// the table.
class LeafInterface : public QAccessibleInterface {
public:
    explicit LeafInterface(TableModel* model) : model_(model) {}

    // No QObject stands behind a cell or a header, so Qt finds it by its registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return model_ ? model_->Form()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        // isValid() is the derived class's: a leaf whose row, column or model is gone reports
        // itself invisible.
        s.invisible = !isValid();
        return s;
    }

protected:
    QPointer<TableModel> model_;
};

// The header of a column (a panel) or of a row (a layer, or the totals).
class HeaderInterface : public LeafInterface {
public:
    HeaderInterface(TableModel* model, Qt::Orientation orientation, int index)
        : LeafInterface(model), orientation_(orientation), index_(index)
    {
    }

    bool isValid() const override { return model_ && index_ < static_cast<int>(Headers().size()); }
    QString text(QAccessible::Text t) const override
    {
        return model_ && t == QAccessible::Name ? ToQString(At(Headers(), index_)) : QString();
    }
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        return orientation_ == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

private:
    // Needs a live model: isValid() and text() both test model_ before they call it.
    const std::vector<std::string>& Headers() const
    {
        const TableTexts& t = model_->Texts();
        return orientation_ == Qt::Horizontal ? t.columnHeaders : t.rowHeaders;
    }

    Qt::Orientation orientation_;
    int index_;
};

// A body cell, known by its row and column alone: its texts and its place are looked up in the
// model at each call, so it holds no copy that could grow stale.
class CellInterface : public LeafInterface, public QAccessibleTableCellInterface {
public:
    CellInterface(TableModel* model, int row, int column) : LeafInterface(model), row_(row), column_(column) {}

    bool isValid() const override
    {
        if (!model_)
            return false;
        // The headers, not the cells, set the table's size, so a cell without a text is still
        // valid.
        const TableTexts& t = model_->Texts();
        return row_ < static_cast<int>(t.rowHeaders.size()) && column_ < static_cast<int>(t.columnHeaders.size());
    }
    QString text(QAccessible::Text t) const override
    {
        if (!model_)
            return {};
        const TableTexts& texts = model_->Texts();
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value: return ToQString(At(texts.cells, row_, column_));
        case QAccessible::Description: return ToQString(At(texts.descriptions, row_, column_));
        default: return {};
        }
    }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the second base is needed: that subobject lies at another address than the
        // first, and a void pointer cannot be adjusted afterwards.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    int row_;
    int column_;
};

// The table itself. Its children are the body cells alone, numbered row by row; headers are
// reached through the cells' header lists and are not counted.
class TableInterface : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    explicit TableInterface(TableModel* model) : model_(model) {}
    ~TableInterface() override { Forget(); }

    bool isValid() const override { return !model_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return model_ ? model_->Form()->window()->windowHandle() : nullptr; }
    // The cell painted at a point of the screen.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!model_)
            return nullptr;
        // The places are in the form's coordinates, so the screen point is converted first. The
        // first rectangle that contains it wins.
        const QPoint at = model_->Form()->mapFromGlobal(QPoint(x, y));
        const std::vector<std::vector<QRect>>& places = model_->Texts().places;
        for (std::size_t r = 0; r < places.size(); ++r)
            for (std::size_t c = 0; c < places[r].size(); ++c)
                if (places[r][c].contains(at))
                    return cellAt(static_cast<int>(r), static_cast<int>(c));
        return nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return model_ ? QAccessible::queryAccessibleInterface(model_->Form()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        // With 3 columns, index 7 is row 7 / 3 = 2 and column 7 % 3 = 1. A table without columns
        // returns before the division.
        const int columns = columnCount();
        if (columns == 0 || index < 0 || index >= rowCount() * columns)
            return nullptr;
        return cellAt(index / columns, index % columns);
    }
    int childCount() const override { return rowCount() * columnCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The inverse of child(): with 3 columns, row 2 and column 1 give 2 * 3 + 1 = 7. Headers,
        // and cells of another table, give -1.
        if (child == nullptr || child->role() != QAccessible::Cell)
            return -1;
        auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        if (cell == nullptr || cell->table() != this)
            return -1;
        return cell->rowIndex() * columnCount() + cell->columnIndex();
    }
    QString text(QAccessible::Text t) const override
    {
        if (model_ && t == QAccessible::Name)
            return ToQString(model_->Texts().name);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!model_)
            return {};
        // The table reports the whole form's area, in screen coordinates; cells without a place
        // and all headers fall back on it.
        const QWidget* form = model_->Form();
        return QRect(form->mapToGlobal(QPoint(0, 0)), form->size());
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        // One number for each cell: row 2, column 3 gives 2 * 1024 + 3 = 2051. The keys are
        // distinct as long as there are at most 1024 columns.
        const int key = row * 1024 + column;
        auto found = cells_.find(key);
        if (found == cells_.end()) {
            auto* cell = new CellInterface(model_, row, column);
            // Registering hands the cell to Qt, which keeps it until deleteAccessibleInterface.
            // Only the id stays here, and later reads return the same object.
            found = cells_.emplace(key, QAccessible::registerAccessibleInterface(cell)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        return model_ ? ToQString(At(model_->Texts().columnHeaders, column)) : QString();
    }
    QString rowDescription(int row) const override
    {
        return model_ ? ToQString(At(model_->Texts().rowHeaders, row)) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return model_ ? static_cast<int>(model_->Texts().columnHeaders.size()) : 0; }
    int rowCount() const override { return model_ ? static_cast<int>(model_->Texts().rowHeaders.size()) : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Whatever changed, the cells and headers made for the old texts go;
    // they are made anew when read.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

    // The header of a column or of a row.
    QAccessibleInterface* HeaderCell(Qt::Orientation orientation, int index) const
    {
        const int count = orientation == Qt::Horizontal ? columnCount() : rowCount();
        if (index < 0 || index >= count)
            return nullptr;
        // Both kinds share one map: column headers take the keys from 0 and row headers those from
        // 1024, so row header 5 has the key 1029.
        const int key = (orientation == Qt::Horizontal ? 0 : 1) * 1024 + index;
        auto found = headers_.find(key);
        if (found == headers_.end()) {
            auto* header = new HeaderInterface(model_, orientation, index);
            found = headers_.emplace(key, QAccessible::registerAccessibleInterface(header)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }

private:
    // Deletes the cells and headers through Qt, which holds them, then clears their ids. Pointers
    // handed out earlier dangle afterwards, so none may be kept across a change. A second run
    // finds the maps empty and does nothing.
    void Forget()
    {
        for (auto* children : {&cells_, &headers_}) {
            for (const auto& [key, id] : *children)
                QAccessible::deleteAccessibleInterface(id);
            children->clear();
        }
    }

    QPointer<TableModel> model_;
    // Mutable because cellAt() is const in Qt's interface, yet adds a cell at its first reading.
    mutable std::map<int, QAccessible::Id> cells_;
    mutable std::map<int, QAccessible::Id> headers_;
};

// Defined only here, as these bodies need the complete TableInterface.
QAccessibleInterface* LeafInterface::parent() const { return model_ ? model_->Interface() : nullptr; }
QRect HeaderInterface::rect() const { return model_ ? model_->Interface()->rect() : QRect(); }

QList<QAccessibleInterface*> CellInterface::columnHeaderCells() const
{
    // An index past the current headers gives a null header, which becomes an empty list and not a
    // list holding null.
    QAccessibleInterface* header = model_ ? model_->Interface()->HeaderCell(Qt::Horizontal, column_) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}
QList<QAccessibleInterface*> CellInterface::rowHeaderCells() const
{
    QAccessibleInterface* header = model_ ? model_->Interface()->HeaderCell(Qt::Vertical, row_) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}
QRect CellInterface::rect() const
{
    if (!model_)
        return {};
    // The places may cover fewer rows or columns than the table has. A missing or null rectangle
    // leads to the table's whole area below.
    const std::vector<std::vector<QRect>>& places = model_->Texts().places;
    if (row_ < static_cast<int>(places.size()) &&
        column_ < static_cast<int>(places[static_cast<std::size_t>(row_)].size())) {
        const QRect place = places[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)];
        if (!place.isNull())
            return QRect(model_->Form()->mapToGlobal(place.topLeft()), place.size());
    }
    return table()->rect();
}

TableModel::~TableModel()
{
    // The entry goes first, so that no lookup finds a model in destruction. The form may itself be
    // in destruction here, and its pointer serves only as a key.
    Models().erase(form_);
    // This runs the table interface's destructor, which deletes the cells and headers too.
    if (interface_ != 0)
        QAccessible::deleteAccessibleInterface(interface_);
}

TableInterface* TableModel::Interface()
{
    if (interface_ == 0)
        interface_ = QAccessible::registerAccessibleInterface(new TableInterface(this));
    // The downcast holds because interface_ is only ever given the id of a TableInterface.
    return static_cast<TableInterface*>(QAccessible::accessibleInterface(interface_));
}

void TableModel::Changed()
{
    // Dropped before the events go out, so that whatever they make a reader ask for comes from
    // fresh texts.
    cache_.reset();
    if (interface_ == 0)
        return;  // no reader has seen the table yet
    QAccessibleTableModelChangeEvent reset(Interface(), QAccessibleTableModelChangeEvent::ModelReset);
    // Qt hands the event to the table only while assistive technology is
    // active; the children made for the old texts go in any case.
    Interface()->modelChange(&reset);
    QAccessible::updateAccessibility(&reset);
    // The name is one of the texts and may have changed as well, so it is announced by an event of
    // its own.
    QAccessibleEvent named(Interface(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

// The form's own interface: its controls, then the table.
class FormInterface : public QAccessibleWidget {
public:
    FormInterface(QWidget* form, TableModel* model)
        : QAccessibleWidget(form, form->isWindow() ? QAccessible::Window : QAccessible::Client), model_(model)
    {
    }
    // With 4 controls there are 5 children, and the table is the one at index 4. Once the model is
    // gone only the controls are left.
    int childCount() const override { return QAccessibleWidget::childCount() + (model_ ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        const int controls = QAccessibleWidget::childCount();
        if (model_ && index == controls)
            return model_->Interface();
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The table is not a child widget, so the base class cannot place it; the index given here
        // must match the one child() uses.
        if (model_ && child == model_->Interface())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QPointer<TableModel> model_;
};

// Qt calls this when an object is asked for an interface it does not have yet. Null leaves the
// object to Qt's other factories, so widgets without a model keep their usual interface.
QAccessibleInterface* FormFactory(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    TableModel* model = TableModel::Of(widget);
    return model ? new FormInterface(widget, model) : nullptr;
}

}  // namespace

void SetAccessibleTable(QWidget* form, std::function<TableTexts()> texts)
{
    // The initialiser of a static runs once, so the factory is installed at the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(FormFactory);
        return true;
    }();
    (void)installed;
    // The old model must go before the new one is made: its destructor erases the form's entry in
    // the map, which would by then be the new model's. On a first call this deletes null, which
    // does nothing.
    delete TableModel::Of(form);
    new TableModel(form, std::move(texts));
}

// To be called after the data behind the texts change, since the cached ones are served until
// then. A form without a table is left alone.
void AccessibleTableChanged(QWidget* form)
{
    if (TableModel* model = TableModel::Of(form))
        model->Changed();
}

}  // namespace platform
