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
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

using atmosphere::Estimate;
using atmosphere::PlotWindow;
using atmosphere::TForm1;

namespace {

const std::string kExamples = SKYCALC_EXAMPLE_PROFILES;
constexpr int kDeadlineMs = 120000;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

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
    for (const std::string_view arg : {"--droplet", "0.1:2:0.01", "--format", "csv"})
        args.push_back(arg);
    std::string csv;
    cli::Run(cli::ParseCommandLine(args, '.').request, [&](std::string_view piece) { csv += piece; });
    return csv;
}

// The cells of the field of `choice` in that CSV, on the rows of its layer
// (or of the totals), one per size in order.
std::vector<std::string> Column(const std::string& csv, const atmosphere::PlotChoice& choice)
{
    const auto records =
        std::get<std::vector<atmosphere::report::ReadRecord>>(atmosphere::report::ReadRecords(csv, ','));
    const atmosphere::Section section = atmosphere::SectionOf(choice.estimate);
    std::string key;
    for (const auto& field : atmosphere::FieldsOf(section))
        if (field.from == atmosphere::From::Panel && field.index == choice.panel)
            key = field.key;
    const auto& header = records.at(0).fields;
    const auto at = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const std::size_t keyAt = at(key), layerAt = at("couche");
    EXPECT_LT(keyAt, header.size()) << key;
    const std::string layer = choice.layer == 0 ? "total" : std::to_string(choice.layer);
    std::vector<std::string> cells;
    for (std::size_t r = 1; r < records.size(); ++r)
        if (records[r].fields.at(layerAt) == layer)
            cells.push_back(records[r].fields.at(keyAt));
    return cells;
}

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
    PlotWindow* found = nullptr;
    for (QObject* child : form.children())
        if (auto* window = dynamic_cast<PlotWindow*>(child))
            found = window;
    return found;
}

// A form of variant 3 after "Entrée données" (from a profile file when
// `profile` is given), droplets of 0.5 mm, and the click `button`.
struct Session {
    Session(platform::TButton* TForm1::*button, const std::string& profile = {}, char separator = '.')
        : form(3, separator)
    {
        platform::SetErrorHandler([this](const std::string& m) { errors.push_back(m); });
        if (!profile.empty()) {
            EXPECT_TRUE(form.OpenProfile(profile));
        }
        form.Button1->Click();
        form.Edit1->SetText(separator == ',' ? "0,5" : "0.5");
        (form.*button)->Click();
    }
    ~Session() { platform::SetErrorHandler({}); }

    PlotWindow& Open()
    {
        form.PlotAction->trigger();
        window = PlotOf(form);
        EXPECT_NE(window, nullptr);
        Wait();
        return *window;
    }
    void Wait()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->Ready(); }, kDeadlineMs));
    }

    TForm1 form;
    PlotWindow* window = nullptr;
    std::vector<std::string> errors;
};

// ---- The curves are the command line's figures -------------------------------

TEST(Plot, CurvesAreTheCommandLinesSweep)
{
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
        Session session(c.button, c.profile);
        PlotWindow& window = session.Open();
        const std::string where = std::string(c.commandLine[1]) + " " + std::string(c.commandLine[2]);
        if (c.choice)
            window.Choose(*c.choice);
        if (c.source != 0)
            window.ShowSource(c.source, true);
        session.Wait();
        const std::string expected = CommandLineCsv(c.commandLine);
        if (c.source == 0) {
            // The column in use: the values file is the command line's, byte for byte.
            EXPECT_EQ(window.ValuesCsv(), expected) << where;
        }
        const std::vector<std::string> cells = Column(expected, window.Choice());
        const platform::PlotData data = window.Data();
        ASSERT_EQ(data.x.size(), 191u);
        EXPECT_EQ(data.x.front(), 0.1);
        EXPECT_EQ(data.x.back(), 2.0);
        ASSERT_EQ(cells.size(), 191u) << where;
        const auto curve = std::find_if(data.curves.begin(), data.curves.end(), [&](const platform::PlotCurve& p) {
            return p.name == window.SourceName(c.source);
        });
        ASSERT_NE(curve, data.curves.end()) << where;
        EXPECT_EQ(static_cast<std::size_t>(curve - data.curves.begin()), c.source == 0 ? 0u : 1u) << where;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            // An extended figure the command line writes exactly; the curve
            // draws it as the nearest double.
            const double value = Read(cells[k]);
            EXPECT_LE(std::abs(curve->y[k] - value), std::abs(value) * 1e-15) << where << " size " << k;
        }
        EXPECT_TRUE(session.errors.empty());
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
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_FALSE(QImage::fromData(mime->data("image/png"), "PNG").isNull());
        const std::vector<std::string> lines = Lines(mime->text().toStdString());
        ASSERT_EQ(lines.size(), 2u + 191u) << separator;
        EXPECT_TRUE(lines[0].starts_with("Courbe — tr. ondes sonores — total — ")) << lines[0];
        EXPECT_NE(lines[0].find(" ; colonne en usage (variante 3) ; variante 2"), std::string::npos) << lines[0];
        EXPECT_EQ(Fields(lines[1]),
                  (std::vector<std::string>{"taille", "colonne en usage (variante 3)", "variante 2"}));
        EXPECT_EQ(Fields(lines[2])[0], separator == ',' ? "0,1" : "0.1");
        EXPECT_EQ(Fields(lines[11])[0], separator == ',' ? "0,19" : "0.19");
        EXPECT_EQ(Fields(lines.back())[0], "2");
        const std::vector<std::string> column = Column(CommandLineCsv({"--variant", "3", "sound"}), window.Choice());
        for (std::size_t k = 0; k < 191; ++k) {
            const std::vector<std::string> fields = Fields(lines[2 + k]);
            ASSERT_EQ(fields.size(), 3u);
            EXPECT_FALSE(fields[2].empty());
            // 15 significant digits of the command line's exact figure.
            std::string shown = fields[1];
            EXPECT_EQ(shown.find(separator == ',' ? '.' : ','), std::string::npos) << shown;
            std::replace(shown.begin(), shown.end(), ',', '.');
            const double exact = Read(column[k]);
            EXPECT_LE(std::abs(Read(shown) - exact), std::abs(exact) * 1e-14) << k;
        }
        // The accessible table holds the same points.
        QAccessibleInterface* table = nullptr;
        if (QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window))
            for (int k = 0; k < top->childCount() && table == nullptr; ++k)
                if (top->child(k) != nullptr && top->child(k)->role() == QAccessible::Table)
                    table = top->child(k);
        ASSERT_NE(table, nullptr);
        QAccessibleTableInterface* cells = table->tableInterface();
        ASSERT_EQ(cells->rowCount(), 191);
        ASSERT_EQ(cells->columnCount(), 2);
        EXPECT_EQ(cells->columnDescription(1).toStdString(), "variante 2");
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

TEST(Plot, SavedImagesAreAPngWithItsTextsAndAnSvgThatParses)
{
    Session session(&TForm1::Button3);
    PlotWindow& window = session.Open();
    window.resize(700, 500);
    const QTemporaryDir dir;
    std::string path;
    platform::SetSaveFileChooser([&](const platform::SaveRequest&) { return std::optional<std::string>(path); });

    path = dir.filePath("courbe.png").toStdString();
    window.SaveImage();
    const QImage png(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(png.isNull());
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
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("path"))
            ++paths;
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
    EXPECT_EQ(csv.readAll().toStdString(), window.ValuesCsv());
    platform::SetSaveFileChooser({});
}

// ---- The menu command --------------------------------------------------------

TEST(Plot, CtrlTOpensThePlotOfAnEstimateNotOfTheView)
{
    Session session(&TForm1::Button2);
    session.form.show();
    QApplication::setActiveWindow(&session.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&session.form));
    EXPECT_FALSE(session.form.PlotAction->isEnabled()) << "after vue atmosphere";
    QTest::keyClick(&session.form, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(PlotOf(session.form), nullptr);
    session.form.Button4->Click();
    EXPECT_TRUE(session.form.PlotAction->isEnabled());
    QTest::keyClick(&session.form, Qt::Key_T, Qt::ControlModifier);
    PlotWindow* window = PlotOf(session.form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Choice(), atmosphere::FirstChoice(Estimate::Radio));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Courbe — tr. ondes élec.-méc.")));
    EXPECT_EQ(window->Data().markX, 0.5);
}

// ---- Axes --------------------------------------------------------------------

TEST(Plot, TicksFallOnRoundValues)
{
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
        for (const double t : axis.ticks)
            texts.push_back(platform::TickText(t, '.'));
        EXPECT_EQ(texts, c.ticks) << c.lo << " " << c.hi;
        EXPECT_LE(axis.lo, c.lo);
        EXPECT_GE(axis.hi, c.hi);
    }
    EXPECT_EQ(platform::TickText(0.25, ','), "0,25");
}

}  // namespace
