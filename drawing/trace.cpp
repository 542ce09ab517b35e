/*
 * Turns each canvas call into one line of text and hands it to the sink before returning. Numbers
 * are written into a fixed array; a caller's text, of any length, goes through a string. The sink
 * must copy what it keeps, since these buffers end with the call.
 */
#include "drawing/trace.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace drawing::trace {
namespace {

// A line of a few numbers, built without allocating.
class Line {
public:
    explicit Line(std::string_view head) : out_(std::copy(head.begin(), head.end(), text_.data())) {}
    Line& operator<<(int value)
    {
        *out_++ = ' ';
        out_ = std::to_chars(out_, text_.data() + text_.size(), value).ptr;
        return *this;
    }
    std::string_view View() const { return {text_.data(), static_cast<std::size_t>(out_ - text_.data())}; }

private:
    // The longest line, "rectangle" and four ints of up to 11 characters, each after a space,
    // takes 9 + 4 × 12 = 57 characters.
    std::array<char, 80> text_;
    char* out_;
};

void Colour(const TraceSink& sink, std::string_view what, TColor color)
{
    // The temporary Line lives until the sink returns, so its view stays valid.
    sink((Line(what) << RedOf(color) << GreenOf(color) << BlueOf(color)).View());
}

}  // namespace

void PenColor(const TraceSink& sink, TColor color) { Colour(sink, "pen.color", color); }
void BrushColor(const TraceSink& sink, TColor color) { Colour(sink, "brush.color", color); }
void FontColor(const TraceSink& sink, TColor color) { Colour(sink, "font.color", color); }
void BrushStyleClear(const TraceSink& sink) { sink("brush.style clear"); }

void FontName(const TraceSink& sink, std::string_view name)
{
    std::string line = "font.name ";
    line += name;
    sink(line);
}

void FontSize(const TraceSink& sink, int points) { sink((Line("font.size") << points).View()); }

void Rectangle(const TraceSink& sink, int x1, int y1, int x2, int y2)
{
    sink((Line("rectangle") << x1 << y1 << x2 << y2).View());
}

void TextOut(const TraceSink& sink, int x, int y, std::string_view text)
{
    std::string line((Line("textout") << x << y).View());
    line += ' ';
    line += text;
    sink(line);
}

}  // namespace drawing::trace
