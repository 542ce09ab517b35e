// The plot window, headless: its curves against the command line's sweep of
// the same sizes, its copy and its files, the axes' ticks, and the menu
// command that opens it.
#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/window/form.h"
#include "atmosphere/window/plot_window.h"
#include "cli/cli.h"
#include "platform/forms.h"
#include "platform/plot.h"
#include "platform/transfer.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

using atmosphere::Estimate;
using atmosphere::PlotWindow;
using atmosphere::TForm1;

namespace {

// The folder comes from the build as a macro. The profiles opened below, such as /nuage-chaud.csv,
// are named by appending their path to it.
const std::string kExamples = SKYCALC_EXAMPLE_PROFILES;
// Two minutes, in milliseconds. It is a ceiling and not a delay: QTest::qWaitFor returns as soon
// as its condition holds, so a quick machine does not pay for it.
constexpr int kDeadlineMs = 120000;

// Splits at each newline. A final newline adds no empty line after it, and an empty text gives no
// lines, while empty lines in the middle are kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // What follows the last newline counts as a line only if it holds something, so the line count
    // is the same with or without a closing newline.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Splits a line of the copied text at its tabs. Unlike Lines, it keeps an empty last piece:
// "0.1\t5\t" gives three fields, the third empty, so a missing figure stays visible to the test
// and does not shorten the row.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find('\t', start)) != std::string::npos; start = end + 1)
        fields.push_back(line.substr(start, end - start));
    fields.push_back(line.substr(start));
    return fields;
}

// `skycalc ARGS --droplet 0.1:2:0.01 --format csv`, run in process.
std::string CommandLineCsv(std::vector<std::string_view> args)
{
    // From 0.1 to 2 by steps of 0.01 makes (2 - 0.1) / 0.01 + 1 = 191 sizes, the count the tests
    // below expect of the curves, the copy and the accessible table.
    for (const std::string_view arg : {"--droplet", "0.1:2:0.01", "--format", "csv"})
        args.push_back(arg);
    std::string csv;
    // The output arrives in pieces, which are joined here in order. The point is the decimal
    // separator whatever the form under test uses, so that Read can parse the cells.
    cli::Run(cli::ParseCommandLine(args, '.').request, [&](std::string_view piece) { csv += piece; });
    return csv;
}

// The cells of the field of `choice` in that CSV, on the rows of its layer
// (or of the totals), one per size in order.
std::vector<std::string> Column(const std::string& csv, const atmosphere::PlotChoice& choice)
{
    // std::get throws if the reader returned its other alternative, so a CSV that cannot be read
    // fails the test at once and does not pass for an empty column.
    const auto records =
        std::get<std::vector<atmosphere::report::ReadRecord>>(atmosphere::report::ReadRecords(csv, ','));
    const atmosphere::Section section = atmosphere::SectionOf(choice.estimate);
    // The CSV heading of the field is looked up in the catalogue by its panel number, so the test
    // follows a renamed heading without being edited.
    std::string key;
    for (const auto& field : atmosphere::FieldsOf(section))
        if (field.from == atmosphere::From::Panel && field.index == choice.panel)
            key = field.key;
    const auto& header = records.at(0).fields;
    // Gives the position of a heading, or header.size() when it is absent. That value is one past
    // the last field, which the check below reports with the key that was missing.
    const auto at = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const std::size_t keyAt = at(key), layerAt = at("couche");
    EXPECT_LT(keyAt, header.size()) << key;
    // Layer 0 of a choice stands for the totals, whose rows carry "total" in the "couche" field;
    // layer 7 is looked for as "7".
    const std::string layer = choice.layer == 0 ? "total" : std::to_string(choice.layer);
    std::vector<std::string> cells;
    // Record 0 is the header, so the rows start at 1. Their order is kept, which lets a cell's
    // index serve as the index of its size in the curve.
    for (std::size_t r = 1; r < records.size(); ++r)
        if (records[r].fields.at(layerAt) == layer)
            cells.push_back(records[r].fields.at(keyAt));
    return cells;
}

// std::from_chars ignores the locale and takes only a point: "0,5" would stop at the comma and
// give 0. Text that is no number leaves the initial 0, so callers must turn a comma into a point
// first.
double Read(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The plot window the form opened last, if one is open (the window is no
// QObject of its own type: it is looked for among the form's children).
PlotWindow* PlotOf(QObject& form)
{
    // The loop goes on after a match, so the last plot window in the list of children is the one
    // returned. The result is null when there is none, which the menu test relies on to show that
    // nothing opened.
    PlotWindow* found = nullptr;
    for (QObject* child : form.children())
        if (auto* window = dynamic_cast<PlotWindow*>(child))
            found = window;
    return found;
}

// A form of variant 3 after "Entrée données" (from a profile file when
// `profile` is given), droplets of 0.5 mm, and the click `button`.
// How a session's form comes to the profile in use before "Entrée données".
struct Using {
    std::function<void(TForm1&)> use;
};

// Brings a form to the state a plot needs: profile in use, data entered, droplet size typed,
// estimate computed. Tests then call Open, change what is shown, and call Wait before reading any
// curve. The error handler is shared by the program and holds a pointer to this object, so two
// sessions must not overlap and the object must not move.
struct Session {
    // Delegates to the constructor below. The lambda captures the profile by reference, which is
    // sound because it is called before that constructor returns. An empty path opens nothing and
    // leaves the form on its variant 3.
    Session(platform::TButton* TForm1::*button, const std::string& profile = {}, char separator = '.')
        : Session(Using{[&](TForm1& form) {
                      if (!profile.empty()) {
                          EXPECT_TRUE(form.OpenProfile(profile));
                      }
                  }},
                  button, separator)
    {
    }
    // The same, the profile in use chosen by `use`.
    Session(const Using& how, platform::TButton* TForm1::*button, char separator = '.') : form(3, separator)
    {
        // Installed before the profile is opened, so that a refusal at that step is recorded too.
        platform::SetErrorHandler([this](const std::string& m) { errors.push_back(m); });
        how.use(form);
        form.Button1->Click();
        // The text must use the separator the form was built with. This 0.5 is also the size the
        // plot marks, checked in the menu test through markX.
        form.Edit1->SetText(separator == ',' ? "0,5" : "0.5");
        (form.*button)->Click();
    }
    // Runs before the members are destroyed, so the handler no longer refers to this object by the
    // time the error list goes.
    ~Session() { platform::SetErrorHandler({}); }

    PlotWindow& Open()
    {
        // Goes through the menu action, as a user would. The window is then found among the form's
        // children, since the action returns nothing.
        form.PlotAction->trigger();
        window = PlotOf(form);
        EXPECT_NE(window, nullptr);
        Wait();
        return *window;
    }
    // To be called again after each change of choice or source. qWaitFor keeps processing events
    // while it waits, so the window can go on with its work in the meantime.
    void Wait()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->Ready(); }, kDeadlineMs));
    }

    TForm1 form;
    // Not owned here: the window is a child of the form. It dangles once the window has been
    // closed and destroyed, so neither it nor Wait may be used after that.
    PlotWindow* window = nullptr;
    std::vector<std::string> errors;
};

// ---- The curves are the command line's figures -------------------------------

TEST(Plot, CurvesAreTheCommandLinesSweep)
{
    // Declared before the cases because their command lines hold string views of it; it has to
    // outlive them.
    const std::string fog = kExamples + "/nuage-chaud.csv";
    struct Case {
        platform::TButton* TForm1::*button;
        std::string profile;                           // opened in the window, none: variant 3
        std::size_t source;                            // the curve's source: 0 the column, 1-3 variants, 4 the file
        std::vector<std::string_view> commandLine;     // its source for `skycalc`
        std::optional<atmosphere::PlotChoice> choice;  // none: the one shown first
    } cases[] = {
        {&TForm1::Button5, {}, 0, {"--variant", "3", "sound"}, std::nullopt},
        {&TForm1::Button4, {}, 1, {"--variant", "1", "radio"}, atmosphere::PlotChoice{Estimate::Radio, 2, 7}},
        {&TForm1::Button3, fog, 0, {"--profile", fog, "light"}, std::nullopt},
        {&TForm1::Button3, fog, 4, {"--profile", fog, "light"}, atmosphere::PlotChoice{Estimate::Light, 3, 12}},
    };
    for (const Case& c : cases) {
        // A fresh form for each case, so that no choice or overlay carries over from the one
        // before.
        Session session(c.button, c.profile);
        PlotWindow& window = session.Open();
        // The label used in failure messages, for example "3 sound" or "1 radio".
        const std::string where = std::string(c.commandLine[1]) + " " + std::string(c.commandLine[2]);
        if (c.choice)
            window.Choose(*c.choice);
        // The column in use is drawn without being asked for; the other sources have to be
        // switched on.
        if (c.source != 0)
            window.ShowSource(c.source, true);
        session.Wait();
        const std::string expected = CommandLineCsv(c.commandLine);
        if (c.source == 0) {
            // The column in use: the values file is the command line's, byte for byte.
            EXPECT_EQ(window.ValuesCsv(), expected) << where;
        }
        // The choice is read back from the window and not from the case, which may have none: the
        // column compared is then that of whatever the window shows first.
        const std::vector<std::string> cells = Column(expected, window.Choice());
        const platform::PlotData data = window.Data();
        ASSERT_EQ(data.x.size(), 191u);
        // Both ends are compared exactly, so sizes reached by adding up a rounded step would fail
        // here.
        EXPECT_EQ(data.x.front(), 0.1);
        EXPECT_EQ(data.x.back(), 2.0);
        ASSERT_EQ(cells.size(), 191u) << where;
        const auto curve = std::find_if(data.curves.begin(), data.curves.end(), [&](const platform::PlotCurve& p) {
            return p.name == window.SourceName(c.source);
        });
        ASSERT_NE(curve, data.curves.end()) << where;
        // The column in use comes first and an overlay right after it, whatever its source number:
        // source 4 alone is still curve 1.
        EXPECT_EQ(static_cast<std::size_t>(curve - data.curves.begin()), c.source == 0 ? 0u : 1u) << where;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            // An extended figure the command line writes exactly; the curve
            // draws it as the nearest double.
            const double value = Read(cells[k]);
            // The tolerance is relative, a few units in the last place of a double. For a figure
            // of 0 it is 0 too, so the curve must then be exactly 0.
            EXPECT_LE(std::abs(curve->y[k] - value), std::abs(value) * 1e-15) << where << " size " << k;
        }
        EXPECT_TRUE(session.errors.empty());
    }
}

// Real air: a standard atmosphere overlaid through the window's menu of
// them, one in use, a sounding opened overlaid through its box; each curve
// the command line's figures of the same source.
TEST(Plot, RealAirCurvesAreTheCommandLinesSweep)
{
    const std::string sounding = kExamples + "/sondages/inversion-hiver.txt";
    struct Case {
        const char* what;
        std::function<void(TForm1&)> use;
        std::string overlay;  // the source shown besides the column in use; none: the column's curve
        std::vector<std::string_view> commandLine;
        std::size_t sources;  // the window's sources
    } cases[] = {
        {"an atmosphere overlaid",
         [](TForm1&) {},
         "atmosphère de référence des latitudes moyennes, été (UIT-R P.835)",
         {"--atmosphere", "p835-mid-summer", "sound"},
         11},
        {"an atmosphere in use",
         [](TForm1& form) { form.UseAtmosphere("p835-high-winter"); },
         {},
         {"--atmosphere", "p835-high-winter", "sound"},
         11},
        {"a sounding opened",
         [&](TForm1& form) { EXPECT_TRUE(form.OpenSounding(sounding)); },
         "radiosondage inversion-hiver.txt",
         {"--sounding", sounding, "sound"},
         12},
    };
    for (const Case& c : cases) {
        Session session(Using{c.use}, &TForm1::Button5);
        PlotWindow& window = session.Open();
        // Eleven sources are the column in use, three variants and seven standard atmospheres; an
        // opened sounding makes the twelfth.
        ASSERT_EQ(window.SourceCount(), c.sources) << c.what;
        QMenu* atmospheres = window.AtmospheresButton()->menu();
        ASSERT_NE(atmospheres, nullptr);
        std::vector<std::string> offered;
        for (QAction* item : atmospheres->actions())
            offered.push_back(item->text().toStdString());
        std::vector<std::string> names;
        // The seven atmospheres close the list of sources: indices 4 to 10 out of 11, or 5 to 11
        // when a sounding comes before them. The menu must offer the same names in the same order.
        for (std::size_t s = window.SourceCount() - 7; s < window.SourceCount(); ++s)
            names.push_back(window.SourceName(s));
        EXPECT_EQ(offered, names) << c.what;
        EXPECT_EQ(names.front(), "atmosphère type US 1976");
        // Tab reaches the menu's button after the boxes, as they show.
        for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
            // The last box before the button depends on the case: that of variant 3, or that of
            // the sounding when one is open.
            if (box->text().toStdString() == (c.sources == 11 ? "variante 3" : "radiosondage inversion-hiver.txt")) {
                EXPECT_EQ(box->nextInFocusChain(), window.AtmospheresButton()) << c.what;
            }
        }
        std::string curveName = window.SourceName(0);
        if (!c.overlay.empty()) {
            curveName = c.overlay;
            // The overlay's name is looked for in the menu and then among the boxes, so the same
            // steps serve an atmosphere, which has a menu item, and a sounding, which has a box.
            for (QAction* item : atmospheres->actions())
                if (item->text().toStdString() == c.overlay)
                    item->trigger();
            for (QCheckBox* box : window.findChildren<QCheckBox*>())
                if (box->text().toStdString() == c.overlay)
                    box->click();
            session.Wait();
        } else {
            // With no overlay, the source tested is the column in use, so its whole values file
            // can be compared and not just one curve.
            EXPECT_EQ(window.ValuesCsv(), CommandLineCsv(c.commandLine)) << c.what;
        }
        // The menu's button counts the atmospheres overlaid.
        EXPECT_EQ(window.AtmospheresButton()->text().toStdString(),
                  c.overlay.starts_with("atmosphère") ? "&Atmosphères types (1)" : "&Atmosphères types");
        const platform::PlotData data = window.Data();
        ASSERT_EQ(data.curves.size(), c.overlay.empty() ? 1u : 2u) << c.what;
        // The last curve is the overlay when there are two, and the column in use when it is
        // alone.
        const platform::PlotCurve& curve = data.curves.back();
        EXPECT_EQ(curve.name, curveName) << c.what;
        const std::vector<std::string> cells = Column(CommandLineCsv(c.commandLine), window.Choice());
        ASSERT_EQ(cells.size(), 191u) << c.what;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const double value = Read(cells[k]);
            EXPECT_LE(std::abs(curve.y[k] - value), std::abs(value) * 1e-15) << c.what << " size " << k;
        }
        EXPECT_TRUE(session.errors.empty()) << c.what;
    }
}

// Every curve's colour stands out from the others' and from the white it is
// drawn on: a contrast of at least 4.5 : 1 (as a text needs, the overlay's
// boxes being written in it), and at least 30 apart in CIELAB (CIE76).
TEST(Plot, EachSourcesColourIsItsOwnAndReadableOnWhite)
{
    // Undoes the sRGB transfer curve for one channel from 0 to 255: 0 gives 0 and 255 gives 1.
    // Luminance and CIELAB are both defined on these linear values.
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // Returns L*, a* and b*, then the relative luminance Y as a fourth value. The first three
    // serve for the distance between colours, the last for the contrast.
    const auto lab = [&](drawing::TColor colour) {
        const double r = linear(drawing::RedOf(colour)), g = linear(drawing::GreenOf(colour)),
                     b = linear(drawing::BlueOf(colour));
        // X and Z are divided by those of the D65 white; Y needs no division, its weights adding
        // up to 1. White thus comes out near L* = 100 with a* and b* near 0.
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                     z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
        // The cube root of CIELAB, replaced near black by the straight line that joins it at
        // 216/24389, about 0.0089.
        const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
        return std::array<double, 4>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)), y};
    };
    // Given both a variant in use and a file, so that the list is at its longest: 1 column, 3
    // variants, 1 file and 7 atmospheres.
    const std::vector<atmosphere::PlotSource> sources =
        atmosphere::PlotSources(atmosphere::ProfileSource::BuiltIn(1), atmosphere::ProfileSource::File("a.csv"));
    ASSERT_EQ(sources.size(), 1u + 3u + 1u + 7u);
    for (std::size_t a = 0; a < sources.size(); ++a) {
        const auto one = lab(sources[a].colour);
        // White has luminance 1, hence 1 + 0.05 = 1.05 above the line. A ratio of 4.5 asks for a
        // luminance of at most 1.05 / 4.5 - 0.05, about 0.183.
        EXPECT_GE(1.05 / (one[3] + 0.05), 4.5) << sources[a].name;
        // Starting at a + 1 compares each pair once: 66 pairs for 12 sources.
        for (std::size_t b = a + 1; b < sources.size(); ++b) {
            const auto other = lab(sources[b].colour);
            EXPECT_GE(std::hypot(one[0] - other[0], one[1] - other[1], one[2] - other[2]), 30.0)
                << sources[a].name << " / " << sources[b].name;
        }
    }
}

// ---- The copy, the files, Escape --------------------------------------------

TEST(Plot, CopyGivesTheFigureTheSourcesAndOneLinePerSize)
{
    for (const char separator : {'.', ','}) {
        Session session(&TForm1::Button5, {}, separator);
        PlotWindow& window = session.Open();
        window.ShowSource(2, true);
        session.Wait();
        // Qt delivers keyboard shortcuts to the active window, so Ctrl+C is sent only once this
        // one is active.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Emptied first, so that what is read afterwards can only come from this copy, not from
        // the previous separator's turn.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_FALSE(QImage::fromData(mime->data("image/png"), "PNG").isNull());
        const std::vector<std::string> lines = Lines(mime->text().toStdString());
        // A title line, a heading line, then one line per size; the line of size k is therefore
        // lines[2 + k].
        ASSERT_EQ(lines.size(), 2u + 191u) << separator;
        EXPECT_TRUE(lines[0].starts_with("Courbe — tr. ondes sonores — total — ")) << lines[0];
        EXPECT_NE(lines[0].find(" ; colonne en usage (variante 3) ; variante 2"), std::string::npos) << lines[0];
        EXPECT_EQ(Fields(lines[1]),
                  (std::vector<std::string>{"taille", "colonne en usage (variante 3)", "variante 2"}));
        EXPECT_EQ(Fields(lines[2])[0], separator == ',' ? "0,1" : "0.1");
        EXPECT_EQ(Fields(lines[11])[0], separator == ',' ? "0,19" : "0.19");
        EXPECT_EQ(Fields(lines.back())[0], "2");
        // The column in use is variant 3 here, so the command line is run on that variant.
        const std::vector<std::string> column = Column(CommandLineCsv({"--variant", "3", "sound"}), window.Choice());
        for (std::size_t k = 0; k < 191; ++k) {
            const std::vector<std::string> fields = Fields(lines[2 + k]);
            ASSERT_EQ(fields.size(), 3u);
            EXPECT_FALSE(fields[2].empty());
            // 15 significant digits of the command line's exact figure.
            std::string shown = fields[1];
            // The other separator must not appear at all, whether as a decimal mark or between
            // groups of digits.
            EXPECT_EQ(shown.find(separator == ',' ? '.' : ','), std::string::npos) << shown;
            std::replace(shown.begin(), shown.end(), ',', '.');
            const double exact = Read(column[k]);
            // Rounding to 15 significant digits can move a figure by up to 5e-15 of its value, so
            // the tolerance is 1e-14, wider than the one used on the curves themselves.
            EXPECT_LE(std::abs(Read(shown) - exact), std::abs(exact) * 1e-14) << k;
        }
        // The accessible table holds the same points.
        QAccessibleInterface* table = nullptr;
        // The table is sought among the direct children of the window's accessible interface, by
        // its role; the search ends at the first one.
        if (QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window))
            for (int k = 0; k < top->childCount() && table == nullptr; ++k)
                if (top->child(k) != nullptr && top->child(k)->role() == QAccessible::Table)
                    table = top->child(k);
        ASSERT_NE(table, nullptr);
        QAccessibleTableInterface* cells = table->tableInterface();
        ASSERT_EQ(cells->rowCount(), 191);
        // One column per curve. The sizes are not a column but the descriptions of the rows, with
        // their unit.
        ASSERT_EQ(cells->columnCount(), 2);
        EXPECT_EQ(cells->columnDescription(1).toStdString(), "variante 2");
        // The first row, one in the middle and the last. Row 57 is the size 0.1 + 0.57 = 0.67.
        for (const int row : {0, 57, 190}) {
            const std::vector<std::string> fields = Fields(lines[2 + static_cast<std::size_t>(row)]);
            EXPECT_EQ(cells->rowDescription(row).toStdString(), fields[0] + " mm");
            EXPECT_EQ(cells->cellAt(row, 0)->text(QAccessible::Name).toStdString(), fields[1]);
            EXPECT_EQ(cells->cellAt(row, 1)->text(QAccessible::Name).toStdString(), fields[2]);
        }
        // Escape closes the window.
        QPointer<PlotWindow> open(&window);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, kDeadlineMs));
    }
}

// Saves three files from one window and reads each back with a parser of its format. The two
// images are asked for by the same call, with only the extension of the chosen path changing, so
// that extension has to decide the format.
TEST(Plot, SavedImagesAreAPngWithItsTextsAndAnSvgThatParses)
{
    Session session(&TForm1::Button3);
    PlotWindow& window = session.Open();
    window.resize(700, 500);
    const QTemporaryDir dir;
    std::string path;
    // Stands in for the save dialog. It holds the path by reference, so each new value of the
    // variable is the answer to the next save; it is removed at the end because it refers to a
    // local variable.
    platform::SetSaveFileChooser([&](const platform::SaveRequest&) { return std::optional<std::string>(path); });

    path = dir.filePath("courbe.png").toStdString();
    window.SaveImage();
    const QImage png(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(png.isNull());
    // The texts are read from the PNG's own metadata: the name of the figure with its unit in
    // brackets, and the sources drawn.
    EXPECT_EQ(png.text("figure").toStdString(),
              atmosphere::ChoiceName(window.Choice()) + " (" + atmosphere::ChoiceUnit(window.Choice()) + ")");
    EXPECT_EQ(png.text("courbes").toStdString(), "colonne en usage (variante 3)");

    path = dir.filePath("courbe.svg").toStdString();
    window.SaveImage();
    QFile svg(QString::fromStdString(path));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int paths = 0;
    bool titled = false;
    // atEnd also becomes true when the parser meets an error, so the loop ends on a malformed file
    // as well; hasError below tells the two apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("path"))
            ++paths;
        // Reading the text moves the reader on to the end of the title element. Should there be
        // several titles, the last one decides.
        if (xml.isStartElement() && xml.name() == QStringLiteral("title"))
            titled = xml.readElementText().toStdString() == window.Data().title;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(titled);
    EXPECT_GT(paths, 0);

    path = dir.filePath("courbe.csv").toStdString();
    window.SaveValues();
    QFile csv(QString::fromStdString(path));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Compared byte for byte: the file is opened without text mode, so line endings are not
    // converted on reading.
    EXPECT_EQ(csv.readAll().toStdString(), window.ValuesCsv());
    platform::SetSaveFileChooser({});
}

// ---- The menu command --------------------------------------------------------

TEST(Plot, CtrlTOpensThePlotOfAnEstimateNotOfTheView)
{
    // Button2 gives the view of the atmosphere, which has no curve to plot.
    Session session(&TForm1::Button2);
    session.form.show();
    QApplication::setActiveWindow(&session.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&session.form));
    EXPECT_FALSE(session.form.PlotAction->isEnabled()) << "after vue atmosphere";
    // The shortcut of a disabled action must do nothing, so no plot window may be found
    // afterwards.
    QTest::keyClick(&session.form, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(PlotOf(session.form), nullptr);
    session.form.Button4->Click();
    EXPECT_TRUE(session.form.PlotAction->isEnabled());
    QTest::keyClick(&session.form, Qt::Key_T, Qt::ControlModifier);
    // There is no wait for the curves here: the choice, the title and the mark are expected as
    // soon as the window exists.
    PlotWindow* window = PlotOf(session.form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Choice(), atmosphere::FirstChoice(Estimate::Radio));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Courbe — tr. ondes élec.-méc.")));
    EXPECT_EQ(window->Data().markX, 0.5);
}

// ---- Axes --------------------------------------------------------------------

TEST(Plot, TicksFallOnRoundValues)
{
    // The ticks may go past the range to reach round values: 0.1 to 2 gives 0 to 2 by 0.5, and
    // -3.2 to 47 gives -10 to 50 by 10. A range of zero width is widened, 5 to 5 giving 4.4 to
    // 5.6. On a log axis the ticks are powers of ten, thinned out when there are many: the 40
    // decades from 1e-30 to 1e10 get one tick every five.
    struct Case {
        bool log;
        double lo, hi;
        std::vector<std::string> ticks;
    } cases[] = {
        {false, 0, 1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {false, 0.1, 2, {"0", "0.5", "1", "1.5", "2"}},
        {false, -3.2, 47, {"-10", "0", "10", "20", "30", "40", "50"}},
        {false, 5, 5, {"4.4", "4.6", "4.8", "5", "5.2", "5.4", "5.6"}},
        {false, 1.000001, 1.000002, {"1.000001", "1.0000012", "1.0000014", "1.0000016", "1.0000018", "1.000002"}},
        {true, 3e-5, 0.2, {"0.00001", "0.0001", "0.001", "0.01", "0.1", "1"}},
        {true, 1e-30, 1e10, {"1E-30", "1E-25", "1E-20", "1E-15", "1E-10", "0.00001", "1", "100000", "10000000000"}},
        {true, 2, 3, {"1", "10"}},
    };
    for (const Case& c : cases) {
        const platform::PlotAxis axis = c.log ? platform::LogAxis(c.lo, c.hi) : platform::LinearAxis(c.lo, c.hi);
        std::vector<std::string> texts;
        // Comparing the texts and not the doubles also checks how they are written: 0.00001 in
        // full but 1E-10 with an exponent, and 0.6 without rounding digits.
        for (const double t : axis.ticks)
            texts.push_back(platform::TickText(t, '.'));
        EXPECT_EQ(texts, c.ticks) << c.lo << " " << c.hi;
        // Whatever the rounding of the ends, the axis must contain the whole range, or part of a
        // curve would fall outside it.
        EXPECT_LE(axis.lo, c.lo);
        EXPECT_GE(axis.hi, c.hi);
    }
    EXPECT_EQ(platform::TickText(0.25, ','), "0,25");
}

}  // namespace
