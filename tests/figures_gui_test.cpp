// The figures within reach, headless: tooltips of painted places, the copy
// (tab-separated text with the picture), files (PNG and CSV, written
// atomically), the greyed commands before any painting, and the accessible
// table a screen reader reads. Figures are checked against what the canvas
// painted (its trace) and against the click's computed figures.
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/window/form.h"
#include "cli/cli.h"
#include "numeric/numtext.h"
#include "platform/forms.h"
#include "platform/transfer.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

using atmosphere::TForm1;

namespace {

// The example profiles, in the source tree.
const std::string kExamples = SKYCALC_EXAMPLE_PROFILES;

// The pieces between separators; a text ending with a line feed has no
// empty last line.
std::vector<std::string> Split(std::string text, char sep)
{
    if (sep == '\n' && text.ends_with('\n'))
        text.pop_back();
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(sep, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// A form after "Entrée données" with droplets of 0.5 mm, whose every painted
// text is kept by its place: the last text written at (x, y).
class Figures : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetErrorHandler([this](const std::string& m) { errors.push_back(m); });
        form.Canvas()->SetTrace([this](std::string_view line) {
            int x = 0, y = 0, consumed = 0;
            const std::string l(line);
            if (std::sscanf(l.c_str(), "textout %d %d %n", &x, &y, &consumed) == 2)
                painted[{x, y}] = l.substr(static_cast<std::size_t>(consumed));
        });
        form.Button1->Click();
        form.Edit1->SetText("0.5");
    }
    void TearDown() override
    {
        platform::SetErrorHandler({});
        platform::SetSaveFileChooser({});
    }

    std::string Painted(int x, int y) const
    {
        const auto found = painted.find({x, y});
        return found == painted.end() ? std::string("<nothing>") : found->second;
    }
    std::string Tip(int x, int y) const { return form.TipAt(QPoint(x, y)).text; }
    std::string Number(numeric::Extended v) const { return numeric::FloatToStr(v, '.'); }

    TForm1 form{3, '.'};
    std::vector<std::string> errors;
    std::map<std::pair<int, int>, std::string> painted;
};

// ---- Tooltips ----------------------------------------------------------------

TEST_F(Figures, TooltipsOfBoxesAndTotalsTellTheFigureInFull)
{
    struct Case {
        platform::TButton* button;
        int panels;
        bool cutRows;  // the light panels cut their rows to 10 characters
    };
    for (const Case& c : {Case{form.Button5, 3, false}, Case{form.Button4, 6, false}, Case{form.Button3, 6, true}}) {
        c.button->Click();
        ASSERT_TRUE(errors.empty());
        const atmosphere::FigureTable& figures = *form.LastFigures();
        for (int panel = 1; panel <= c.panels; ++panel) {
            for (int i : {20, 11, 1}) {
                const int x0 = 150 * panel;
                const std::vector<std::string> tip = Split(Tip(x0 + 110, 430 - 20 * i), '\n');
                ASSERT_EQ(tip.size(), 3u) << c.button->Caption() << " panel " << panel << " layer " << i;
                EXPECT_EQ(tip[0], "couche " + std::to_string(i));
                // The caption's lines, joined into one.
                std::string caption;
                const atmosphere::Field& field = atmosphere::PanelField(figures.estimate(), panel);
                for (std::string_view line : field.caption) {
                    if (!caption.empty())
                        caption += ' ';
                    caption += line;
                }
                EXPECT_EQ(tip[1], caption);
                const std::string number = Number(figures.At(panel, i)->value);
                const std::string unit(field.unit);
                EXPECT_EQ(tip[2], unit.empty() ? number : number + " " + unit);
                const std::string shown = Painted(x0 + 5, 420 - 20 * i);
                if (!c.cutRows || panel > 4) {
                    EXPECT_EQ(shown, number) << "the box shows the full number text";
                } else {
                    EXPECT_LE(shown.size(), 10u);
                    EXPECT_NEAR(std::stod(shown), std::stod(number), 1e-4 * std::fabs(std::stod(number)) + 1e-300);
                }
            }
            // A total: the figure the painted total begins with.
            if (const auto& total = figures.TotalOf(panel)) {
                const int x = panel == 4 && figures.estimate() == atmosphere::Estimate::Light ? 605 : 150 * panel + 5;
                const std::vector<std::string> tip = Split(Tip(x + 2, 451), '\n');
                ASSERT_EQ(tip.size(), 3u) << "total of panel " << panel;
                EXPECT_EQ(tip[0], "total");
                EXPECT_TRUE(tip[2].starts_with(Number(total->value) + " ")) << tip[2];
                EXPECT_TRUE(Painted(x, 448).starts_with(Number(total->value))) << Painted(x, 448);
            }
        }
    }
    // The column's condensed water under the light panels.
    const std::vector<std::string> water = Split(Tip(310, 461), '\n');
    ASSERT_EQ(water.size(), 3u);
    EXPECT_EQ(water[0], "total");
    EXPECT_EQ(water[2], Number(form.LastFigures()->Water()->value) + " l/m2 ou mm H2O");
    EXPECT_EQ(Painted(305, 458), "egal à " + water[2]);
}

TEST_F(Figures, ARowOfTheViewTellsItsFourLabelsAsPainted)
{
    form.Button2->Click();
    for (int i : {20, 7, 1}) {
        const int labelTop = 427 - 20 * i;
        const std::string expected = "couche " + std::to_string(i) + "\n" + Painted(155, labelTop) + "\n" +
                                     Painted(305, labelTop) + "\n" + Painted(455, labelTop) + "\n" +
                                     Painted(605, labelTop);
        for (int x : {160, 449, 599, 610})  // the three bands and the label right of them
            EXPECT_EQ(Tip(x, 420 - 20 * i + 10), expected) << x << " layer " << i;
    }
    EXPECT_NE(Painted(305, 407).find("pression : bar * "), std::string::npos);
}

TEST_F(Figures, NoTooltipWhereNothingIsPaintedOrOverAControl)
{
    EXPECT_EQ(Tip(200, 25), "") << "before any painting";
    form.Button4->Click();
    const struct {
        int x, y;
        const char* where;
    } places[] = {
        {140, 405, "left of the panels"},
        {200, 419, "the unpainted line between layers 1 and 2"},
        {200, 19, "above layer 20"},
        {1060, 200, "right of the surface"},
        {200, 430, "a caption"},
        {76, 40, "the button Entrée données"},
        {320, 34, "the edit box, over the box of layer 20"},
    };
    for (const auto& p : places)
        EXPECT_EQ(Tip(p.x, p.y), "") << p.where;
    EXPECT_NE(Tip(320, 50), "") << "the same box below the edit box";
}

// ---- One click, one picture ----------------------------------------------------

bool SamePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// A fresh form of variant 3 after "Entrée données", with `typed` in the edit
// box, after `buttons` (2 to 5) are pressed in turn; errors are expected.
std::unique_ptr<TForm1> Session(const std::string& typed, const std::vector<int>& buttons)
{
    auto form = std::make_unique<TForm1>(3, '.');
    form->Button1->Click();
    form->Edit1->SetText(typed);
    platform::TButton* const all[] = {form->Button1, form->Button2, form->Button3, form->Button4, form->Button5};
    for (const int n : buttons)
        all[n - 1]->Click();
    return form;
}

// The tooltips of two forms differ nowhere on the surface (a point every 5
// pixels); the first place where they do, if any.
std::string FirstDifferentTip(const TForm1& a, const TForm1& b)
{
    for (int y = 0; y < drawing::Canvas::kMinHeight; y += 5)
        for (int x = 0; x < drawing::Canvas::kMinWidth; x += 5)
            if (a.TipAt({x, y}).text != b.TipAt({x, y}).text)
                return std::to_string(x) + ", " + std::to_string(y) + ": " + a.TipAt({x, y}).text + " / " +
                       b.TipAt({x, y}).text;
    return {};
}

// After any click that paints, the picture, its tooltips and what is copied
// are those of that click alone, on a form where nothing was painted before:
// no box, caption, total or tooltip of an earlier click shows through, even
// where the later click paints nothing (light's panels 4 to 6 beside the
// sound's three columns, the light's texts longer than the radio's). A click
// cut short after it painted keeps what it painted and nothing older.
TEST_F(Figures, EachClickThatPaintsStartsFromACleanSurface)
{
    platform::SetErrorHandler([](const std::string&) {});
    const struct {
        std::string typed;
        std::vector<int> before;
        int last;
    } cases[] = {
        {"0.5", {3}, 4},                           // light, then radio
        {"0.5", {3, 4}, 5},                        // sound after six panels
        {"0.5", {2}, 5},                           // the view's labels right of x 600
        {"0.5", {4}, 2},    {"Edit1", {2, 4}, 3},  // radio fails before painting; light fails after panels 1 and 4
    };
    for (const auto& c : cases) {
        std::vector<int> clicks = c.before;
        clicks.push_back(c.last);
        const auto seen = Session(c.typed, clicks);
        const auto alone = Session(c.typed, {c.last});
        const std::string what = "button " + std::to_string(c.last) + " with " + c.typed;
        ASSERT_FALSE(alone->Picture().isNull()) << what;
        EXPECT_TRUE(SamePixels(seen->Picture(), alone->Picture())) << what;
        EXPECT_EQ(FirstDifferentTip(*seen, *alone), "") << what;
        EXPECT_EQ(seen->CopiedText(), alone->CopiedText()) << what;
        EXPECT_EQ(seen->Hits().Size(), alone->Hits().Size()) << what;
    }
    platform::SetErrorHandler({});
}

// A click that fails before its first canvas call (a size that does not
// read, one whose thousandth overflows) leaves the picture, its tooltips,
// what is copied and saved, and the screen reader's table as they were.
TEST_F(Figures, AClickFailingBeforeItPaintsLeavesEverythingAsItWas)
{
    form.Button3->Click();
    const QImage picture = form.Canvas()->Surface().copy();
    const std::string copied = form.CopiedText();
    const std::string csv = form.ValuesCsv();
    const std::string tip = Tip(200, 30);
    std::vector<std::string> trace;
    form.Canvas()->SetTrace([&](std::string_view line) { trace.emplace_back(line); });
    for (const char* typed : {"abc", "1e400"}) {
        form.Edit1->SetText(typed);
        for (platform::TButton* button : {form.Button4, form.Button5}) {
            button->Click();
            EXPECT_TRUE(trace.empty()) << typed;
            EXPECT_TRUE(form.Canvas()->Surface() == picture) << typed;
            EXPECT_EQ(form.CopiedText(), copied) << typed;
            EXPECT_EQ(form.ValuesCsv(), csv) << typed;
            EXPECT_EQ(Tip(200, 30), tip) << typed;
            EXPECT_EQ(form.LastCaption(), "tr. ondes lumineuses");
        }
    }
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_TRUE(tip.find("absorption atomique") != std::string::npos) << tip;
}

TEST_F(Figures, TheFormShowsTheTooltipOnTheHelpEvent)
{
    form.show();
    form.Button5->Click();
    QHelpEvent over(QEvent::ToolTip, QPoint(200, 30), form.mapToGlobal(QPoint(200, 30)));
    QApplication::sendEvent(&form, &over);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), Tip(200, 30));
    QHelpEvent empty(QEvent::ToolTip, QPoint(140, 30), form.mapToGlobal(QPoint(140, 30)));
    QApplication::sendEvent(&form, &empty);
    QApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
}

// ---- Commands, clipboard -------------------------------------------------------

QImage ClipboardImage()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat("image/png"))
        return {};
    return QImage::fromData(data->data("image/png"), "PNG");
}

TEST_F(Figures, CommandsAreGreyedOutUntilAClickPaints)
{
    std::vector<std::string> captions;
    for (QAction* action : form.Commands())
        captions.push_back(action->text().toStdString());
    // The atmospheres' commands, in their submenu, come after "Profil intégré".
    EXPECT_EQ(captions,
              (std::vector<std::string>{
                  "Copier les valeurs", "Copier l'image", "Enregistrer l'image…", "Enregistrer les valeurs…",
                  "Tracer la courbe…", "Ouvrir un profil…", "Modifier le profil…", "Enregistrer le profil…",
                  "Profil intégré", "atmosphère type US 1976", "atmosphère de référence annuelle (UIT-R P.835)",
                  "atmosphère de référence des basses latitudes (UIT-R P.835)",
                  "atmosphère de référence des latitudes moyennes, été (UIT-R P.835)",
                  "atmosphère de référence des latitudes moyennes, hiver (UIT-R P.835)",
                  "atmosphère de référence des hautes latitudes, été (UIT-R P.835)",
                  "atmosphère de référence des hautes latitudes, hiver (UIT-R P.835)", "Ouvrir un radiosondage…"}));
    EXPECT_EQ(form.CopyValuesAction->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(form.SaveImageAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(form.OpenProfileAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    // The profile's twelve commands (four, the seven atmospheres', the
    // sounding's) are never greyed out.
    const auto enabled = [&] {
        int n = 0;
        for (QAction* action : form.Commands())
            n += action->isEnabled();
        return n;
    };
    EXPECT_EQ(enabled(), 12) << "after Entrée données, which paints nothing";
    QGuiApplication::clipboard()->setText("avant");
    form.CopyValuesAction->trigger();  // greyed: does nothing
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "avant");
    form.Edit1->SetText("abc");
    form.Button5->Click();  // an error before anything is painted
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(enabled(), 12);
    form.Button2->Click();
    EXPECT_EQ(enabled(), 16) << "all but the plot, which draws an estimate";
    form.Button3->Click();
    EXPECT_EQ(enabled(), 17);
}

// The texts of the context menu a right click at (x, y) opens, greyed ones
// marked with "-"; empty when no menu opens.
std::vector<std::string> ContextMenuAt(QWidget& form, QPoint at)
{
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions())
            seen.push_back(std::string(action->isEnabled() ? "" : "-") + action->text().toStdString());
        menu->close();
    });
    QWidget* target = form.childAt(at) ? form.childAt(at) : &form;
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(&form, at), form.mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
    return seen;
}

TEST_F(Figures, ARightClickOutsideTheControlsOpensTheMenu)
{
    form.show();
    // A line (shown here as "") parts the figures' commands from the profile's;
    // the atmospheres' are in the submenu "Atmosphère type".
    const std::vector<std::string> greyed = {"-Copier les valeurs",    "-Copier l'image",
                                             "-Enregistrer l'image…",  "-Enregistrer les valeurs…",
                                             "-Tracer la courbe…",     "",
                                             "Ouvrir un profil…",      "Modifier le profil…",
                                             "Enregistrer le profil…", "Profil intégré",
                                             "Atmosphère type",        "Ouvrir un radiosondage…"};
    EXPECT_EQ(ContextMenuAt(form, {600, 300}), greyed);
    form.Button4->Click();
    EXPECT_EQ(ContextMenuAt(form, {600, 300}),
              (std::vector<std::string>{"Copier les valeurs", "Copier l'image", "Enregistrer l'image…",
                                        "Enregistrer les valeurs…", "Tracer la courbe…", "", "Ouvrir un profil…",
                                        "Modifier le profil…", "Enregistrer le profil…", "Profil intégré",
                                        "Atmosphère type", "Ouvrir un radiosondage…"}));
    EXPECT_EQ(ContextMenuAt(form, {76, 40}), std::vector<std::string>{}) << "over a button";
}

TEST_F(Figures, CopyPutsTheTableAndThePictureInOneEntry)
{
    struct Case {
        platform::TButton* button;
        std::size_t columns;
        bool totals;
    };
    const std::string size = " ; taille goutte 0.5 mm (tgoutte 0.0005 m)";
    for (const Case& c : {Case{form.Button2, 4, false}, Case{form.Button5, 3, true}, Case{form.Button4, 6, true},
                          Case{form.Button3, 7, true}}) {
        c.button->Click();
        form.CopyValuesAction->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        std::vector<std::string> lines = Split(data->text().toStdString(), '\n');
        // First a line that names the click, then the table as it pastes.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.button->Caption() + " ; variante 3" + (c.button == form.Button2 ? "" : size));
        lines.erase(lines.begin());
        ASSERT_EQ(lines.size(), c.totals ? 22u : 21u) << c.button->Caption();
        EXPECT_EQ(Split(lines[0], '\t')[0], "couche");
        for (std::size_t k = 0; k < lines.size(); ++k)
            ASSERT_EQ(Split(lines[k], '\t').size(), c.columns + 1) << c.button->Caption() << " line " << k;
        const atmosphere::FigureTable& figures = *form.LastFigures();
        for (int i = 20; i >= 1; --i) {
            const std::vector<std::string> fields = Split(lines[static_cast<std::size_t>(21 - i)], '\t');
            EXPECT_EQ(fields[0], std::to_string(i));
            if (figures.estimate() == atmosphere::Estimate::View) {
                EXPECT_EQ("pression : bar * " + fields[2], Painted(305, 427 - 20 * i));
                EXPECT_EQ("conc nuage : " + fields[4], Painted(605, 427 - 20 * i));
                continue;
            }
            for (int panel = 1; panel <= static_cast<int>(c.columns) && panel <= 6; ++panel) {
                EXPECT_EQ(fields[static_cast<std::size_t>(panel)], Number(figures.At(panel, i)->value));
                if (figures.estimate() != atmosphere::Estimate::Light) {
                    EXPECT_EQ(fields[static_cast<std::size_t>(panel)], Painted(150 * panel + 5, 420 - 20 * i));
                }
            }
        }
        if (c.totals) {
            const std::vector<std::string> totals = Split(lines.back(), '\t');
            EXPECT_EQ(totals[0], "total");
            EXPECT_EQ(totals[1], Number(figures.TotalOf(1)->value));
        }
        const QImage image = ClipboardImage();
        EXPECT_TRUE(SamePixels(image, form.Picture())) << c.button->Caption();
        EXPECT_EQ(image.size(), QSize(1050, 470));
        EXPECT_TRUE(data->hasImage());
    }
    // The light estimate's last column: the column's condensed water, a total only.
    const std::vector<std::string> header =
        Split(Split(QGuiApplication::clipboard()->text().toStdString(), '\n')[1], '\t');
    EXPECT_EQ(header.back(), "eau condensée de la colonne (l/m2 ou mm H2O)");
    EXPECT_EQ(header[1], "absorption atomique basse et moyenne énergie (W/m2 / W/m2 / km)");
    // The picture: painted boxes over the window's background.
    const QImage picture = form.Picture();
    EXPECT_EQ(picture.pixel(200, 30) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(picture.pixel(5, 5), form.palette().color(form.backgroundRole()).rgb());

    form.CopyImageAction->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
    EXPECT_TRUE(SamePixels(ClipboardImage(), picture));

    // A size held to 2 mm: the line says what was typed and what was used.
    form.Edit1->SetText("5");
    form.Button5->Click();
    form.CopyValuesAction->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        "tr. ondes sonores ; variante 3 ; taille goutte 5 mm (tgoutte 0.002 m)\ncouche\t"));
}

TEST_F(Figures, AClickEndingInAnErrorCopiesThePanelsItPainted)
{
    form.Edit1->SetText("Edit1");
    form.Button3->Click();  // panels 1 and 4, then the droplet text fails
    ASSERT_EQ(errors.size(), 1u);
    form.CopyValuesAction->trigger();
    std::vector<std::string> lines = Split(QGuiApplication::clipboard()->text().toStdString(), '\n');
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines.front(), "tr. ondes lumineuses ; variante 3 ; taille goutte « Edit1 » non lue");
    lines.erase(lines.begin());
    const std::vector<std::string> header = Split(lines[0], '\t');
    ASSERT_EQ(header.size(), 3u);
    EXPECT_EQ(header[1], "absorption atomique basse et moyenne énergie (W/m2 / W/m2 / km)");
    EXPECT_EQ(header[2], "Infra-rouge atomique basse énergie (W/m2 / radian) capteur plan 3.14 radians");
    const std::vector<std::string> totals = Split(lines.back(), '\t');
    EXPECT_EQ(totals[2], Number(form.LastFigures()->TotalOf(4)->value));
    EXPECT_TRUE(Painted(605, 448).starts_with(totals[2]));
}

TEST_F(Figures, CtrlCCopiesTheEditBoxSelectionThereAndTheValuesElsewhere)
{
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Button5->Click();
    auto* edit = static_cast<QLineEdit*>(form.Edit1->Widget());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.5");
    form.Button5->Widget()->setFocus();
    QTest::keyClick(form.Button5->Widget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        "tr. ondes sonores ; variante 3 ; taille goutte 0.5 mm (tgoutte 0.0005 m)\ncouche\tabsorption son"));
}

// ---- Files ---------------------------------------------------------------------

// "Enregistrer les valeurs…" writes what `skycalc … --format csv` writes for
// the same click, the column's source included (the variant, or a profile
// file): with a decimal point the same bytes; with a decimal comma the same
// fields, separated by ";", each number with a comma for its point.
TEST(FigureFiles, TheValuesAreTheCommandLinesCsv)
{
    platform::SetErrorHandler([](const std::string& m) { ADD_FAILURE() << m; });
    const std::pair<platform::TButton * TForm1::*, std::string_view> clicks[] = {{&TForm1::Button2, "view"},
                                                                                 {&TForm1::Button3, "light"},
                                                                                 {&TForm1::Button4, "radio"},
                                                                                 {&TForm1::Button5, "sound"}};
    const std::string profile = kExamples + "/nuage-chaud.csv";
    for (const bool fromFile : {false, true}) {
        for (const char decimal : {'.', ','}) {
            for (const std::string typed : {"0.5", "5", "0,07"}) {
                if (typed.find(decimal == '.' ? ',' : '.') != std::string::npos)
                    continue;
                for (const auto& [button, what] : clicks) {
                    TForm1 form(3, decimal);
                    if (fromFile) {
                        ASSERT_TRUE(form.OpenProfile(profile));
                    }
                    form.Button1->Click();
                    form.Edit1->SetText(typed);
                    (form.*button)->Click();
                    std::vector<std::string_view> args = {"--variant", "3"};
                    if (fromFile)
                        args = {"--profile", profile};
                    for (const std::string_view arg : {std::string_view("--droplet"), std::string_view(typed), what,
                                                       std::string_view("--format"), std::string_view("csv")})
                        args.push_back(arg);
                    std::string expected;
                    cli::Run(cli::ParseCommandLine(args, decimal).request,
                             [&](std::string_view piece) { expected += piece; });
                    std::string csv = form.ValuesCsv();
                    const std::string where = std::string(what) + " " + typed + (fromFile ? " nuage-chaud.csv" : "");
                    ASSERT_GT(expected.size(), 500u) << where;
                    EXPECT_NE(expected.find(fromFile ? ",,nuage-chaud.csv\r\n" : ",3,\r\n"), std::string::npos)
                        << where;
                    if (decimal == ',') {
                        // No point but in the file's name.
                        std::string numbers = csv;
                        for (std::size_t at; (at = numbers.find("nuage-chaud.csv")) != std::string::npos;)
                            numbers.erase(at, 15);
                        EXPECT_EQ(numbers.find('.'), std::string::npos) << where;
                        EXPECT_NE(csv.find(','), std::string::npos) << where;
                        std::replace(csv.begin(), csv.end(), ',', '.');
                        std::replace(csv.begin(), csv.end(), ';', ',');
                    }
                    EXPECT_EQ(csv, expected) << where;
                }
            }
        }
    }
    platform::SetErrorHandler({});
}

// The copy, the picture's fields and the CSV name where the column the click
// read came from: the profile in use at the last "Entrée données", not one
// opened since.
TEST(FigureFiles, TheTextsNameTheProfileTheColumnCameFrom)
{
    platform::SetErrorHandler([](const std::string& m) { ADD_FAILURE() << m; });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string answer;
    platform::SetSaveFileChooser([&](const platform::SaveRequest&) { return std::optional<std::string>(answer); });
    const auto pictureColumn = [&](TForm1& form) {
        answer = dir.filePath("image.png").toStdString();
        form.SaveImageAction->trigger();
        return QImage(QString::fromStdString(answer)).text("colonne").toStdString();
    };
    // What the copy's first line, the picture's "colonne" and the CSV's last
    // two cells say of the last click.
    const auto said = [&](TForm1& form) {
        const std::vector<std::string> lines = Split(form.ValuesCsv(), '\n');
        const std::vector<std::string> cells = Split(lines.back(), ',');
        return std::vector<std::string>{Split(form.CopiedText(), '\n').front(), pictureColumn(form),
                                        cells[cells.size() - 2] + "|" + cells.back()};
    };
    using Said = std::vector<std::string>;

    TForm1 form(2, '.');
    form.Edit1->SetText("0.5");
    form.Button1->Click();
    ASSERT_TRUE(form.OpenProfile(kExamples + "/brouillard.csv"));
    // Opened, not yet filled from: the column is still the variant's.
    form.Button3->Click();
    EXPECT_EQ(said(form), (Said{"tr. ondes lumineuses ; variante 2 ; taille goutte 0.5 mm (tgoutte 0.0005 m)",
                                "variante 2", "2|\r"}));
    form.Button1->Click();
    form.Button3->Click();
    EXPECT_EQ(said(form),
              (Said{"tr. ondes lumineuses ; profil brouillard.csv ; taille goutte 0.5 mm (tgoutte 0.0005 m)",
                    "profil brouillard.csv", "|brouillard.csv\r"}));
    // Back to the built-in profile: said once the column is filled from it.
    form.UseBuiltInProfile();
    form.Button2->Click();
    EXPECT_EQ(said(form)[0], "vue atmosphere ; profil brouillard.csv");
    form.Button1->Click();
    form.Button2->Click();
    EXPECT_EQ(said(form), (Said{"vue atmosphere ; variante 2", "variante 2", "2|\r"}));
    platform::SetSaveFileChooser({});
    platform::SetErrorHandler({});
}

// A click cut short before it read its size: the rows it computed, the size
// left empty.
TEST_F(Figures, TheValuesOfAClickCutShort)
{
    form.Edit1->SetText("Edit1");
    form.Button3->Click();
    const std::vector<std::string> lines = Split(form.ValuesCsv(), '\n');
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0],
              "taille,tgoutte,couche,absatom,diffdir,diffind,infrarouge,zetaco2,zetaco,lm2,variante,profil\r");
    const std::vector<std::string> total = Split(lines[21], ',');
    ASSERT_EQ(total.size(), 12u);
    EXPECT_EQ(total[0] + total[1] + total[2], "total");
    EXPECT_NE(total[3], "");
    EXPECT_EQ(total[9], "");
    EXPECT_EQ(total[10], "3");
    EXPECT_EQ(total[11], "\r");
}

TEST_F(Figures, SaveWritesThePictureAndTheValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The program and version a saved picture names, as a window program sets them.
    QCoreApplication::setApplicationName("skycalc1v3");
    QCoreApplication::setApplicationVersion("1.0.0.0");
    std::vector<platform::SaveRequest> asked;
    std::string answer;
    platform::SetSaveFileChooser([&](const platform::SaveRequest& r) {
        asked.push_back(r);
        return std::optional<std::string>(answer);
    });
    form.Button4->Click();
    answer = dir.filePath("colonne.png").toStdString();
    form.SaveImageAction->trigger();
    const QImage saved(QString::fromStdString(answer));
    EXPECT_TRUE(SamePixels(saved, form.Picture()));
    // Its text fields say what it shows.
    const std::map<std::string, std::string> expected = {
        {"Title", "tr. ondes élec.-méc."},
        {"Description", "tr. ondes élec.-méc. ; variante 3 ; taille goutte 0.5 mm (tgoutte 0.0005 m)"},
        {"Software", "skycalc1v3 1.0.0.0"},
        {"colonne", "variante 3"},
        {"taille goutte (mm)", "0.5"},
        {"tgoutte (m)", "0.0005"},
    };
    std::map<std::string, std::string> read;
    for (const QString& key : saved.textKeys())
        read[key.toStdString()] = saved.text(key).toStdString();
    const QDateTime created = QDateTime::fromString(QString::fromStdString(read["Creation Time"]), Qt::RFC2822Date);
    EXPECT_TRUE(created.isValid()) << read["Creation Time"];
    EXPECT_LE(std::abs(created.secsTo(QDateTime::currentDateTimeUtc())), 60) << read["Creation Time"];
    read.erase("Creation Time");
    EXPECT_EQ(read, expected);
    answer = dir.filePath("colonne.csv").toStdString();
    QFile old(QString::fromStdString(answer));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("un fichier plus ancien, plus long que rien\n");
    old.close();
    form.SaveValuesAction->trigger();
    QFile csv(QString::fromStdString(answer));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().toStdString(), form.ValuesCsv());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Enregistrer l'image");
    EXPECT_EQ(asked[1].title, "Enregistrer les valeurs");
    EXPECT_EQ(asked[0].suffix, "png");
    EXPECT_TRUE(errors.empty());
    // On a screen of twice the pixels, the picture has twice the pixels.
    form.Canvas()->SetDevicePixelRatio(2.0);
    answer = dir.filePath("double.png").toStdString();
    form.SaveImageAction->trigger();
    EXPECT_EQ(QImage(QString::fromStdString(answer)).size(), QSize(2100, 940));
    // The view read no size: no size fields.
    form.Button2->Click();
    answer = dir.filePath("vue.png").toStdString();
    form.SaveImageAction->trigger();
    const QImage view(QString::fromStdString(answer));
    EXPECT_EQ(view.text("Description"), "vue atmosphere ; variante 3");
    EXPECT_EQ(view.text("taille goutte (mm)"), "");
    // Nothing chosen (the dialog cancelled): nothing written, no error.
    answer.clear();
    form.SaveImageAction->trigger();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(Figures, AFolderTheSystemRefusesGivesAnErrorAndTheWindowGoesOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath("fichier");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("contenu");
    file.close();
    form.Button5->Click();
    const QImage before = form.Picture();
    // Refused even to root: a name under a regular file, and the process table.
    for (const std::string& path : {(plain + "/colonne.png").toStdString(), std::string("/proc/colonne.png")}) {
        platform::SetSaveFileChooser([&](const platform::SaveRequest&) { return std::optional<std::string>(path); });
        errors.clear();
        form.SaveImageAction->trigger();
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_TRUE(
            errors[0].starts_with("Impossible d'enregistrer « " + path + " » : le fichier ne peut pas être créé ("))
            << errors[0];
        EXPECT_TRUE(errors[0].ends_with(").")) << errors[0];
    }
    QFile kept(plain);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "contenu");
    EXPECT_TRUE(SamePixels(form.Picture(), before));
    errors.clear();
    form.Button4->Click();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(form.CopyValuesAction->isEnabled());
}

// ---- Screen readers ------------------------------------------------------------

QAccessibleInterface* FiguresTable(QWidget* form)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form);
    if (window == nullptr)
        return nullptr;
    for (int k = 0; k < window->childCount(); ++k) {
        QAccessibleInterface* child = window->child(k);
        if (child != nullptr && child->role() == QAccessible::Table) {
            EXPECT_EQ(window->indexOfChild(child), k);
            EXPECT_EQ(child->parent(), window);
            return child;
        }
    }
    return nullptr;
}

TEST_F(Figures, TheAccessibleTableHoldsTheLastPaintingClick)
{
    QAccessibleInterface* table = FiguresTable(&form);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 0) << "nothing painted yet";
    EXPECT_EQ(table->text(QAccessible::Name), "");

    form.Button5->Click();
    QAccessibleTableInterface* t = table->tableInterface();
    EXPECT_EQ(table->text(QAccessible::Name), "tr. ondes sonores");
    ASSERT_EQ(t->rowCount(), 21);
    ASSERT_EQ(t->columnCount(), 3);
    EXPECT_EQ(t->columnDescription(0), "absorption son (f = 100 hz) (dB)");
    EXPECT_EQ(t->columnDescription(2), "vitesse sonore(m/s)");
    EXPECT_EQ(t->rowDescription(0), "couche 20");
    EXPECT_EQ(t->rowDescription(19), "couche 1");
    EXPECT_EQ(t->rowDescription(20), "total");
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{19, 2}, std::pair{7, 1}}) {
        QAccessibleInterface* cell = t->cellAt(row, column);
        ASSERT_NE(cell, nullptr);
        const int i = 20 - row;
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), Painted(150 * (column + 1) + 5, 420 - 20 * i));
        EXPECT_EQ(cell->text(QAccessible::Description).toStdString(), Tip(150 * (column + 1) + 75, 430 - 20 * i));
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
        EXPECT_EQ(cell->tableCellInterface()->table(), table);
        EXPECT_EQ(table->indexOfChild(cell), row * 3 + column);
    }
    // Each cell lies on its box, and the box's point finds the cell.
    const QPoint origin = form.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(t->cellAt(0, 1)->rect(), QRect(origin + QPoint(300, 20), QSize(150, 19)));
    EXPECT_EQ(table->childAt(origin.x() + 320, origin.y() + 30), t->cellAt(0, 1));
    EXPECT_EQ(table->childAt(origin.x() + 140, origin.y() + 30), nullptr);
    EXPECT_TRUE(t->cellAt(20, 0)->rect().contains(origin + QPoint(157, 450)));
    EXPECT_TRUE(Painted(155, 448).starts_with(t->cellAt(20, 0)->text(QAccessible::Name).toStdString()));
    EXPECT_EQ(t->cellAt(20, 2)->text(QAccessible::Name), "") << "the speed has no total";
    EXPECT_EQ(t->cellAt(21, 0), nullptr);
    // A cell's headers: its panel's and its layer's.
    const auto headerOf = [&](int row, int column, bool columnHeader) -> QAccessibleInterface* {
        const QAccessibleTableCellInterface* cell = t->cellAt(row, column)->tableCellInterface();
        const QList<QAccessibleInterface*> headers = columnHeader ? cell->columnHeaderCells() : cell->rowHeaderCells();
        return headers.size() == 1 ? headers[0] : nullptr;
    };
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{20, 1}}) {
        QAccessibleInterface* panel = headerOf(row, column, true);
        QAccessibleInterface* layer = headerOf(row, column, false);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(panel->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(panel->text(QAccessible::Name), t->columnDescription(column));
        EXPECT_EQ(layer->role(), QAccessible::RowHeader);
        EXPECT_EQ(layer->text(QAccessible::Name), t->rowDescription(row));
        EXPECT_EQ(panel->parent(), table);
    }
    EXPECT_EQ(headerOf(20, 1, false)->text(QAccessible::Name), "total");

    // A later click: a new name and shape, and the cells and headers made
    // for the old one are gone.
    const QAccessible::Id oldCell = QAccessible::uniqueId(t->cellAt(0, 0));
    const QAccessible::Id oldHeader = QAccessible::uniqueId(headerOf(0, 0, true));
    form.Button3->Click();
    EXPECT_EQ(table->text(QAccessible::Name), "tr. ondes lumineuses");
    EXPECT_EQ(t->columnCount(), 7);
    EXPECT_EQ(t->cellAt(0, 0)->text(QAccessible::Name).toStdString(), Number(form.LastFigures()->At(1, 20)->value));
    EXPECT_EQ(QAccessible::accessibleInterface(oldCell), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(oldHeader), nullptr);
    EXPECT_EQ(headerOf(20, 6, true)->text(QAccessible::Name), "eau condensée de la colonne (l/m2 ou mm H2O)");
}

// The table belongs to the form that made it: another widget's child of any
// kind or name is not taken for it.
TEST(AccessibleTable, OnlyTheFormThatMadeItHasIt)
{
    const TForm1 form(1, '.');
    QWidget other;
    (new QObject(&other))->setObjectName(QStringLiteral("skycalc-accessible-table"));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&other);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->childCount(), 0) << "no table among its children";
}

TEST_F(Figures, TheEditBoxIsNamedByItsLabel)
{
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(form.Edit1->Widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(QAccessible::Name), "taille goutte (mm)");
    EXPECT_EQ(edit->role(), QAccessible::EditableText);
}

}  // namespace
