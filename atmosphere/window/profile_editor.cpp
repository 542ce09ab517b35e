/*
 * Shows a profile as a grid of texts and turns the edited grid back into a profile. The
 * constructor orders the rows, fills the grid and sizes the dialog; after that the edits live in
 * the grid alone, and the table given at the start stays as it was. Accepting and saving both pass
 * through one check, which puts the texts back in the profile's own row order and has the session
 * read them. A refusal stops there with its message shown; a reading goes on to the window's
 * callback or to a file.
 */
#include "atmosphere/window/profile_editor.h"

#include "atmosphere/report/profile_write.h"
#include "numeric/computation.h"
#include "numeric/errors.h"
#include "platform/forms.h"
#include "platform/qt_text.h"
#include "platform/text_table.h"
#include "platform/transfer.h"

#include <QAccessible>
#include <QColor>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace atmosphere {
namespace {

// A caption in lines of about `width` characters, cut between words, so
// that the columns stay narrow.
QString InLines(const QString& caption, qsizetype width)
{
    QStringList lines;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space that joins the word: at a width of 24, a line of 18 characters takes
        // a word of 5 (24) but not one of 6 (25). A word longer than the width stands whole on its
        // own line.
        if (!lines.isEmpty() && lines.back().size() + 1 + word.size() <= width)
            lines.back() += u' ' + word;
        else
            lines.push_back(word);
    }
    return lines.join(u'\n');
}

// A field's header: its key, as the file and the messages name it, then what
// it is and its unit; on one line for a screen reader.
platform::TableHeader HeaderOf(const std::string& key)
{
    const session::ProfileTableField field = session::ProfileTableFieldOf(key);
    QString shown = platform::ToQString(field.key);
    std::string named = field.key;
    // A caption equal to the key is left out, so that the header doesn't say the same word twice.
    if (field.caption != field.key) {
        shown += u'\n' + InLines(platform::ToQString(field.caption), 24);
        named += ", " + field.caption;
    }
    if (!field.unit.empty()) {
        shown += platform::ToQString("\n(" + field.unit + ")");
        named += " (" + field.unit + ")";
    }
    return {shown.toStdString(), named};
}

}  // namespace

void ShowProfileWarnings(const report::ProfileWarnings& warnings)
{
    if (warnings.empty())
        return;
    std::string message;
    for (const std::string& warning : warnings)
        message += (message.empty() ? "" : "\n") + warning;
    platform::ShowWarning(message);
}

ProfileEditor::ProfileEditor(QWidget* parent, session::ProfileTable table, std::string name, std::string_view shown,
                             char decimalSeparator, Use use)
    : QDialog(parent),
      profile_(std::move(table)),
      name_(std::move(name)),
      decimalSeparator_(decimalSeparator),
      use_(std::move(use))
{
    setWindowTitle(platform::ToQString("Modifier le profil — " + std::string(shown)));

    // Layer 20 first, as the window paints the column.
    rows_.resize(profile_.layers.size());
    // rows_ maps a shown row to a row of profile_, whose own order is left alone: layers 1, 2, 3
    // give rows_ 2, 1, 0, so that shown row 0 is layer 3. Whatever reads the grid back must go
    // through it.
    std::iota(rows_.begin(), rows_.end(), std::size_t{0});
    std::stable_sort(rows_.begin(), rows_.end(),
                     [this](std::size_t a, std::size_t b) { return profile_.layers[a] > profile_.layers[b]; });
    std::vector<platform::TableHeader> columns, rows;
    for (const std::string& field : profile_.fields)
        columns.push_back(HeaderOf(field));
    std::vector<std::vector<std::string>> cells;
    for (const std::size_t r : rows_) {
        const std::string layer = "couche " + std::to_string(profile_.layers[r]);
        rows.push_back({layer, layer});
        cells.push_back(profile_.cells[r]);
    }

    // The mark named is the table's own, in which its cells are written, not decimalSeparator_,
    // which serves the messages and the saved file.
    const std::string mark = profile_.decimalMark == ',' ? "la virgule" : "le point";
    const std::string help =
        "Une ligne par couche, la couche 20 en haut comme sur la fenêtre, une colonne par champ "
        "du fichier de profil ; les nombres s'écrivent avec " +
        mark + " comme marque décimale.";
    auto* helpLabel = new QLabel(platform::ToQString(help), this);
    helpLabel->setWordWrap(true);

    table_ = new platform::TextTable(this);
    table_->SetTexts("Couches du profil — " + std::string(shown), columns, rows, cells);
    table_->setAccessibleDescription(platform::ToQString(help));
    helpLabel->setBuddy(table_);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    // Hidden, it takes no room in the layout, so FitInScreen measures the dialog without it.
    message_->hide();
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette alert = message_->palette();
    alert.setColor(QPalette::WindowText, QColor(0xa0, 0x00, 0x00));
    message_->setPalette(alert);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    apply_ = buttons->addButton(QStringLiteral("Appliquer"), QDialogButtonBox::ApplyRole);
    save_ = buttons->addButton(QStringLiteral("Enregistrer…"), QDialogButtonBox::ActionRole);
    cancel_ = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    // The clicks are connected one by one, not through the box's accepted signal, because OK may
    // close the dialog only once the table has been read without fault.
    connect(ok_, &QPushButton::clicked, this, [this] { Accept(true); });
    connect(apply_, &QPushButton::clicked, this, [this] { Accept(false); });
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(helpLabel);
    layout->addWidget(table_, 1);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    table_->setCurrentCell(0, 0);
    table_->setFocus(Qt::OtherFocusReason);
    // Comes last, since it measures the layout with the filled table in it.
    FitInScreen(parent);
}

int ProfileEditor::RowOf(int layer) const
{
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        if (profile_.layers[rows_[r]] == layer)
            return static_cast<int>(r);
    }
    return -1;
}

int ProfileEditor::ColumnOf(std::string_view field) const
{
    const auto found = std::find(profile_.fields.begin(), profile_.fields.end(), field);
    return found == profile_.fields.end() ? -1 : static_cast<int>(found - profile_.fields.begin());
}

std::optional<session::ProfileTableReading> ProfileEditor::Checked()
{
    const std::vector<std::vector<std::string>> texts = table_->Texts();
    // The texts go into a copy, so a refused edit leaves profile_ as it was opened.
    session::ProfileTable edited = profile_;
    for (std::size_t r = 0; r < rows_.size() && r < texts.size(); ++r)
        edited.cells[rows_[r]] = texts[r];
    session::ProfileTableReading reading = session::ReadProfileTable(edited, name_, decimalSeparator_);
    if (!reading.fault) {
        // Clears what an earlier refusal left, both the message and the notes on the cells.
        message_->clear();
        message_->hide();
        table_->ClearNotes();
        return reading;
    }
    // The cell of the layer and the field, the first of the layer's row, or
    // the top one of the field's column.
    const session::ProfileTableFault& fault = *reading.fault;
    message_->setText(platform::ToQString(fault.message));
    message_->show();
    const int row = RowOf(fault.layer);
    const int column = ColumnOf(fault.field);
    // A fault that matches neither a layer nor a field shows its message alone, and the selection
    // stays where it was.
    if (row >= 0 || column >= 0)
        table_->PointAt(std::max(row, 0), std::max(column, 0), fault.message);
    // Sent once the text is set and shown, so that a screen reader finds the message to read out.
    QAccessibleEvent alert(message_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    return std::nullopt;
}

void ProfileEditor::Accept(bool close)
{
    try {
        std::optional<session::ProfileTableReading> reading = Checked();
        if (!reading)
            return;
        // The dialog is closed before the window takes the profile; an exception thrown by use_ is
        // then shown with the dialog already gone.
        if (close)
            accept();
        use_(reading->resolved);
    } catch (const numeric::Exception& e) {
        platform::ShowException(e.Message());
    }
}

void ProfileEditor::Save()
{
    try {
        std::optional<session::ProfileTableReading> reading = Checked();
        if (!reading)
            return;
        const session::ResolvedSource& resolved = reading->resolved;
        const bool saved =
            platform::SaveWithDialog(this, {"Enregistrer le profil", "Profils CSV (*.csv)", name_, "csv"}, [&] {
                const std::string csv = numeric::Compute(
                    [&] { return report::ProfileCsv(resolved.profile, resolved.source, decimalSeparator_); });
                // QByteArray copies the bytes, so csv may end with this function.
                return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
            });
        // The warnings are said only once the file is saved; the dialog stays open.
        if (saved)
            ShowProfileWarnings(resolved.warnings);
    } catch (const numeric::Exception& e) {
        platform::ShowException(e.Message());
    }
}

void ProfileEditor::FitInScreen(QWidget* parent)
{
    const QScreen* screen = parent != nullptr ? parent->screen() : this->screen();
    const QRect available = screen->availableGeometry();
    // The window manager's frame, as it frames the window the dialog belongs to.
    const QSize frame = parent != nullptr ? parent->frameGeometry().size() - parent->size() : QSize(0, 0);
    const QSize room = available.size() - frame;
    // The whole table where the screen has room for it; where the screen cuts
    // it one way, the scroll bar across it the other way, and the texts that
    // wrap (the help) as high as they are at the width the dialog gets.
    const QSize whole = sizeHint().expandedTo(minimumSizeHint());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
    // The help wraps onto more lines as the dialog narrows, so the height has to be asked for at
    // the width really given.
    const auto heightAt = [this](int width) {
        return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    };
    // With a whole width of 1000, room for 800 by 900 and a bar of 16, a height of 720 at width
    // 800 becomes 736, and the dialog is 800 by 736.
    int width = whole.width();
    int height = heightAt(std::min(width, room.width())) + (width > room.width() ? bar : 0);
    // Too high, the table scrolls vertically and needs the bar's width too: 1000 by 700 in a room
    // of 1200 by 600 becomes 1016 by 600.
    if (height > room.height()) {
        width += bar;
        if (width > room.width() && whole.width() <= room.width())
            height += bar;
    }
    const QSize size(std::min(width, room.width()), std::min(height, room.height()));
    resize(size);
    // Counts the frame in, because move() places the frame's corner while resize() sets the size
    // inside it.
    QRect place(QPoint(0, 0), size + frame);
    place.moveCenter(parent != nullptr ? parent->frameGeometry().center() : available.center());
    // right() is the last pixel inside, hence the + 1: on a screen of pixels 0 to 1919, a place
    // 800 wide may start at 1120 at most. The size was held to the room less the frame, so the
    // upper bound isn't below the lower one, as std::clamp requires.
    place.moveLeft(std::clamp(place.left(), available.left(), available.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), available.top(), available.bottom() + 1 - place.height()));
    move(place.topLeft());
}

}  // namespace atmosphere
