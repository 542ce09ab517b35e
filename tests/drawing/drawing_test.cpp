// What a painting is apart from any toolkit: the places painted and their
// tips, each canvas call's trace line, tables written out with tabs.
#include "drawing/hits.h"
#include "drawing/sheet.h"
#include "drawing/trace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(HitMap, TheLastPlacePaintedAtAPointTellsItsTip)
{
    struct Named : drawing::TipSource {
        std::string Tip(int key) const override { return key == 0 ? std::string() : "tip " + std::to_string(key); }
    };
    const auto source = std::make_shared<Named>();
    drawing::HitMap map;
    map.Add(drawing::Rect{0, 0, 100, 10}, source, 1);
    map.Add(drawing::Rect{0, 0, 40, 10}, source, 2);  // covers part of the first
    map.Add(drawing::Rect{50, 0, 20, 10}, nullptr);   // hides without a tip of its own
    EXPECT_EQ(map.At(10, 5).text, "tip 2");
    EXPECT_EQ(map.At(10, 5).place, (drawing::Rect{0, 0, 40, 10}));
    EXPECT_EQ(map.At(45, 5).text, "tip 1");
    EXPECT_EQ(map.At(55, 5).text, "");
    EXPECT_EQ(map.At(100, 5).text, "") << "right and bottom edges are outside";
    map.Add(drawing::Rect{0, 0, 100, 10}, source, 3);  // the same place again replaces the first
    EXPECT_EQ(map.At(55, 5).text, "tip 3");
    EXPECT_EQ(map.At(10, 5).text, "tip 3");
    map.Add(drawing::Rect{0, 0, 100, 10}, source, 0);  // a figure not computed: nothing to tell
    EXPECT_EQ(map.At(10, 5).text, "");
    EXPECT_EQ(map.Size(), 3u);
}

TEST(Trace, EachCallIsOneLineOfPlainIntegersAndVerbatimText)
{
    std::vector<std::string> lines;
    const drawing::TraceSink sink = [&lines](std::string_view line) { lines.emplace_back(line); };
    namespace trace = drawing::trace;
    trace::PenColor(sink, drawing::Rgb(255, 255, 125));
    trace::BrushColor(sink, drawing::clBlue);
    trace::BrushStyleClear(sink);
    trace::FontName(sink, "Arial Bold");
    trace::FontSize(sink, 6);
    trace::FontColor(sink, drawing::clBlack);
    trace::Rectangle(sink, -1, 0, 1050, 2147483647);
    trace::TextOut(sink, 305, -3, "egal à 1,5 l/m2  ");
    trace::TextOut(sink, 0, 0, "");
    EXPECT_EQ(lines, (std::vector<std::string>{"pen.color 255 255 125", "brush.color 0 0 255", "brush.style clear",
                                               "font.name Arial Bold", "font.size 6", "font.color 0 0 0",
                                               "rectangle -1 0 1050 2147483647", "textout 305 -3 egal à 1,5 l/m2  ",
                                               "textout 0 0 "}));
}

TEST(Sheet, TabsAndLineBreaksStayOutOfFields)
{
    EXPECT_EQ(drawing::TabSeparated({{"a\tb", "c"}, {"d\re"}}), "a b\tc\nd e\n");
}

}  // namespace
