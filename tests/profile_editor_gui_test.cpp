// "Modifier le profil…" in the window, headless, through real Qt events: the
// dialog opened from the menu's shortcut shows the profile in use, layer 20
// at the top, in the window's decimal separator; a bad cell typed is refused
// with the reader's message, its cell selected and focused, nothing applied;
// a good edit is applied as an opened profile is (the title, then "Entrée
// données" fills the column from it), saved as a profile file that reads back
// as the same profile; the keyboard reaches everything; a screen reader
// finds the table's name and headers; the dialog lies inside the screen.
#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/profile_write.h"
#include "atmosphere/window/form.h"
#include "atmosphere/window/profile_editor.h"
#include "platform/text_table.h"
#include "platform/transfer.h"
#include "same_profile.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using atmosphere::ProfileEditor;
using atmosphere::TForm1;

namespace {

const std::string kExamples = SKYCALC_EXAMPLE_PROFILES;

// The window of variant 3 with a decimal comma, shown and active; the error
// and warning boxes and the file choosers answered by the test.
class Editor : public AnsweredWindow {
protected:
    void SetUp() override
    {
        AnsweredWindow::SetUp();
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        QApplication::processEvents();
        EXPECT_TRUE(errors.empty()) << errors.front();
        AnsweredWindow::TearDown();
    }

    // Opens the editor as a person does: Ctrl+M, here from the edit box. The
    // editor goes once closed.
    QPointer<ProfileEditor> Open()
    {
        QApplication::processEvents();  // an editor closed before is gone
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            return nullptr;
        form.Edit1->Widget()->setFocus();
        QTest::keyClick(form.Edit1->Widget(), Qt::Key_M, Qt::ControlModifier);
        auto* editor = dynamic_cast<ProfileEditor*>(QApplication::activeModalWidget());
        if (editor == nullptr)
            return nullptr;
        QApplication::setActiveWindow(editor);
        if (!QTest::qWaitForWindowActive(editor))
            return nullptr;
        return editor;
    }

    // A key pressed where the focus is, and what it sets off done (an edit
    // ends once the key is handled), as before the next key a person presses.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
        QApplication::processEvents();
    }
    // Characters typed where the focus is, one after the other: the first
    // typed on a cell starts its edit, the next go to the edit.
    static void Type(const std::string& text)
    {
        for (const char c : text) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, c);
            QApplication::processEvents();
        }
    }

    // Replaces a cell's text as a person does: a click on it, F2, all of its
    // text selected, then the new text typed.
    static void TypeInto(ProfileEditor* editor, int layer, const std::string& field, const std::string& text)
    {
        platform::TextTable* table = editor->Table();
        QTableWidgetItem* cell = table->item(editor->RowOf(layer), editor->ColumnOf(field));
        ASSERT_NE(cell, nullptr);
        table->scrollToItem(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(cell).center());
        ASSERT_EQ(table->currentItem(), cell);
        Press(Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(edit, nullptr) << "F2 edits the cell";
        Press(Qt::Key_A, Qt::ControlModifier);
        if (text.empty())
            Press(Qt::Key_Backspace);
        else
            Type(text);
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Whether an editor is closed: hidden, or gone already.
    static bool Closed(const QPointer<ProfileEditor>& editor) { return editor.isNull() || !editor->isVisible(); }

    std::string Cell(ProfileEditor* editor, int layer, const std::string& field) const
    {
        return editor->Table()->item(editor->RowOf(layer), editor->ColumnOf(field))->text().toStdString();
    }
};

TEST_F(Editor, TheCommandComesAfterOpeningOnAKeyNothingElseUses)
{
    std::vector<std::string> captions;
    for (QAction* action : form.Commands())
        captions.push_back(action->text().toStdString());
    const auto open = std::find(captions.begin(), captions.end(), "Ouvrir un profil…");
    ASSERT_NE(open, captions.end());
    ASSERT_NE(open + 1, captions.end());
    EXPECT_EQ(open[1], "Modifier le profil…");
    EXPECT_TRUE(form.EditProfileAction->isEnabled()) << "never greyed out";
    const QKeySequence key = form.EditProfileAction->shortcut();
    ASSERT_FALSE(key.isEmpty());
    for (QAction* action : form.Commands()) {
        if (action != form.EditProfileAction) {
            EXPECT_NE(action->shortcut(), key) << action->text().toStdString();
        }
    }
    // The edit box leaves the key to the window: it does not claim it.
    QKeyEvent override(QEvent::ShortcutOverride, key[0].key(), key[0].keyboardModifiers());
    override.ignore();
    QApplication::sendEvent(form.Edit1->Widget(), &override);
    EXPECT_FALSE(override.isAccepted());
}

// The dialog: the profile in use as the window saves it, with the window's
// decimal comma, a row per layer from 20 down to 1, a column per field.
TEST_F(Editor, TheTableIsTheProfileInUseLayer20AtTheTop)
{
    QPointer<ProfileEditor> editor = Open();
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->windowTitle().toStdString(), "Modifier le profil — variante 3");
    EXPECT_EQ(editor->parentWidget(), &form);
    EXPECT_TRUE(editor->isModal());
    const platform::TextTable* table = editor->Table();
    ASSERT_EQ(table->rowCount(), 20);
    const std::string saved = atmosphere::report::ProfileCsv(form.ProfileInUse(), form.Source(), ',');
    const atmosphere::session::ProfileTable file = atmosphere::session::ProfileTableOf(saved, "v.csv", ',');
    ASSERT_EQ(table->columnCount(), static_cast<int>(file.fields.size()));
    for (int row = 0; row < 20; ++row) {
        const int layer = 20 - row;
        EXPECT_EQ(table->verticalHeaderItem(row)->text().toStdString(), "couche " + std::to_string(layer));
        for (std::size_t c = 0; c < file.fields.size(); ++c)
            EXPECT_EQ(table->item(row, static_cast<int>(c))->text().toStdString(),
                      file.cells[static_cast<std::size_t>(layer - 1)][c])
                << "layer " << layer << " " << file.fields[c];
    }
    EXPECT_EQ(Cell(editor, 10, "tempi"), "243,15");
    EXPECT_EQ(Cell(editor, 10, "pression"), "30403,275771278186");
    EXPECT_EQ(Cell(editor, 9, "pression"), "");
    // Each column headed by its key, what it is and its unit.
    EXPECT_EQ(table->horizontalHeaderItem(editor->ColumnOf("tempi"))->text().toStdString(), "tempi\ntempérature\n(K)");
    // The focus starts in the table, on its first cell.
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 0);
    Click(editor->CancelButton());
    EXPECT_TRUE(Closed(editor));
    EXPECT_EQ(Title(), "Form1");
}

// Bad cells typed: refused with the reader's message, told by layer and
// field, the cell at fault selected and focused, nothing applied; saving is
// refused alike.
TEST_F(Editor, ABadCellIsRefusedItsCellFocusedNothingApplied)
{
    struct Case {
        int layer;
        const char* field;
        const char* text;
        const char* message;
        QPushButton* (ProfileEditor::*button)() const;
    };
    const Case cases[] = {
        {3, "tempi", "abc", "Couche 3, champ « tempi » : « abc » n'est pas un nombre", &ProfileEditor::OkButton},
        {5, "li", "0", "Couche 5, champ « li » : « 0 » est hors limites ; un nombre plus grand que 0 est attendu",
         &ProfileEditor::ApplyButton},
        {9, "saturation", "", "Couche 9, champ « saturation » : valeur manquante ; un nombre est attendu",
         &ProfileEditor::SaveButton},
    };
    const atmosphere::Profile before = form.ProfileInUse();
    for (const Case& c : cases) {
        QPointer<ProfileEditor> editor = Open();
        ASSERT_FALSE(editor.isNull());
        TypeInto(editor, c.layer, c.field, c.text);
        Click((editor->*c.button)());
        EXPECT_EQ(editor->Message()->text().toStdString(), c.message);
        EXPECT_TRUE(editor->Message()->isVisible());
        EXPECT_TRUE(editor->isVisible());
        const platform::TextTable* table = editor->Table();
        EXPECT_EQ(QApplication::focusWidget(), table) << c.field;
        EXPECT_EQ(table->currentRow(), editor->RowOf(c.layer));
        EXPECT_EQ(table->currentColumn(), editor->ColumnOf(c.field));
        ASSERT_EQ(table->selectedItems().size(), 1);
        EXPECT_EQ(table->selectedItems().front(), table->currentItem());
        // A screen reader hears the message with the cell.
        EXPECT_EQ(table->NoteOf(table->currentRow(), table->currentColumn()), c.message);
        EXPECT_EQ(Title(), "Form1");
        ExpectSameProfile(form.ProfileInUse(), before);
        EXPECT_TRUE(saves.empty()) << "nothing offered to save";
        Press(Qt::Key_Escape);
        EXPECT_TRUE(Closed(editor));
        QApplication::processEvents();
    }
    EXPECT_EQ(Title(), "Form1");
    ExpectSameProfile(form.ProfileInUse(), before);
    EXPECT_TRUE(warnings.empty());
}

// A good edit, saved then accepted: the file saved reads back as the edited
// profile, the title says it is to be applied, and "Entrée données" fills the
// column from it, the same column as the file's.
TEST_F(Editor, AGoodEditIsSavedAppliedAndFillsTheColumn)
{
    QPointer<ProfileEditor> editor = Open();
    ASSERT_FALSE(editor.isNull());
    // Enter ends an edit; the dialog stays.
    TypeInto(editor, 5, "tempi", "250,5");
    Press(Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(Cell(editor, 5, "tempi"), "250,5");
    // Saved, an edit still open included: a profile file of both edits.
    TypeInto(editor, 6, "tempi", "249,25");
    saveAs = dir.filePath("modifié.csv").toStdString();
    Click(editor->SaveButton());
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].title, "Enregistrer le profil");
    EXPECT_EQ(saves[0].suggestedName, "profil-variante-3.csv");
    EXPECT_EQ(Title(), "Form1") << "saving applies nothing";
    atmosphere::Profile expected = atmosphere::BuiltInProfile(3);
    expected.tempi[5] = 250.5;
    expected.tempi[6] = 249.25;
    const atmosphere::Profile saved = atmosphere::report::ReadProfileFile(saveAs);
    ExpectSameProfile(saved, expected);

    // Back in the table, Enter accepts it.
    QTableWidgetItem* cell = editor->Table()->item(editor->RowOf(1), 0);
    editor->Table()->scrollToItem(cell);
    QTest::mouseClick(editor->Table()->viewport(), Qt::LeftButton, {}, editor->Table()->visualItemRect(cell).center());
    Press(Qt::Key_Return);
    EXPECT_TRUE(Closed(editor));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Title(), "Form1 — profil-variante-3.csv (Entrée données pour l'appliquer)");
    ExpectSameProfile(form.ProfileInUse(), saved);
    EXPECT_EQ(form.Source().file, "profil-variante-3.csv");

    // "Entrée données" fills the column from it: the file's column.
    QTest::mouseClick(form.Button1->Widget(), Qt::LeftButton);
    EXPECT_EQ(Title(), "Form1 — profil-variante-3.csv");
    atmosphere::LayerColumn column;
    atmosphere::FillColumn(column, saved);
    EXPECT_TRUE(SameColumn(form.Column(), column));
    atmosphere::LayerColumn variant;
    atmosphere::FillColumn(variant, 3);
    EXPECT_FALSE(SameColumn(form.Column(), variant));
}

// "Appliquer" applies and keeps the dialog open; a value outside its
// plausible range is accepted after one warning box, as an opened file's is.
// The profile of a file keeps the file's name.
TEST_F(Editor, AppliedAfterOneWarningTheFilesNameKept)
{
    ASSERT_TRUE(form.OpenProfile(kExamples + "/brouillard.csv"));
    QPointer<ProfileEditor> editor = Open();
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->windowTitle().toStdString(), "Modifier le profil — brouillard.csv");
    TypeInto(editor, 6, "zetao2", "0,99");
    Click(editor->ApplyButton());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(
        warnings[0].starts_with("Couche 6, champ « zetao2 » : « 0,99 » est hors de la plage plausible 0,15 … "
                                "0,3 (une fraction massique en kg/kg"))
        << warnings[0];
    warnings.clear();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Message()->text(), "");
    EXPECT_EQ(Title(), "Form1 — brouillard.csv (Entrée données pour l'appliquer)");
    EXPECT_EQ(form.ProfileInUse().zetao2[6], 0.99);
    Click(editor->CancelButton());
    EXPECT_TRUE(Closed(editor));
    EXPECT_EQ(form.ProfileInUse().zetao2[6], 0.99) << "what was applied stays";
    // Opened again, the editor shows the profile applied.
    editor = Open();
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(Cell(editor, 6, "zetao2"), "0,99");
}

TEST_F(Editor, TheKeyboardReachesTheCellsAndTheButtons)
{
    QPointer<ProfileEditor> editor = Open();
    ASSERT_FALSE(editor.isNull());
    platform::TextTable* table = editor->Table();
    ASSERT_EQ(QApplication::focusWidget(), table);
    // The arrows move between cells: down to layer 7, right to tempi.
    for (int k = 0; k < editor->RowOf(7); ++k)
        Press(Qt::Key_Down);
    Press(Qt::Key_Right);
    EXPECT_EQ(table->currentRow(), editor->RowOf(7));
    EXPECT_EQ(table->currentColumn(), editor->ColumnOf("tempi"));
    // Typing edits the cell; Escape drops the edit and the dialog stays.
    const std::string was = Cell(editor, 7, "tempi");
    Type("9");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Cell(editor, 7, "tempi"), was);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), table);
    // Tab leaves the table for the buttons, from a cell being edited too,
    // whose text is kept; Shift+Tab comes back.
    Type("260");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Cell(editor, 7, "tempi"), "260");
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    ASSERT_NE(button, nullptr) << "Tab goes to a button";
    std::vector<QPushButton*> reached{button};
    for (int k = 0; k < 3; ++k) {
        Press(Qt::Key_Tab);
        reached.push_back(qobject_cast<QPushButton*>(QApplication::focusWidget()));
    }
    for (QPushButton* each : {editor->OkButton(), editor->ApplyButton(), editor->SaveButton(), editor->CancelButton()})
        EXPECT_NE(std::find(reached.begin(), reached.end(), each), reached.end()) << each->text().toStdString();
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), table) << "and round to the table";
    Press(Qt::Key_Backtab);
    EXPECT_NE(qobject_cast<QPushButton*>(QApplication::focusWidget()), nullptr);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentRow(), editor->RowOf(7)) << "the current cell stays";
    // Escape closes the dialog; nothing applied.
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Closed(editor));
    EXPECT_EQ(Title(), "Form1");
}

// What a screen reader finds: the table by its name, each cell's text, its
// column's header (the key, what it is, its unit) and its row's ("couche 7").
TEST_F(Editor, AScreenReaderFindsTheTablesNameAndHeaders)
{
    QPointer<ProfileEditor> editor = Open();
    ASSERT_FALSE(editor.isNull());
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text(QAccessible::Name).toStdString(), "Modifier le profil — variante 3");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(editor->Table());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name).toStdString(), "Couches du profil — variante 3");
    EXPECT_NE(table->text(QAccessible::Description).toStdString().find("la couche 20 en haut"), std::string::npos);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 20);
    // Qt makes a cell's header cells anew for whoever asks, who owns them.
    const auto header = [](QAccessibleInterface* cell, bool column) {
        const QAccessibleTableCellInterface* at = cell->tableCellInterface();
        const QList<QAccessibleInterface*> headers = column ? at->columnHeaderCells() : at->rowHeaderCells();
        const std::string name =
            headers.size() == 1 ? headers.front()->text(QAccessible::Name).toStdString() : std::string("?");
        for (QAccessibleInterface* made : headers)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        return name;
    };
    struct Named {
        int layer;
        const char* field;
        const char* column;
    };
    for (const Named& n : {Named{7, "tempi", "tempi, température (K)"},
                           Named{10, "pression",
                                 "pression, pression de la couche de "
                                 "référence (Pa)"},
                           Named{1, "saturation", "saturation, vapeur d'eau au départ / limite de condensation"},
                           Named{20, "zetaco2", "zetaco2, fraction massique de CO2 (kg/kg)"}}) {
        QAccessibleInterface* cell = cells->cellAt(editor->RowOf(n.layer), editor->ColumnOf(n.field));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), Cell(editor, n.layer, n.field));
        EXPECT_EQ(header(cell, true), n.column);
        EXPECT_EQ(header(cell, false), "couche " + std::to_string(n.layer));
    }
}

// Inside the screen, over the window, as large as the whole table where the
// screen allows.
TEST_F(Editor, TheDialogOpensInsideTheScreen)
{
    QPointer<ProfileEditor> editor = Open();
    ASSERT_FALSE(editor.isNull());
    const QRect screen = form.screen()->availableGeometry();
    const QRect frame = editor->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "the screen's " << screen.width() << "x" << screen.height();
    // Where the dialog is narrower (lower) than the screen, the table shows
    // whole across (down): no scroll bar; where it scrolls, the dialog is as
    // wide (high) as the screen.
    const platform::TextTable* table = editor->Table();
    EXPECT_EQ(table->horizontalScrollBar()->isVisible(), frame.width() == screen.width());
    EXPECT_EQ(table->verticalScrollBar()->isVisible(), frame.height() == screen.height());
    // Over the middle of the window, as far as the screen lets it.
    const QPoint middle = form.frameGeometry().center();
    if (frame.left() > screen.left() && frame.right() < screen.right()) {
        EXPECT_LE(std::abs(frame.center().x() - middle.x()), 1);
    }
    if (frame.top() > screen.top() && frame.bottom() < screen.bottom()) {
        EXPECT_LE(std::abs(frame.center().y() - middle.y()), 1);
    }
}

}  // namespace
