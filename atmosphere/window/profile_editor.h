// "Modifier le profil…": a dialog showing a profile as a table of its 20
// layers, layer 20 at the top, as the window paints the column and as its
// reader's table and its copied values list the layers; one column per field
// of the profile file, headed by its key, what it is and its unit; each cell
// the field's number as the window's profile file writes it, with the
// window's decimal separator. The table is read as a profile file is read
// (session/profile_table.h): refused, its message shows in the dialog, the
// cell it points to is selected and focused, and nothing is applied;
// accepted, "OK" (which closes the dialog) and "Appliquer" hand it to the
// window, which makes it the profile in use as it does an opened file, and
// "Enregistrer…" saves it as a profile file, as "Enregistrer le profil…"
// writes one. "Annuler" and Escape close the dialog.
#pragma once

#include "atmosphere/session/column_source.h"
#include "atmosphere/session/profile_table.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;

namespace platform {
class TextTable;
}

namespace atmosphere {

// The warnings of the implausible values of a profile accepted, said once,
// together, in one warning box; nothing when there are none.
void ShowProfileWarnings(const report::ProfileWarnings& warnings);

class ProfileEditor : public QDialog {
public:
    // What the window does with an accepted table: the profile read from it,
    // its source (the file `name`) and the warnings of its implausible values.
    using Use = std::function<void(const session::ResolvedSource& resolved)>;

    // The profile `table`, read and written back as the file `name` (a base
    // name), shown in the title as `shown` ("variante 3", "brouillard.csv");
    // numbers the messages compute written with `decimalSeparator`.
    ProfileEditor(QWidget* parent, session::ProfileTable table, std::string name, std::string_view shown,
                  char decimalSeparator, Use use);

    platform::TextTable* Table() const { return table_; }
    // Where a refusal is said; empty until one.
    QLabel* Message() const { return message_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* CancelButton() const { return cancel_; }

    // The row of a layer in the table (layer 20 first), and the column of a
    // field; -1 for none.
    int RowOf(int layer) const;
    int ColumnOf(std::string_view field) const;

private:
    // The table as it is now, read back; none once its refusal is shown.
    std::optional<session::ProfileTableReading> Checked();
    // "OK" (closing) and "Appliquer" (not).
    void Accept(bool close);
    void Save();
    // Places the dialog inside its screen, as large as the whole table where
    // the screen allows, over the middle of the window it belongs to.
    void FitInScreen(QWidget* parent);

    session::ProfileTable profile_;
    std::vector<std::size_t> rows_;  // the profile table's row shown in each row
    const std::string name_;
    const char decimalSeparator_;
    const Use use_;
    platform::TextTable* table_;
    QLabel* message_;
    QPushButton* ok_;
    QPushButton* apply_;
    QPushButton* save_;
    QPushButton* cancel_;
};

}  // namespace atmosphere
