// The main form under Qt's offscreen platform: the window's layout, errors
// inside handlers, retained drawing (the canvas alone: platform/).
#include "atmosphere/window/form.h"
#include "pixels.h"
#include "platform/canvas.h"
#include "platform/forms.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using atmosphere::TForm1;

namespace {

// ---- The main form ------------------------------------------------------------

class Form : public testing::Test {
protected:
    // Messages go into a list instead of a modal box, which would hold up a test's click until
    // somebody answered it.
    void SetUp() override
    {
        platform::SetErrorHandler([this](const std::string& m) { errors.push_back(m); });
    }
    // The handler captures this fixture, which is destroyed after the test, so it must be dropped
    // here.
    void TearDown() override { platform::SetErrorHandler({}); }
    // In order of arrival. Each test starts with an empty list because GoogleTest builds a new
    // fixture for it.
    std::vector<std::string> errors;
};

TEST_F(Form, WindowLayoutAndTexts)
{
    TForm1 form(1, '.');
    EXPECT_EQ(form.windowTitle(), "Form1");
    EXPECT_EQ(form.size(), QSize(662, 439));
    const struct {
        platform::TButton* button;
        QRect geometry;
        const char* caption;
    } buttons[] = {
        {form.Button1, {24, 16, 105, 49}, "Entrée données"},
        {form.Button2, {24, 88, 105, 49}, "vue atmosphere"},
        {form.Button3, {24, 160, 105, 41}, "tr. ondes lumineuses"},
        {form.Button4, {24, 224, 105, 41}, "tr. ondes élec.-méc."},
        {form.Button5, {24, 288, 105, 41}, "tr. ondes sonores"},
    };
    for (const auto& b : buttons) {
        // Widget geometry is relative to the parent, so these numbers are form coordinates only
        // together with the parent check below.
        EXPECT_EQ(b.button->Widget()->geometry(), b.geometry) << b.caption;
        EXPECT_EQ(b.button->Caption(), b.caption);
        EXPECT_EQ(b.button->Widget()->parentWidget(), &form);
    }
    EXPECT_EQ(form.Edit1->Widget()->geometry(), QRect(272, 24, 105, 21));
    EXPECT_EQ(form.Edit1->Text(), "Edit1");
    EXPECT_EQ(form.Label1->Caption(), "taille goutte (mm)");
    EXPECT_EQ(form.Label1->Widget()->pos(), QPoint(272, 8));
    EXPECT_EQ(form.Label1->Widget()->height(), 13);
    // The width has a lower bound only, so a font with wider glyphs still passes.
    EXPECT_GE(form.Label1->Widget()->width(), 84);
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(form.Edit1->Widget()->font().pixelSize(), 11);
    EXPECT_EQ(form.Label1->Widget()->focusPolicy(), Qt::NoFocus);
}

TEST_F(Form, TheSurfaceIsAllocatedOnceAtTheFirstClick)
{
    TForm1 form(1, '.');
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.Canvas()->Surface().isNull());  // nothing done before the window shows
    form.Button1->Click();
    form.Button2->Click();
    // constBits gives the buffer's address without detaching the image. The same address at the
    // end means that neither another click nor growing the window to 1200 by 600 replaced the
    // buffer.
    const uchar* bits = form.Canvas()->Surface().constBits();
    ASSERT_NE(bits, nullptr);
    form.Button2->Click();
    form.resize(1200, 600);
    QApplication::processEvents();
    form.Button2->Click();
    EXPECT_EQ(form.Canvas()->Surface().constBits(), bits);
}

TEST_F(Form, TabOrderRunsThroughTheButtonsThenTheEditBox)
{
    TForm1 form(1, '.');
    form.show();
    const std::vector<QWidget*> order = {form.Button1->Widget(), form.Button2->Widget(), form.Button3->Widget(),
                                         form.Button4->Widget(), form.Button5->Widget(), form.Edit1->Widget()};
    for (std::size_t k = 0; k < order.size(); ++k) {
        // The focus chain is a ring that also holds widgets Tab passes over, such as Label1, so
        // those with NoFocus are skipped. The modulo closes the ring: after Edit1, k = 5, the
        // expected widget is order[6 % 6], Button1.
        QWidget* next = order[k]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[(k + 1) % order.size()]) << k;
    }
}

TEST_F(Form, EntreeDonneesFillsTheColumnAndPaintsNothing)
{
    TForm1 form(3, '.');
    std::vector<std::string> lines;
    form.Canvas()->SetTrace([&](std::string_view l) { lines.emplace_back(l); });
    // The reference column is filled directly from the same profile number as the form, and the
    // values are compared exactly, without a tolerance.
    atmosphere::LayerColumn expected;
    atmosphere::FillColumn(expected, 3);
    form.Button1->Click();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(form.Column().pi.values(), expected.pi.values());
    EXPECT_EQ(form.Column().zetah2ols.values(), expected.zetah2ols.values());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Form, AnErrorEndsTheHandlerKeepsWhatWasPaintedAndTheFormStaysUsable)
{
    TForm1 form(3, '.');
    std::vector<std::string> lines;
    form.Canvas()->SetTrace([&](std::string_view l) { lines.emplace_back(l); });
    form.Button1->Click();
    form.Button3->Click();  // panels 1 and 4, then "Edit1" does not convert
    ASSERT_EQ(errors, std::vector<std::string>{"'Edit1' n'est pas une valeur en virgule flottante correcte"});
    // The prefix is 16 characters long, so the line is rebuilt from the prefix and its own tail:
    // this checks how it starts, whatever figure follows. The last thing painted before the error
    // is thus panel 4's total.
    EXPECT_EQ(lines.back(), "textout 605 448 " + lines.back().substr(16));
    EXPECT_NE(lines.back().find(" W/m2 au capteur"), std::string::npos);
    const QImage& s = form.Canvas()->Surface();
    // Panels are 150 pixels wide from x 150, and layer i starts at y 420 - 20 * i. Layer 20
    // therefore starts at y 20 and layer 1 at y 400, and the points below lie 5 rows inside them.
    EXPECT_EQ(Pixel(s, 290, 25), Rgb(0, 0, 255));   // panel 1, layer 20
    EXPECT_EQ(Pixel(s, 700, 405), Rgb(0, 0, 255));  // panel 4, layer 1
    EXPECT_TRUE(Transparent(s, 350, 25));           // panel 2 not painted

    // 1e400 is valid number text and fits the extended type, but a thousandth of it, 1e397, is
    // beyond a double. The error is therefore an overflow and not a conversion message. The empty
    // trace shows that Button5 reads the size before it paints.
    form.Edit1->SetText("1e400");
    lines.clear();
    form.Button5->Click();
    EXPECT_EQ(errors.back(), "Débordement en virgule flottante");
    EXPECT_TRUE(lines.empty());

    form.Edit1->SetText("0.5");
    form.Button5->Click();
    // Still the two earlier errors: this click added none.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(Pixel(form.Canvas()->Surface(), 290, 25), Rgb(255, 0, 0));
}

TEST_F(Form, RepeatedClicksPaintTheSameTrace)
{
    TForm1 form(3, ',');
    std::vector<std::string> lines;
    form.Canvas()->SetTrace([&](std::string_view l) { lines.emplace_back(l); });
    form.Button1->Click();
    form.Edit1->SetText("0,7");
    for (platform::TButton* button : {form.Button2, form.Button3, form.Button4, form.Button5}) {
        lines.clear();
        button->Click();
        const std::vector<std::string> first = lines;
        lines.clear();
        // Refilling the column between the two clicks must change nothing. It also adds no lines
        // of its own, or the comparison below would fail.
        form.Button1->Click();
        button->Click();
        EXPECT_EQ(lines, first);
        // Guards against two empty traces comparing equal.
        EXPECT_FALSE(first.empty());
    }
    EXPECT_TRUE(errors.empty());
}

// The numbers written by one handler in the column starting at x0.
std::vector<double> RowFigures(const std::vector<std::string>& lines, int x0)
{
    std::vector<double> figures;
    for (const std::string& line : lines) {
        int x = 0;
        int y = 0;
        char text[64] = {};
        // Keeps the texts 5 pixels inside the panel at the layer rows, y 20, 40 and so on to 400.
        // The total at y 448 is left out by y < 420. The width 63 leaves room for the terminator
        // in text.
        if (std::sscanf(line.c_str(), "textout %d %d %63s", &x, &y, text) == 3 && x == x0 + 5 && y < 420 &&
            (y - 20) % 20 == 0)
            figures.push_back(std::stod(text));
    }
    return figures;
}

TEST_F(Form, EstimateFiguresStayWithinTheirBounds)
{
    // In millimetres. 0.01 and 50 become 0.00001 and 0.05, outside the 0.0001 to 0.002 that
    // DropletSize returns, while 0.5 falls inside and 2 on the upper end.
    for (const char* size : {"0.01", "0.5", "2", "50"}) {
        TForm1 form(3, '.');
        std::vector<std::string> lines;
        form.Canvas()->SetTrace([&](std::string_view l) { lines.emplace_back(l); });
        form.Button1->Click();
        form.Edit1->SetText(size);
        form.Button3->Click();
        const auto inRange = [&](int x0, double high) {
            const std::vector<double> figures = RowFigures(lines, x0);
            // One figure per layer; without the count, missing rows would pass the loop below.
            EXPECT_EQ(figures.size(), 20u) << x0;
            for (double f : figures) {
                EXPECT_GE(f, 0.0) << x0 << " " << size;
                EXPECT_LE(f, high) << x0 << " " << size;
            }
        };
        // A total: the number that starts the text written at (x, 448).
        const auto total = [&](int x) {
            // The first match wins, and stod stops at the end of the number, so the unit after it
            // is ignored.
            for (const std::string& line : lines) {
                const std::string head = "textout " + std::to_string(x) + " 448 ";
                if (line.starts_with(head))
                    return std::stod(line.substr(head.size()));
            }
            ADD_FAILURE() << "no total at " << x;
            // Lets the caller go on, and also fails its check that the total is above zero.
            return -1.0;
        };
        inRange(150, 1.0);
        inRange(300, 1.0);
        inRange(450, 0.25);
        EXPECT_GT(total(155), 0.0);
        EXPECT_LE(total(155), 20.0);
        EXPECT_GT(total(305), 0.0);
        EXPECT_LE(total(305), 1.0);
        EXPECT_GT(total(455), 0.0);
        EXPECT_LE(total(455), 0.33);
        // Button4 writes its totals at x 155 and 305 too, so without this total would find
        // Button3's older lines first.
        lines.clear();
        form.Button4->Click();
        inRange(150, 0.25);
        inRange(300, 1.0);
        EXPECT_GT(total(155), 0.0);
        EXPECT_LE(total(155), 0.33);
        EXPECT_GT(total(305), 0.0);
        EXPECT_LE(total(305), 1.0);
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(Form, ViewBandsAtTheirGridPositions)
{
    TForm1 form(2, '.');
    form.Button1->Click();
    form.Button2->Click();
    const QImage& s = form.Canvas()->Surface();
    const struct {
        int x;
        int layer;
        QRgb colour;
    } bands[] = {
        {295, 1, Rgb(255, 242, 242)}, {445, 1, Rgb(255, 130, 88)},   {595, 1, Rgb(255, 117, 76)},
        {445, 2, Rgb(255, 155, 122)}, {595, 3, Rgb(255, 167, 142)},  {445, 5, Rgb(255, 230, 222)},
        {445, 6, Rgb(255, 255, 255)}, {595, 20, Rgb(255, 242, 242)},
    };
    for (const auto& b : bands) {
        // Layer 1 starts at y 400: rows 402 and 418 carry its colour and row 419 is the gap. Layer
        // 20 starts at y 20.
        const int top = 420 - 20 * b.layer;
        EXPECT_EQ(Pixel(s, b.x, top + 2), b.colour) << b.x << " layer " << b.layer;
        EXPECT_EQ(Pixel(s, b.x, top + 18), b.colour) << b.x << " layer " << b.layer;
        EXPECT_TRUE(Transparent(s, b.x, top + 19)) << "the row between layers stays unpainted";
    }
    // One pixel left of the first panel, and the first pixel right of the third, which ends at
    // 599.
    EXPECT_TRUE(Transparent(s, 149, 405));
    EXPECT_TRUE(Transparent(s, 600, 405));
}

TEST_F(Form, RetainedDrawingSurvivesRepaintsAndShowsBeyondTheDesignedArea)
{
    TForm1 form(1, '.');
    form.show();
    form.Button1->Click();
    form.Edit1->SetText("1");
    form.Button4->Click();  // lime panels up to x 1050, totals at y 448
    QApplication::processEvents();
    QImage shot = form.grab().toImage();
    EXPECT_EQ(Pixel(shot, 420, 25), Rgb(0, 255, 0));
    // The click painted while the window was 662 wide. Growing it must reveal what was drawn at x
    // 1000 without another click.
    form.resize(1100, 500);
    QApplication::processEvents();
    shot = form.grab().toImage();
    EXPECT_EQ(Pixel(shot, 1000, 405), Rgb(0, 255, 0));      // panel 6, layer 1
    EXPECT_EQ(Pixel(shot, 1045, 422), Rgb(255, 255, 255));  // its caption strip
    form.hide();
    form.show();
    QApplication::processEvents();
    shot = form.grab().toImage();
    EXPECT_EQ(Pixel(shot, 1000, 405), Rgb(0, 255, 0));
}

TEST(ErrorBox, ModalErrorIconOkButtonAndTheProgramsName)
{
    // With an empty handler, errors are shown in a message box, which is what this test looks at.
    platform::SetErrorHandler({});
    const QString name = QCoreApplication::applicationName();
    TForm1 form(1, '.');
    form.show();
    // The box's properties are copied while it is up, for checking after it has closed. The
    // defaults, no icon and not modal, fail the checks if no box was read.
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool modal = false;
    } seen;
    // Reads the box once it is up and presses OK.
    std::function<void()> inspect = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The box may not be active yet, so look again in 10 ms.
            QTimer::singleShot(10, inspect);
            return;
        }
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->isModal()};
        box->button(QMessageBox::Ok)->click();
    };
    // Must be armed before the click: Click does not return until the box is closed, and the timer
    // fires in the box's own event loop.
    QTimer::singleShot(0, inspect);
    form.Button4->Click();  // "Edit1" is not a number
    EXPECT_EQ(seen.title, name);
    EXPECT_EQ(seen.text, "'Edit1' n'est pas une valeur en virgule flottante correcte");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_TRUE(seen.modal);
    // The form goes on working after the box.
    form.Edit1->SetText("1");
    form.Button4->Click();
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);
    EXPECT_EQ(Pixel(form.Canvas()->Surface(), 290, 25), Rgb(0, 255, 0));
}

}  // namespace
