// A long session on one window, driven through real Qt events (mouse clicks on
// the buttons, keys typed into the edit box, the shortcuts of the context
// menu's commands), in a seeded random order: sizes good, bad and clamped,
// profiles opened (good and refused) and forgotten, copies and saves. After
// each step the window must show what a fresh window shows for the same
// inputs: the same canvas calls, the same errors (none where none is due),
// the same column, the same copied text and saved values; and resident memory
// must stay flat once the first few hundred steps have warmed it up.
//
//   SKYCALC_SOAK_STEPS=N (default 4000), SKYCALC_SOAK_SEED=S (default fixed)
// choose a longer run or another order; the seed is printed so that a failure
// can be replayed.
#include "atmosphere/window/form.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "resident_memory.h"
#include "platform/transfer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using atmosphere::LayerColumn;
using atmosphere::TForm1;

namespace {

const std::string kExamples = SKYCALC_EXAMPLE_PROFILES;
constexpr int kVariant = 3;
constexpr char kDecimal = ',';

unsigned long EnvNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// Texts typed into the edit box of a window whose decimal separator is ','.
const std::vector<std::string> kTexts = {
    "0,5",   "1",   "1,75", "0,2",   "2",  // read as they are
    "0,01",  "7",   "-3",                  // clamped to 0.1 .. 2 mm
    "abc",   "0.5", "",     "Edit1",       // not numbers here
    "1e400",                               // a number whose thousandth overflows
};

// Where the column was filled from: not yet (all zero), the variant's own
// profile, or an example file.
enum class Column { Empty, BuiltIn, Fog, Smog };
constexpr std::array kColumns = {Column::Empty, Column::BuiltIn, Column::Fog, Column::Smog};

std::optional<std::string> ExampleOf(Column c)
{
    if (c == Column::Fog)
        return kExamples + "/brouillard.csv";
    if (c == Column::Smog)
        return kExamples + "/pollution.csv";
    return std::nullopt;
}

// What one window shows after one click.
struct Shown {
    std::vector<std::string> trace;   // the click's canvas calls
    std::vector<std::string> errors;  // the error boxes it showed
    bool painted = false;
    std::string copied;  // "Copier les valeurs", when it painted
    std::string csv;     // "Enregistrer les valeurs…", when it painted
};

// A fresh window brought to a column and a text, then one button pressed.
Shown FreshWindowShows(Column column, const std::string& text, int button)
{
    Shown shown;
    platform::SetErrorHandler([&](const std::string& m) { shown.errors.push_back(m); });
    TForm1 fresh(kVariant, kDecimal);
    if (const auto path = ExampleOf(column))
        fresh.OpenProfile(*path);
    if (column != Column::Empty)
        fresh.Button1->Click();
    fresh.Edit1->SetText(text);
    fresh.Canvas()->SetTrace([&](std::string_view line) { shown.trace.emplace_back(line); });
    platform::TButton* const buttons[] = {fresh.Button1, fresh.Button2, fresh.Button3, fresh.Button4, fresh.Button5};
    buttons[button - 1]->Click();
    shown.painted = !shown.trace.empty();
    if (shown.painted) {
        shown.copied = fresh.CopiedText();
        shown.csv = fresh.ValuesCsv();
    }
    platform::SetErrorHandler({});
    return shown;
}

LayerColumn FreshColumn(Column column)
{
    TForm1 fresh(kVariant, kDecimal);
    if (const auto path = ExampleOf(column))
        fresh.OpenProfile(*path);
    if (column != Column::Empty)
        fresh.Button1->Click();
    return fresh.Column();
}

std::string FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& expected)
{
    for (std::size_t k = 0; k < std::max(got.size(), expected.size()); ++k) {
        const std::string a = k < got.size() ? got[k] : "(nothing)";
        const std::string b = k < expected.size() ? expected[k] : "(nothing)";
        if (a != b)
            return "line " + std::to_string(k + 1) + ": shown «" + a + "», a fresh window shows «" + b + "»";
    }
    return "no difference";
}

std::string ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "(no file)";
    return f.readAll().toStdString();
}

class Soak : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Every answer a fresh window gives, made before the session so that
        // the session's memory is measured alone.
        for (Column c : kColumns) {
            columns[c] = FreshColumn(c);
            for (std::size_t t = 0; t < kTexts.size(); ++t)
                for (int b = 2; b <= 5; ++b)
                    answers[{c, t, b}] = FreshWindowShows(c, kTexts[t], b);
        }
        bad = dir.filePath("épais.csv").toStdString();
        std::ofstream(bad, std::ios::binary) << "couche,li\r\n1,-5\r\n";
    }

    QTemporaryDir dir;
    std::map<Column, LayerColumn> columns;
    std::map<std::tuple<Column, std::size_t, int>, Shown> answers;
    std::string bad;  // a file no profile reader accepts
};

TEST_F(Soak, ThousandsOfRandomStepsShowWhatAFreshWindowShows)
{
    const unsigned long steps = EnvNumber("SKYCALC_SOAK_STEPS", 4000);
    const unsigned long seed = EnvNumber("SKYCALC_SOAK_SEED", 20261215);
    std::printf("soak: %lu steps, seed %lu\n", steps, seed);
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));

    TForm1 form(kVariant, kDecimal);
    std::vector<std::string> errors;
    std::vector<std::string> trace;
    platform::SetErrorHandler([&](const std::string& m) { errors.push_back(m); });
    form.Canvas()->SetTrace([&](std::string_view line) { trace.emplace_back(line); });
    std::optional<std::string> openAnswer;
    platform::SetOpenFileChooser([&](const platform::OpenRequest&) { return openAnswer; });
    const QString savedPng = dir.filePath("saved.png");
    const QString savedCsv = dir.filePath("saved.csv");
    std::string saveAnswer;
    platform::SetSaveFileChooser([&](const platform::SaveRequest&) { return std::optional<std::string>(saveAnswer); });

    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* edit = static_cast<QLineEdit*>(form.Edit1->Widget());
    platform::TButton* const buttons[] = {form.Button1, form.Button2, form.Button3, form.Button4, form.Button5};

    // The inputs as a person set them: the profile in use, where the column
    // came from, the text in the edit box; and the last click that painted.
    Column inUse = Column::BuiltIn;
    Column filled = Column::Empty;
    std::size_t text = std::find(kTexts.begin(), kTexts.end(), "Edit1") - kTexts.begin();
    const Shown* lastPainted = nullptr;
    long residentWarm = 0;
    const unsigned long warmUp = std::min<unsigned long>(400, steps / 4);
    std::map<std::string, int> done;

    for (unsigned long step = 1; step <= steps; ++step) {
        const std::string at = "step " + std::to_string(step) + " (seed " + std::to_string(seed) + ")";
        errors.clear();
        trace.clear();
        const unsigned pick = random() % 20;
        if (pick < 9) {
            // A button, clicked with the mouse.
            const int b = static_cast<int>(random() % 5) + 1;
            QTest::mouseClick(buttons[b - 1]->Widget(), Qt::LeftButton);
            if (b == 1) {
                filled = inUse;
                ASSERT_TRUE(trace.empty()) << at << ": Entrée données painted";
                ASSERT_TRUE(errors.empty()) << at << ": " << errors.front();
                ASSERT_EQ(std::memcmp(&form.Column(), &columns[filled], sizeof(LayerColumn)), 0)
                    << at << ": the column differs from a fresh window's";
            } else {
                const Shown& expected = answers.at({filled, text, b});
                ASSERT_EQ(errors, expected.errors) << at << ": button " << b << " with «" << kTexts[text] << "»";
                ASSERT_EQ(trace, expected.trace) << at << ": button " << b << " with «" << kTexts[text] << "», "
                                                 << FirstDifference(trace, expected.trace);
                if (expected.painted)
                    lastPainted = &expected;
            }
            ++done["click"];
        } else if (pick < 13) {
            // A size typed into the edit box, over what it held.
            text = random() % kTexts.size();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromStdString(kTexts[text]));
            ASSERT_EQ(form.Edit1->Text(), kTexts[text]) << at;
            ++done["type"];
        } else if (pick < 16) {
            // Ctrl+O: a good profile, a refused file, or the dialog cancelled;
            // now and then the built-in profile again through the menu.
            const unsigned which = random() % 5;
            std::optional<Column> opens;
            std::size_t errorsDue = 0;
            if (which == 4) {
                form.BuiltInProfileAction->trigger();
                opens = Column::BuiltIn;
            } else {
                openAnswer = which == 0   ? ExampleOf(Column::Fog)
                             : which == 1 ? ExampleOf(Column::Smog)
                             : which == 2 ? std::optional<std::string>(bad)
                                          : std::nullopt;
                if (which < 2)
                    opens = which == 0 ? Column::Fog : Column::Smog;
                errorsDue = which == 2 ? 1 : 0;
                form.Button2->Widget()->setFocus();
                QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
            }
            ASSERT_EQ(errors.size(), errorsDue)
                << at << ": opening a profile (" << which << ")" << (errors.empty() ? "" : ": " + errors.front());
            if (errorsDue) {
                ASSERT_TRUE(errors.front().starts_with("Profil « épais.csv »")) << at << ": " << errors.front();
            }
            if (opens)
                inUse = *opens;
            ASSERT_TRUE(trace.empty()) << at << ": opening a profile painted";
            ++done["profile"];
        } else if (pick < 18) {
            // Ctrl+C away from the edit box: the last painting click's figures,
            // or nothing at all before the first.
            QGuiApplication::clipboard()->setText("(avant)");
            form.Button2->Widget()->setFocus();
            QTest::keyClick(form.Button2->Widget(), Qt::Key_C, Qt::ControlModifier);
            const std::string copied = QGuiApplication::clipboard()->text().toStdString();
            ASSERT_EQ(copied, lastPainted ? lastPainted->copied : "(avant)") << at;
            ++done["copy"];
        } else {
            // Ctrl+S (the picture) or "Enregistrer les valeurs…".
            QFile::remove(savedPng);
            QFile::remove(savedCsv);
            if (random() % 2 == 0) {
                saveAnswer = savedPng.toStdString();
                form.Button2->Widget()->setFocus();
                QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
                if (lastPainted) {
                    const QImage saved(savedPng);
                    ASSERT_FALSE(saved.isNull()) << at << ": no picture saved";
                    ASSERT_EQ(saved.convertToFormat(QImage::Format_RGB32),
                              form.Picture().convertToFormat(QImage::Format_RGB32))
                        << at << ": the saved picture is not the window's";
                } else {
                    ASSERT_FALSE(QFile::exists(savedPng)) << at << ": a picture saved before any click painted";
                }
            } else {
                saveAnswer = savedCsv.toStdString();
                form.SaveValuesAction->trigger();
                ASSERT_EQ(ReadFile(savedCsv), lastPainted ? lastPainted->csv : "(no file)") << at;
            }
            ASSERT_TRUE(errors.empty()) << at << ": " << errors.front();
            ++done["save"];
        }
        if (step == warmUp)
            residentWarm = ResidentBytes();
    }

    for (const auto& [what, count] : done)
        std::printf("soak: %s %d\n", what.c_str(), count);
    ASSERT_GT(residentWarm, 0);
    const long grown = ResidentBytes() - residentWarm;
    std::printf("soak: resident memory after %lu steps %ld bytes, then grew by %ld bytes\n", warmUp, residentWarm,
                grown);
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer keeps freed memory in quarantine: resident memory says
    // nothing about the program here.
#else
    EXPECT_LT(grown * 50, residentWarm) << "resident memory grew by " << grown << " bytes (2 % or more)";
#endif
    platform::SetErrorHandler({});
    platform::SetOpenFileChooser({});
    platform::SetSaveFileChooser({});
}

}  // namespace
