// Profiles in the window, headless: opened through the menu (the file chooser
// answered by the test), dropped on the window, refused when bad, forgotten
// for the built-in one, saved; the title says which is in use, and the next
// "Entrée données" fills the column from it.
#include "atmosphere/model/profile.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/profile_write.h"
#include "atmosphere/window/form.h"
#include "platform/transfer.h"
#include "same_profile.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using atmosphere::LayerColumn;
using atmosphere::TForm1;

namespace {

// A directory, given without its closing slash: the tests append "/name.csv" to it.
const std::string kExamples = SKYCALC_EXAMPLE_PROFILES;

// The expected column, worked out by the model straight from the profile without passing through
// the window. The tests hold the form's column against it.
LayerColumn ColumnOf(const atmosphere::Profile& profile)
{
    LayerColumn column;
    atmosphere::FillColumn(column, profile);
    return column;
}

class ProfileWindow : public AnsweredWindow {
protected:
    void SetUp() override
    {
        AnsweredWindow::SetUp();
        form.Canvas()->SetTrace([this](std::string_view line) { trace.emplace_back(line); });
    }
    void TearDown() override
    {
        // The example profiles and the built-in ones are opened without a word.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        AnsweredWindow::TearDown();
    }

    // What the view paints, from the click on.
    std::vector<std::string> ViewTrace()
    {
        trace.clear();
        form.Button2->Click();
        return trace;
    }
    bool Painted(const std::string& line) const { return std::find(trace.begin(), trace.end(), line) != trace.end(); }

    std::vector<std::string> trace;
};

TEST_F(ProfileWindow, OpenedThroughTheMenuItFillsTheNextColumn)
{
    EXPECT_EQ(Title(), "Form1");
    form.Button1->Click();
    const LayerColumn before = form.Column();
    const std::vector<std::string> variantView = ViewTrace();
    // A snapshot: QImage shares its pixels only until one of the copies is written to, so later
    // painting in the form leaves this one alone.
    const QImage picture = form.Picture();

    answer = kExamples + "/pollution.csv";
    form.OpenProfileAction->trigger();
    // Comparing the whole vector also proves that the chooser was opened only once.
    EXPECT_EQ(asked, std::vector<std::string>{"Ouvrir un profil"});
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Title(), "Form1 — pollution.csv (Entrée données pour l'appliquer)");
    // The column and the picture stay until "Entrée données".
    EXPECT_TRUE(SameColumn(form.Column(), before));
    EXPECT_EQ(form.Picture(), picture);

    form.Button1->Click();
    EXPECT_EQ(Title(), "Form1 — pollution.csv");
    EXPECT_TRUE(SameColumn(form.Column(), ColumnOf(atmosphere::report::ReadProfileFile(answer))));
    const std::vector<std::string> profileView = ViewTrace();
    EXPECT_NE(profileView, variantView);
    // The file's own values, as the view writes them: 101325 Pa and 301.15 K in
    // layer 1, at the bottom row.
    EXPECT_TRUE(Painted("textout 305 407 pression : bar * 1,01325"));
    // 101325 Pa / 100000 gives 1,01325 bar, and 301.15 K - 273.15 gives 28 °C.
    EXPECT_TRUE(Painted("textout 455 407 temperature :°C * 28"));
    EXPECT_TRUE(errors.empty());

    // The chooser cancelled: nothing changes.
    answer.clear();
    form.OpenProfileAction->trigger();
    EXPECT_EQ(Title(), "Form1 — pollution.csv");
    EXPECT_TRUE(errors.empty());
}

// "Ouvrir un profil…" starts among the example profiles (the source tree's:
// the test runs from the build tree, as the programs it builds), then where a
// profile was last opened from, through the dialog or not, while that folder
// is there; a file refused leaves it.
TEST_F(ProfileWindow, TheDialogStartsAmongTheExamplesThenWhereTheLastProfileCameFrom)
{
    const std::string examples = QFileInfo(QString::fromStdString(kExamples)).canonicalFilePath().toStdString();
    const std::string text = atmosphere::report::ProfileCsv(atmosphere::BuiltInProfile(2), form.Source());
    ASSERT_TRUE(QDir(dir.path()).mkpath("mes profils"));
    const std::string mine = QFileInfo(dir.filePath("mes profils")).canonicalFilePath().toStdString();
    answer.clear();
    form.OpenProfileAction->trigger();
    answer = Write("mes profils/v2.csv", text);
    form.OpenProfileAction->trigger();
    EXPECT_EQ(Title(), "Form1 — v2.csv (Entrée données pour l'appliquer)");
    form.OpenProfileAction->trigger();
    // Refused: the next dialog starts where the last profile opened came from.
    answer = Write("refusé.csv", "couche,li\r\n");
    form.OpenProfileAction->trigger();
    EXPECT_EQ(errors.size(), 1u) << "the refused file";
    form.OpenProfileAction->trigger();
    EXPECT_EQ(errors.size(), 2u) << "refused again";
    // Opened without the dialog (dropped, or named on the command line).
    ASSERT_TRUE(form.OpenProfile(kExamples + "/brouillard.csv"));
    answer.clear();
    form.OpenProfileAction->trigger();
    // A folder since removed is passed over.
    ASSERT_TRUE(form.OpenProfile(Write("mes profils/v2-bis.csv", text)));
    ASSERT_TRUE(QDir(QString::fromStdString(mine)).removeRecursively());
    form.OpenProfileAction->trigger();
    EXPECT_EQ(startedIn, (std::vector<std::string>{examples, examples, mine, mine, mine, examples, examples}));
    errors.clear();
}

TEST_F(ProfileWindow, ABadFileChangesNothing)
{
    form.OpenProfile(kExamples + "/brouillard.csv");
    form.Button1->Click();
    const LayerColumn column = form.Column();
    const std::vector<std::string> view = ViewTrace();
    const QImage picture = form.Picture();
    std::string text = atmosphere::report::ProfileCsv(form.ProfileInUse(), form.Source());
    text.replace(text.find("\r\n4,"), 4, "\r\n4,-");  // a thickness below 0 in layer 4
    answer = Write("épais.csv", text);

    form.OpenProfileAction->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Profil « épais.csv », ligne 5, champ « li » : « -50 » est hors limites ; un nombre plus "
              "grand que 0 est attendu");
    EXPECT_EQ(Title(), "Form1 — brouillard.csv");
    EXPECT_EQ(form.Source().file, "brouillard.csv");
    EXPECT_EQ(form.Picture(), picture);
    form.Button1->Click();
    EXPECT_TRUE(SameColumn(form.Column(), column));
    EXPECT_EQ(ViewTrace(), view);

    // A file that is not there, and one that is no text: the same.
    errors.clear();
    EXPECT_FALSE(form.OpenProfile(dir.filePath("absent.csv").toStdString()));
    EXPECT_FALSE(form.OpenProfile(Write("image.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10))));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("Profil « absent.csv » : le fichier ne peut pas être ouvert (")) << errors[0];
    EXPECT_EQ(errors[1], "Profil « image.png », ligne 3 : octet nul ; ce n'est pas un fichier texte");
    EXPECT_EQ(Title(), "Form1 — brouillard.csv");
}

// Values outside their plausible range: one warning box when the profile is
// opened, saying each, and the profile is in use as it is.
TEST_F(ProfileWindow, AnImplausibleProfileIsUsedAfterOneWarning)
{
    std::string text = atmosphere::report::ProfileCsv(atmosphere::BuiltInProfile(3), form.Source());
    for (const char* layer : {"\r\n6,", "\r\n7,"}) {
        // The saturation is the eighth field: a percentage, 105.2.
        std::size_t field = text.find(layer) + 2;
        for (int k = 0; k < 7; ++k)
            field = text.find(',', field) + 1;
        text.replace(field, text.find(',', field) - field, "105.2");
    }
    answer = Write("pourcent.csv", text);
    form.OpenProfileAction->trigger();
    EXPECT_TRUE(errors.empty()) << errors.front();
    const std::string said =
        " » : « 105.2 » est hors de la plage plausible 0 … 3 (un multiple de la limite de "
        "condensation, pas un pourcentage) ; valeur acceptée";
    ASSERT_EQ(warnings, std::vector<std::string>{"Profil « pourcent.csv », ligne 7, champ « saturation" + said +
                                                 "\nProfil « pourcent.csv », ligne 8, champ « saturation" + said});
    warnings.clear();
    EXPECT_EQ(form.Source().file, "pourcent.csv");
    form.Button1->Click();
    EXPECT_TRUE(SameColumn(form.Column(), ColumnOf(atmosphere::report::ReadProfileFile(answer))));
    EXPECT_GT(form.Column().zetah2ols[6], 0.01);

    // A refused file's computed numbers take the window's separator.
    const std::string warm = "\r\n2,1111.111111111111,284.0950819114914,0.21,0.00025,0.004,2e-07,1,";
    text.replace(text.find(warm), warm.size(),
                 "\r\n2,1111.111111111111,284.0950819114914,0.21,0.00025,0.004,2e-07,105.2,");
    ASSERT_FALSE(form.OpenProfile(Write("chaud.csv", text)));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("le reste d'azote serait -0,646679091082537"), std::string::npos) << errors[0];
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ProfileWindow, TheBuiltInProfileComesBack)
{
    ASSERT_TRUE(form.OpenProfile(kExamples + "/hiver-froid.csv"));
    form.Button1->Click();
    form.BuiltInProfileAction->trigger();
    EXPECT_EQ(Title(), "Form1 (Entrée données pour l'appliquer)");
    EXPECT_TRUE(form.Source().IsBuiltIn());
    LayerColumn variant3;
    atmosphere::FillColumn(variant3, 3);
    EXPECT_FALSE(SameColumn(form.Column(), variant3)) << "the column stays until Entrée données";
    form.Button1->Click();
    EXPECT_EQ(Title(), "Form1");
    EXPECT_TRUE(SameColumn(form.Column(), variant3));
}

// The title names the profile in use and, until "Entrée données" fills the
// column from it, says that the column still comes from another one; each
// click until then reads the old column.
TEST_F(ProfileWindow, TheTitleSaysWhetherTheColumnComesFromTheProfileInUse)
{
    const std::string fog = kExamples + "/brouillard.csv";
    const std::string cold = kExamples + "/hiver-froid.csv";
    const std::string pending = " (Entrée données pour l'appliquer)";
    LayerColumn empty{};
    LayerColumn variant3;
    atmosphere::FillColumn(variant3, 3);
    const LayerColumn fogColumn = ColumnOf(atmosphere::report::ReadProfileFile(fog));
    const LayerColumn coldColumn = ColumnOf(atmosphere::report::ReadProfileFile(cold));
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string title;
        const LayerColumn* column;
    };
    const auto open = [this](const std::string& path) { return [this, path] { ASSERT_TRUE(form.OpenProfile(path)); }; };
    const auto fill = [this] { form.Button1->Click(); };
    const auto builtIn = [this] { form.BuiltInProfileAction->trigger(); };
    const Step steps[] = {
        // As at start-up with a profile named: the column still empty.
        {"a file before any column", open(fog), "Form1 — brouillard.csv" + pending, &empty},
        {"the view meanwhile", [this] { form.Button2->Click(); }, "Form1 — brouillard.csv" + pending, &empty},
        {"filled from it", fill, "Form1 — brouillard.csv", &fogColumn},
        {"another file", open(cold), "Form1 — hiver-froid.csv" + pending, &fogColumn},
        {"the sound meanwhile",
         [this] {
             form.Edit1->SetText("0,5");
             form.Button5->Click();
         },
         "Form1 — hiver-froid.csv" + pending, &fogColumn},
        {"a bad file changes nothing",
         [this] { EXPECT_FALSE(form.OpenProfile(dir.filePath("absent.csv").toStdString())); },
         "Form1 — hiver-froid.csv" + pending, &fogColumn},
        {"built-in while the column is a file's", builtIn, "Form1" + pending, &fogColumn},
        {"filled from the built-in", fill, "Form1", &variant3},
        {"the same file again", open(fog), "Form1 — brouillard.csv" + pending, &variant3},
        {"built-in while the column is the built-in's", builtIn, "Form1", &variant3},
        {"filled again", fill, "Form1", &variant3},
        {"a file filled",
         [&] {
             open(cold)();
             fill();
         },
         "Form1 — hiver-froid.csv", &coldColumn},
        {"the same file opened again is read anew", open(cold), "Form1 — hiver-froid.csv" + pending, &coldColumn},
        {"filled", fill, "Form1 — hiver-froid.csv", &coldColumn},
    };
    EXPECT_EQ(Title(), "Form1");
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Title(), step.title) << step.what;
        EXPECT_TRUE(SameColumn(form.Column(), *step.column)) << step.what;
    }
    EXPECT_EQ(errors.size(), 1u) << "the absent file's message";
}

TEST_F(ProfileWindow, SavingWritesTheProfileInUse)
{
    // The built-in profile, then a file's.
    const std::string builtIn = dir.filePath("variante.csv").toStdString();
    saveAs = builtIn;
    form.SaveProfileAction->trigger();
    ASSERT_TRUE(form.OpenProfile(kExamples + "/nuage-chaud.csv"));
    const std::string copy = dir.filePath("copie.csv").toStdString();
    saveAs = copy;
    form.SaveProfileAction->trigger();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].title, "Enregistrer le profil");
    EXPECT_EQ(saves[0].suggestedName, "profil-variante-3.csv");
    EXPECT_EQ(saves[1].suggestedName, "nuage-chaud.csv");

    // The window's decimal separator is a comma: saved as a French spreadsheet reads it.
    std::ifstream saved(builtIn, std::ios::binary);
    const std::string savedText((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(
        savedText.starts_with("couche;li;tempi;zetao2;zetaco;zetaco2;zetanox;saturation;pression;variante;"
                              "profil\r\n1;1111,111111111111;289,15571001291164;"))
        << savedText.substr(0, 200);
    // Read back, each fills the same column as the profile it was saved from.
    LayerColumn variant3;
    atmosphere::FillColumn(variant3, 3);
    EXPECT_TRUE(SameColumn(ColumnOf(atmosphere::report::ReadProfileFile(builtIn)), variant3));
    EXPECT_TRUE(SameColumn(ColumnOf(atmosphere::report::ReadProfileFile(copy)),
                           ColumnOf(atmosphere::report::ReadProfileFile(kExamples + "/nuage-chaud.csv"))));
    // Opened again, the copy names itself.
    ASSERT_TRUE(form.OpenProfile(copy));
    EXPECT_EQ(Title(), "Form1 — copie.csv (Entrée données pour l'appliquer)");
}

// A drop of one local file opens it; a drop of anything else is refused.
TEST_F(ProfileWindow, AFileDroppedOnTheWindowIsOpened)
{
    // Plays a drag as the window would receive it: the drop is sent only if the entering drag was
    // accepted. `data` lives on the stack, which suffices because sendEvent returns after the
    // event has been handled.
    const auto drop = [this](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(600, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(600, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &dropped);
        return dropped.isAccepted();
    };
    const QUrl fog = QUrl::fromLocalFile(QString::fromStdString(kExamples + "/brouillard.csv"));
    const QUrl cold = QUrl::fromLocalFile(QString::fromStdString(kExamples + "/hiver-froid.csv"));
    // Two local files at once, then one address that is not a local file: each breaks one half of
    // the rule, and the title must not move.
    EXPECT_FALSE(drop({fog, cold}));
    EXPECT_FALSE(drop({QUrl("https://exemple.invalid/brouillard.csv")}));
    EXPECT_EQ(Title(), "Form1");
    EXPECT_TRUE(drop({fog}));
    EXPECT_EQ(Title(), "Form1 — brouillard.csv (Entrée données pour l'appliquer)");
    EXPECT_TRUE(errors.empty());
    form.Button1->Click();
    EXPECT_EQ(Title(), "Form1 — brouillard.csv");
    EXPECT_TRUE(
        SameColumn(form.Column(), ColumnOf(atmosphere::report::ReadProfileFile(fog.toLocalFile().toStdString()))));
}

}  // namespace
