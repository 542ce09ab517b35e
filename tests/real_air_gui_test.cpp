// Real air in the window, headless: each standard atmosphere chosen in the
// context menu's "Atmosphère type" submenu and each example sounding opened
// through "Ouvrir un radiosondage…" (the file chooser answered by the test)
// become the profile in use; the title names them until "Entrée données"
// fills the column, which is then the command line's column of the same
// source, bit for bit. A sounding refused says the reader's message and
// changes nothing; "Enregistrer le profil…" and "Modifier le profil…" take
// their profiles as any other; a dropped file stays a profile file.
#include "atmosphere/air/standard_atmospheres.h"
#include "atmosphere/model/column.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/session/request.h"
#include "atmosphere/window/form.h"
#include "cli/cli.h"
#include "platform/transfer.h"
#include "same_profile.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using atmosphere::LayerColumn;
using atmosphere::TForm1;

namespace {

const std::string kExamples = SKYCALC_EXAMPLE_PROFILES;
const std::string kSoundings = kExamples + "/sondages";
const std::string kPending = " (Entrée données pour l'appliquer)";

// `skycalc ARGS column --format csv`, run in process.
std::string CommandLineColumn(std::vector<std::string_view> args)
{
    for (const std::string_view arg : {"column", "--format", "csv"})
        args.push_back(arg);
    std::string csv;
    cli::Run(cli::ParseCommandLine(args, '.').request, [&](std::string_view piece) { csv += piece; });
    return csv;
}

// The form's column as the command line writes a column: its figures
// (shortest texts that read back as the same doubles) and where it came from.
std::string ColumnCsv(const TForm1& form)
{
    atmosphere::session::Request request;
    request.sources.push_back(atmosphere::session::GivenColumn{form.Column(), form.ColumnSource()});
    request.parts = atmosphere::Only(atmosphere::Section::Column);
    cli::Request written{atmosphere::session::Prepare(request), cli::Format::Csv};
    std::string csv;
    cli::Run(written, [&](std::string_view piece) { csv += piece; });
    return csv;
}

class RealAirWindow : public AnsweredWindow {
protected:
    void SetUp() override
    {
        AnsweredWindow::SetUp();
        form.show();
    }

    // Opens the context menu with a right click outside the controls, and
    // there the submenu "Atmosphère type", whose command `caption` it runs
    // as a click on it does. Returns the submenu's commands' texts.
    std::vector<std::string> ChooseAtmosphere(const std::string& caption)
    {
        std::vector<std::string> offered;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* entry : menu->actions()) {
                if (entry->text() != "Atmosphère type" || entry->menu() == nullptr)
                    continue;
                QAction* chosen = nullptr;
                for (QAction* item : entry->menu()->actions()) {
                    offered.push_back(item->text().toStdString());
                    if (item->text().toStdString() == caption)
                        chosen = item;
                }
                menu->close();
                if (chosen != nullptr)
                    chosen->trigger();
                return;
            }
            menu->close();
        });
        const QPoint at(600, 300);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.mapToGlobal(at));
        QApplication::sendEvent(&form, &event);
        QApplication::processEvents();
        return offered;
    }
};

TEST_F(RealAirWindow, EachAtmosphereFillsTheCommandLinesColumn)
{
    // The submenu offers every standard atmosphere under its own name, in
    // the atmospheres' order (their names are pinned by their own tests).
    struct Case {
        std::string key;
        std::string name;
    };
    std::vector<Case> cases;
    std::vector<std::string> names;
    for (const atmosphere::StandardAtmosphere& a : atmosphere::StandardAtmospheres()) {
        cases.push_back({std::string(a.key), std::string(a.name)});
        names.emplace_back(a.name);
    }
    ASSERT_EQ(cases.size(), 7u);
    form.Button1->Click();
    for (const Case& c : cases) {
        const LayerColumn before = form.Column();
        const std::string columnBefore = ColumnCsv(form);
        EXPECT_EQ(ChooseAtmosphere(c.name), names) << c.key;
        EXPECT_EQ(Title(), std::string("Form1 — ") + c.name + kPending);
        EXPECT_EQ(form.Source().file, c.key);
        // The column stays until "Entrée données"; the clicks read it.
        EXPECT_TRUE(SameColumn(form.Column(), before)) << c.key;
        EXPECT_EQ(ColumnCsv(form), columnBefore) << c.key;
        form.Button1->Click();
        EXPECT_EQ(Title(), std::string("Form1 — ") + c.name);
        EXPECT_EQ(ColumnCsv(form), CommandLineColumn({"--atmosphere", c.key})) << c.key;
    }
    // Back to the variant's own: pending, then the variant's column.
    form.BuiltInProfileAction->trigger();
    EXPECT_EQ(Title(), "Form1" + kPending);
    form.Button1->Click();
    EXPECT_EQ(ColumnCsv(form), CommandLineColumn({"--variant", "3"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Each example sounding through the dialog, which starts among the example
// soundings, then where the last sounding came from; the profiles' dialog
// keeps its own folder.
TEST_F(RealAirWindow, ASoundingOpenedThroughTheDialogFillsTheCommandLinesColumn)
{
    for (const char* name : {"inversion-hiver.txt", "latitudes-moyennes-ete.txt", "reference-annuelle.csv"}) {
        answer = kSoundings + "/" + name;
        form.OpenSoundingAction->trigger();
        EXPECT_EQ(Title(), "Form1 — " + std::string(name) + kPending);
        form.Button1->Click();
        EXPECT_EQ(Title(), "Form1 — " + std::string(name));
        EXPECT_EQ(ColumnCsv(form), CommandLineColumn({"--sounding", answer})) << name;
    }
    // A sounding from elsewhere: the next sounding dialog starts there.
    std::ifstream example(kSoundings + "/inversion-hiver.txt", std::ios::binary);
    answer = Write("mon-sondage.txt", std::string(std::istreambuf_iterator<char>(example), {}));
    form.OpenSoundingAction->trigger();
    EXPECT_EQ(Title(), "Form1 — mon-sondage.txt" + kPending);
    answer.clear();
    form.OpenSoundingAction->trigger();
    form.OpenProfileAction->trigger();
    EXPECT_EQ(asked,
              (std::vector<std::string>{"Ouvrir un radiosondage", "Ouvrir un radiosondage", "Ouvrir un radiosondage",
                                        "Ouvrir un radiosondage", "Ouvrir un radiosondage", "Ouvrir un profil"}));
    const std::string soundings = Canonical(kSoundings), mine = Canonical(dir.path().toStdString());
    EXPECT_EQ(startedIn,
              (std::vector<std::string>{soundings, soundings, soundings, soundings, mine, Canonical(kExamples)}));
    EXPECT_EQ(Title(), "Form1 — mon-sondage.txt" + kPending) << "the dialogs cancelled";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RealAirWindow, ARefusedSoundingIsSaidAndChangesNothing)
{
    ASSERT_TRUE(form.OpenSounding(kSoundings + "/inversion-hiver.txt"));
    form.Button1->Click();
    form.Button2->Click();
    const LayerColumn column = form.Column();
    const QImage picture = form.Picture();
    const std::string title = Title();
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {Write("rosée.csv",
               "hauteur (m);pression (hPa);température (°C);point de rosée (°C)\r\n300;978;-3;-4,1\r\n"
               "531;950;1,8;6,2\r\n"),
         "Sondage « rosée.csv », ligne 3, colonne « point de rosée (°C) » : « 6,2 » dépasse la température "
         "« 1,8 » du niveau ; l'air n'est jamais plus humide que saturé"},
        // A profile file is no sounding.
        {kExamples + "/brouillard.csv",
         "Sondage « brouillard.csv » : ce n'est ni un relevé de sondage en colonnes de 7 caractères (en-tête "
         "PRES HGHT TEMP DWPT RELH …) ni un CSV de niveaux (en-tête hauteur (m);pression (hPa);température "
         "(°C);point de rosée (°C))"},
    };
    for (const Case& c : cases) {
        errors.clear();
        answer = c.path;
        form.OpenSoundingAction->trigger();
        EXPECT_EQ(errors, std::vector<std::string>{c.message});
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(form.Source().file, "inversion-hiver.txt");
        EXPECT_EQ(form.Picture(), picture);
        EXPECT_FALSE(form.ProfilePending());
    }
    // A file that is not there: the system's reason, after the file's name.
    errors.clear();
    EXPECT_FALSE(form.OpenSounding(dir.filePath("absent.txt").toStdString()));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Sondage « absent.txt » : le fichier ne peut pas être ouvert (")) << errors[0];
    form.Button1->Click();
    EXPECT_TRUE(SameColumn(form.Column(), column));
    EXPECT_EQ(Title(), title);
}

// "Enregistrer le profil…" offers the atmosphere's and the sounding's own
// names and writes their profiles, which read back fill the same column;
// "Modifier le profil…" names them in its title.
TEST_F(RealAirWindow, AnAtmospheresOrASoundingsProfileIsSavedAndEditedAsAnyOther)
{
    struct Case {
        std::function<void()> use;
        std::string suggested;
        std::string editorTitle;
    };
    const Case cases[] = {
        {[this] { form.AtmosphereActions[4]->trigger(); }, "profil-p835-mid-winter.csv",
         "Modifier le profil — atmosphère de référence des latitudes moyennes, hiver (UIT-R P.835)"},
        {[this] { ASSERT_TRUE(form.OpenSounding(kSoundings + "/reference-annuelle.csv")); },
         "profil-reference-annuelle.csv", "Modifier le profil — reference-annuelle.csv"},
    };
    for (const Case& c : cases) {
        c.use();
        form.Button1->Click();
        const LayerColumn filled = form.Column();
        saveAs = dir.filePath(QString::fromStdString(c.suggested)).toStdString();
        form.SaveProfileAction->trigger();
        ASSERT_FALSE(saves.empty());
        EXPECT_EQ(saves.back().suggestedName, c.suggested);
        LayerColumn read;
        atmosphere::FillColumn(read, atmosphere::report::ReadProfileFile(saveAs, ','));
        EXPECT_TRUE(SameColumn(read, filled)) << c.suggested;

        QDialog* editor = form.EditProfile();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle().toStdString(), c.editorTitle);
        editor->close();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A file dropped on the window is read as a profile file, a sounding's too.
TEST_F(RealAirWindow, ADroppedSoundingIsReadAsAProfileFile)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(kSoundings + "/inversion-hiver.txt"))});
    QDragEnterEvent enter(QPoint(600, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(600, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &dropped);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Profil « inversion-hiver.txt », ligne 1, champ « ")) << errors[0];
    EXPECT_EQ(Title(), "Form1");
}

}  // namespace
