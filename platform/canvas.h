// The drawing surface of a form, over Qt: everything is painted into a
// retained off-screen image that the form shows, so nothing painted is lost
// when the window repaints. Each call can also be recorded as one line of
// text (the canvas trace).
#pragma once

#include "drawing/canvas.h"
#include "drawing/trace.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace platform {

using drawing::TraceSink;

class TCanvas final : public drawing::Canvas {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetPenColor(drawing::TColor color) override;
    void SetBrushColor(drawing::TColor color) override;
    void SetBrushStyleClear() override;
    void SetFontName(std::string_view name) override;
    void SetFontSize(int points) override;
    void SetFontColor(drawing::TColor color) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    drawing::Rect TextOut(int x, int y, std::string_view text) override;

    // Records every following call, or stops recording (an empty sink).
    void SetTrace(TraceSink sink) { trace_ = std::move(sink); }

    // Runs `hook` once, just before the next call of any kind above, and
    // records nothing of it in the trace; an empty hook cancels one that has
    // not run yet.
    void BeforeNextCall(std::function<void()> hook) { beforeNextCall_ = std::move(hook); }
    // Makes the whole surface transparent again: nothing painted stays. The
    // pen, brush and font settings are kept.
    void Clear();

    // The retained surface, in device pixels of the given ratio. Allocated on
    // first use; content is kept across a change of ratio.
    const QImage& Surface() const { return surface_; }
    void SetDevicePixelRatio(qreal ratio);
    // Ends the painting of a click: the surface is complete and can be shown.
    void EndPaint();

private:
    // Runs the hook set by BeforeNextCall, if any, once.
    void Begin()
    {
        if (beforeNextCall_) [[unlikely]]
            std::exchange(beforeNextCall_, {})();
    }
    QPainter& Painter();
    void UpdateFont();
    const QStaticText& LaidOut(std::string_view text);

    QImage surface_;
    std::optional<QPainter> painter_;
    qreal ratio_ = 1.0;
    TraceSink trace_;
    std::function<void()> beforeNextCall_;

    drawing::TColor penColor_ = drawing::clBlack;
    drawing::TColor brushColor_ = drawing::clWhite;
    bool brushSolid_ = true;
    std::string fontName_ = "Tahoma";
    int fontSize_ = 8;
    drawing::TColor fontColor_ = drawing::clBlack;

    bool fontDirty_ = true;        // the font settings changed since font_ was made
    bool painterFontSet_ = false;  // the painter holds font_
    QFont font_;
    int lineHeight_ = 0;

    // Laid-out texts of the current font.
    static constexpr std::size_t kLaidOutTexts = 512;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QStaticText, TextHash, std::equal_to<>> laidOut_;
};

}  // namespace platform
