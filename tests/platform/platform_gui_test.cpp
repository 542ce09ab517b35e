// The platform layer under Qt's offscreen platform, without the main form:
// canvas pixels and its trace, PNG text fields, files replaced whole.
#include "pixels.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <locale.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using platform::TCanvas;

namespace {

// ---- Canvas ------------------------------------------------------------------

TEST(Canvas, RectangleOutlineFillAndExclusiveEdges)
{
    // The corners (10, 20) and (30, 25) mean columns 10 to 29 and rows 20 to 24. EndPaint comes
    // before the surface is read, here and in the other tests that look at pixels.
    TCanvas canvas;
    canvas.SetPenColor(drawing::clRed);
    canvas.SetBrushColor(drawing::clBlue);
    canvas.Rectangle(10, 20, 30, 25);
    canvas.EndPaint();
    const QImage& s = canvas.Surface();
    // These stop the test at once, because reading a pixel outside a QImage gives no meaningful
    // value.
    ASSERT_GE(s.width(), TCanvas::kMinWidth);
    ASSERT_GE(s.height(), TCanvas::kMinHeight);
    for (int x = 10; x < 30; ++x) {
        EXPECT_EQ(Pixel(s, x, 20), Rgb(255, 0, 0)) << x;
        EXPECT_EQ(Pixel(s, x, 24), Rgb(255, 0, 0)) << x;
        EXPECT_TRUE(Transparent(s, x, 25)) << x;  // y2 is not painted
        EXPECT_TRUE(Transparent(s, x, 19)) << x;
    }
    // Rows 20 and 24 belong to the outline and were checked above; the rows between have the pen's
    // colour at both ends and the brush's inside.
    for (int y = 21; y < 24; ++y) {
        EXPECT_EQ(Pixel(s, 10, y), Rgb(255, 0, 0));
        EXPECT_EQ(Pixel(s, 29, y), Rgb(255, 0, 0));
        EXPECT_TRUE(Transparent(s, 30, y));  // x2 is not painted
        EXPECT_TRUE(Transparent(s, 9, y));
        // ASSERT ends the test at the first wrong pixel, where EXPECT could report all 54 of the
        // interior.
        for (int x = 11; x < 29; ++x)
            ASSERT_EQ(Pixel(s, x, y), Rgb(0, 0, 255)) << x << "," << y;
    }
}

TEST(Canvas, ClearBrushDrawsOnlyTheOutlineAndSettingAColourMakesItSolid)
{
    // The two rectangles lie apart, so the filled one cannot hide what the clear brush left in the
    // first.
    TCanvas canvas;
    canvas.SetPenColor(drawing::clLime);
    canvas.SetBrushStyleClear();
    canvas.Rectangle(0, 0, 10, 10);
    // Choosing a colour is what ends the clear style; no separate call makes the brush solid
    // again.
    canvas.SetBrushColor(drawing::clWhite);
    canvas.Rectangle(20, 0, 30, 10);
    canvas.EndPaint();
    const QImage& s = canvas.Surface();
    EXPECT_EQ(Pixel(s, 0, 5), Rgb(0, 255, 0));
    EXPECT_TRUE(Transparent(s, 5, 5));
    EXPECT_EQ(Pixel(s, 25, 5), Rgb(255, 255, 255));
}

// Pixels of the area with exactly the given colour.
int CountPixels(const QImage& s, QRect area, QRgb colour)
{
    // A QRect's right and bottom are its last column and row, hence the <= in the loops.
    // Transparency is tested first because an unpainted pixel, stripped of its alpha, would equal
    // black.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += !Transparent(s, x, y) && Pixel(s, x, y) == colour;
    return n;
}

// Opaque pixels of the area whose components all lie within [low, high]: the
// antialiased glyphs of a text.
int CountGlyphPixels(const QImage& s, QRect area, QRgb low, QRgb high)
{
    // Antialiasing blends the font's colour with the background, so glyphs are counted by a range
    // for each component and not by one exact colour. Partly transparent pixels are left out.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = s.pixel(x, y);
            n += qAlpha(p) == 255 && qRed(p) >= qRed(low) && qRed(p) <= qRed(high) && qGreen(p) >= qGreen(low) &&
                 qGreen(p) <= qGreen(high) && qBlue(p) >= qBlue(low) && qBlue(p) <= qBlue(high);
        }
    }
    return n;
}

TEST(Canvas, TextOnTheBrushColourWhileSolid)
{
    TCanvas canvas;
    canvas.SetFontName("Arial Bold");
    canvas.SetFontSize(6);
    canvas.SetFontColor(drawing::clBlack);
    canvas.SetBrushColor(drawing::clRed);
    canvas.TextOut(10, 10, "0.123");
    canvas.EndPaint();
    const QImage& s = canvas.Surface();
    // The cell's top-left corner is at (10, 10) and is filled with the brush.
    EXPECT_EQ(Pixel(s, 10, 10), Rgb(255, 0, 0));
    EXPECT_TRUE(Transparent(s, 9, 10));
    EXPECT_TRUE(Transparent(s, 10, 9));
    // Covers columns 10 to 49 and rows 10 to 21, 480 pixels. The shapes of the glyphs depend on
    // the font and its rendering, so the minimums of 50 and 5 are far below that.
    const QRect cell(10, 10, 40, 12);
    EXPECT_GT(CountPixels(s, cell, Rgb(255, 0, 0)), 50);
    EXPECT_GT(CountGlyphPixels(s, cell, qRgb(0, 0, 0), qRgb(60, 20, 20)), 5);  // the glyphs
    // The range spans the whole colour scale, so this finds any opaque pixel: neither the glyphs
    // nor their background may reach rows 22 to 31.
    EXPECT_EQ(CountGlyphPixels(s, QRect(10, 22, 40, 10), qRgb(0, 0, 0), qRgb(255, 255, 255)), 0);
    // At 96 dots per inch a point is 96/72 of a pixel: 6 points make exactly 8 pixels, and 8
    // points make 10.67, rounded to 11.
    EXPECT_EQ(drawing::PointsToPixels(6), 8);
    EXPECT_EQ(drawing::PointsToPixels(8), 11);
}

TEST(Canvas, TextWithAClearBrushLeavesTheSurfaceAround)
{
    TCanvas canvas;
    // Pen and brush share one colour, so the band is uniform and the outline cannot be mistaken
    // for text.
    canvas.SetPenColor(drawing::clBlue);
    canvas.SetBrushColor(drawing::clBlue);
    canvas.Rectangle(0, 0, 100, 20);
    // This has to follow the rectangle, which needs the solid brush, and precede the text, which
    // would otherwise fill its cell.
    canvas.SetBrushStyleClear();
    canvas.SetFontName("Arial Bold");
    canvas.SetFontSize(6);
    canvas.SetFontColor(drawing::clWhite);
    canvas.TextOut(5, 5, "1.5");
    canvas.EndPaint();
    const QImage& s = canvas.Surface();
    const QRect cell(5, 5, 20, 9);
    EXPECT_GT(CountPixels(s, cell, Rgb(0, 0, 255)), 50);  // the band shows through
    // White blended into blue keeps the blue component at 255 while red and green rise together;
    // from 160 up, a pixel is mostly glyph.
    EXPECT_GT(CountGlyphPixels(s, cell, qRgb(160, 160, 255), qRgb(255, 255, 255)), 3);
    EXPECT_EQ(Pixel(s, 5, 5), Rgb(0, 0, 255));
}

TEST(Canvas, RecordsEveryCallAsOneLine)
{
    TCanvas canvas;
    std::vector<std::string> lines;
    // The line arrives as a view, and emplace_back makes a string of its own from it, so the list
    // does not depend on how long the view stays valid.
    canvas.SetTrace([&](std::string_view line) { lines.emplace_back(line); });
    canvas.SetPenColor(drawing::Rgb(1, 2, 3));
    // Setting the same colour again must be recorded again: the trace follows the calls, not the
    // changes of state.
    canvas.SetPenColor(drawing::Rgb(1, 2, 3));
    canvas.SetBrushColor(drawing::clLime);
    canvas.SetBrushStyleClear();
    canvas.SetFontName("Arial Bold");
    canvas.SetFontSize(6);
    canvas.SetFontColor(drawing::Rgb(255, 255, 125));
    canvas.Rectangle(150, 20, 300, 39);
    canvas.TextOut(155, 20, "egal à 1,5 l/m2");
    // An empty text at a negative position still yields a line, which ends in the space before the
    // missing text.
    canvas.TextOut(0, -3, "");
    // An empty function switches the trace off, so the rectangle that follows must be absent from
    // the expected lines.
    canvas.SetTrace({});
    canvas.Rectangle(0, 0, 1, 1);
    const std::vector<std::string> expected = {
        "pen.color 1 2 3",        "pen.color 1 2 3",         "brush.color 0 255 0",
        "brush.style clear",      "font.name Arial Bold",    "font.size 6",
        "font.color 255 255 125", "rectangle 150 20 300 39", "textout 155 20 egal à 1,5 l/m2",
        "textout 0 -3 ",
    };
    EXPECT_EQ(lines, expected);
}

TEST(Canvas, SharperSurfaceOnHighDensityScreens)
{
    TCanvas canvas;
    canvas.SetPenColor(drawing::clRed);
    canvas.SetBrushColor(drawing::clRed);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.EndPaint();
    // The ratio changes after painting, so what was drawn must carry over to the larger surface.
    // The reference to the surface is taken afterwards.
    canvas.SetDevicePixelRatio(2.0);
    const QImage& s = canvas.Surface();
    EXPECT_EQ(s.width(), 2 * TCanvas::kMinWidth);
    // The 10 by 10 square now covers device pixels 0 to 19 both ways: (19, 19) is its last and
    // (20, 20) the first outside.
    EXPECT_EQ(Pixel(s, 19, 19), Rgb(255, 0, 0));  // kept, scaled
    EXPECT_TRUE(Transparent(s, 20, 20));
}

// ---- Files ---------------------------------------------------------------------

// PNG text fields: Latin-1 texts as tEXt chunks, which every reader reads,
// others as iTXt; each read back as written.
TEST(PngFile, TextFieldsAreChunksEveryReaderReads)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The cloud sign is outside Latin-1 and forces iTXt for its field; the accents and the French
    // quotation marks are inside it, so the other two stay tEXt.
    const std::vector<platform::PngText> texts = {
        {"Title", "tr. ondes élec.-méc."}, {"colonne", "profil nuée ☁.csv"}, {"Description", "« Edit1 » ; 0,5"}};
    const QByteArray png = platform::PngBytes(image, texts);
    std::vector<std::string> types;
    // Chunks begin after the 8-byte PNG signature. The condition makes sure that a length and a
    // type, 4 bytes each, can still be read.
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(png.constData() + at));
        const std::string type = png.mid(at + 4, 4).toStdString();
        // In both kinds of chunk the keyword comes first and ends with a zero byte, so cutting
        // there works for either. The list keeps the order of the chunks, which must be that of
        // the texts.
        if (type == "tEXt" || type == "iTXt")
            types.push_back(type + " " + png.mid(at + 8, length).split('\0').front().toStdString());
        // The length counts the data alone; length field, type and checksum add 12. The 13-byte
        // header chunk at 8 is thus followed by one at 33.
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"tEXt Title", "iTXt colonne", "tEXt Description"}));
    QImage read;
    ASSERT_TRUE(read.loadFromData(png, "PNG"));
    EXPECT_EQ(read.pixel(2, 1), image.pixel(2, 1));
    for (const auto& [keyword, text] : texts)
        EXPECT_EQ(read.text(QString::fromStdString(keyword)).toStdString(), text) << keyword;
}

TEST(AtomicFile, ReplacesAWholeFileOrNothing)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("f.txt").toStdString();
    EXPECT_EQ(platform::WriteFileAtomically(path, "premier"), std::nullopt);
    // Writing to the same path again tests replacement, where the first call tested creation. An
    // empty optional means success; a failure returns its message.
    EXPECT_EQ(platform::WriteFileAtomically(path, "second"), std::nullopt);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "second");
    // A directory of that name cannot be replaced; it stays.
    const std::string folder = dir.filePath("dossier").toStdString();
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    EXPECT_NE(platform::WriteFileAtomically(folder, "x"), std::nullopt);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());
    // The two entries are f.txt and dossier.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2)
        << "no temporary file left behind";
}

// A refused save says the system's reason in the session's language, as
// the rest of the session (ls, cp) says it, whatever Qt's own texts are.
TEST(AtomicFile, TheSystemsReasonInTheSessionsLanguage)
{
    // The locale is opened just to learn whether it exists and is released at once. Without it the
    // French reasons cannot appear, so the test is skipped, not failed.
    if (locale_t french = newlocale(LC_ALL_MASK, "fr_FR.UTF-8", locale_t(0)); french != locale_t(0))
        freelocale(french);
    else
        GTEST_SKIP() << "the locale fr_FR.UTF-8 is not generated on this machine (scripts/deps generates it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string plain = dir.filePath("fichier").toStdString();
    // This file must exist first: the first case below uses it as if it were a folder.
    ASSERT_EQ(platform::WriteFileAtomically(plain, "contenu"), std::nullopt);
    const std::string folder = dir.filePath("dossier").toStdString();
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    struct Case {
        std::string path;
        std::string french;
        std::string english;
    };
    // Three ways to fail: a parent that is a file, a parent that does not exist, and a target that
    // is a folder. The opening words stay French in both columns; the reason in parentheses alone
    // changes language.
    const Case cases[] = {
        {plain + "/colonne.png", "le fichier ne peut pas être créé (N'est pas un dossier)",
         "le fichier ne peut pas être créé (Not a directory)"},
        {dir.filePath("absent/colonne.png").toStdString(),
         "le fichier ne peut pas être créé (Aucun fichier ou dossier de ce type)",
         "le fichier ne peut pas être créé (No such file or directory)"},
        {folder, "le fichier ne peut pas être créé (est un dossier)",
         "le fichier ne peut pas être créé (Is a directory)"},
    };
    const QByteArray saved = qgetenv("LC_ALL");
    // qgetenv gives an empty array both for an unset variable and for an empty one, so this flag
    // is what tells them apart at the end. It must be read before the loop sets the variable.
    const bool hadSaved = qEnvironmentVariableIsSet("LC_ALL");
    // The language changes within one process, so the reason has to follow the value of LC_ALL at
    // the time of the call and not one read at start.
    for (const char* language : {"fr_FR.UTF-8", "C"}) {
        qputenv("LC_ALL", language);
        // EXPECT lets the test go on after a mismatch; an ASSERT would return from here and leave
        // LC_ALL changed for the tests that follow.
        for (const Case& c : cases)
            EXPECT_EQ(platform::WriteFileAtomically(c.path, "x"),
                      std::string(language)[0] == 'f' ? c.french : c.english)
                << language << " " << c.path;
    }
    if (hadSaved)
        qputenv("LC_ALL", saved);
    else
        qunsetenv("LC_ALL");
    // The entries are fichier and dossier, both made by the test itself; six refused saves must
    // add nothing to them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2)
        << "no temporary file left behind";
}

}  // namespace
