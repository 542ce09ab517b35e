/*
 * Turns drawing calls into pixels of a retained QImage, through a QPainter that is opened when
 * painting first needs it and closed by EndPaint. The setters only store state and record the
 * trace; Rectangle and TextOut read that state when they paint. A changed font name or size marks
 * the font dirty, and the next TextOut rebuilds it together with its line height and the cache of
 * laid-out texts. Setters and drawing calls start with Begin, so a pending hook runs before they
 * touch the state or the trace.
 */
#include "platform/canvas.h"

#include "numeric/computation.h"

#include <QFontMetrics>
#include <QtMath>

namespace platform {
namespace {

QColor ToQColor(drawing::TColor c) { return QColor(drawing::RedOf(c), drawing::GreenOf(c), drawing::BlueOf(c)); }

constexpr std::string_view kBoldSuffix = " Bold";

}  // namespace

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

void TCanvas::SetPenColor(drawing::TColor color)
{
    Begin();
    penColor_ = color;
    if (trace_)
        drawing::trace::PenColor(trace_, color);
}

void TCanvas::SetBrushColor(drawing::TColor color)
{
    Begin();
    brushColor_ = color;
    // Choosing a colour also ends a clear brush, so SetBrushStyleClear has to come after
    // SetBrushColor to take effect.
    brushSolid_ = true;
    if (trace_)
        drawing::trace::BrushColor(trace_, color);
}

void TCanvas::SetBrushStyleClear()
{
    Begin();
    brushSolid_ = false;
    if (trace_)
        drawing::trace::BrushStyleClear(trace_);
}

void TCanvas::SetFontName(std::string_view name)
{
    Begin();
    // Setting the same name again leaves the font clean, which keeps the laid-out texts from one
    // click to the next.
    if (name != fontName_) {
        fontName_ = name;
        fontDirty_ = true;
    }
    if (trace_)
        drawing::trace::FontName(trace_, name);
}

void TCanvas::SetFontSize(int points)
{
    Begin();
    if (points != fontSize_) {
        fontSize_ = points;
        fontDirty_ = true;
    }
    if (trace_)
        drawing::trace::FontSize(trace_, points);
}

void TCanvas::SetFontColor(drawing::TColor color)
{
    Begin();
    fontColor_ = color;
    if (trace_)
        drawing::trace::FontColor(trace_, color);
}

void TCanvas::SetDevicePixelRatio(qreal ratio)
{
    // The form calls this at each click and repaint, so an unchanged ratio must cost nothing.
    if (ratio <= 0 || ratio == ratio_)
        return;
    const numeric::ForeignArithmetic qt;
    const bool painting = painter_.has_value();
    // The painter has to be closed before the image it paints on is replaced; it is reopened at
    // the end if it was open.
    painter_.reset();
    ratio_ = ratio;
    if (!surface_.isNull()) {
        QImage resized(qRound(kMinWidth * ratio), qRound(kMinHeight * ratio), QImage::Format_ARGB32_Premultiplied);
        resized.setDevicePixelRatio(ratio);
        resized.fill(Qt::transparent);
        QPainter p(&resized);
        // The target is in logical units, so the whole old picture is stretched over the new
        // image: going from ratio 1 to 2, each old pixel covers two by two new ones.
        p.drawImage(QRectF(0, 0, kMinWidth, kMinHeight), surface_);
        p.end();
        surface_ = std::move(resized);
    }
    if (painting)
        Painter();
}

QPainter& TCanvas::Painter()
{
    if (!painter_) {
        if (surface_.isNull()) {
            surface_ =
                QImage(qRound(kMinWidth * ratio_), qRound(kMinHeight * ratio_), QImage::Format_ARGB32_Premultiplied);
            surface_.setDevicePixelRatio(ratio_);
            surface_.fill(Qt::transparent);
        }
        painter_.emplace(&surface_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        // A new painter starts with a default font, so UpdateFont must hand it font_ again.
        painterFontSet_ = false;
    }
    return *painter_;
}

// Needs an open painter, so TextOut calls Painter() first; that also makes sure surface_ exists
// for the metrics.
void TCanvas::UpdateFont()
{
    if (fontDirty_) {
        std::string_view family = fontName_;
        bool bold = false;
        // "Tahoma Bold" becomes the family "Tahoma" with bold set. A name that is just the suffix
        // is kept whole, so the family never ends up empty.
        if (family.size() > kBoldSuffix.size() && family.ends_with(kBoldSuffix)) {
            family.remove_suffix(kBoldSuffix.size());
            bold = true;
        }
        font_ = QFont();
        font_.setFamilies({QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()))});
        font_.setStyleHint(QFont::SansSerif);
        // Qt accepts only pixel sizes above zero, hence the floor of 1.
        font_.setPixelSize(std::max(1, drawing::PointsToPixels(fontSize_)));
        font_.setBold(bold);
        const QFontMetrics metrics(font_, &surface_);
        lineHeight_ = metrics.ascent() + metrics.descent();
        // The kept layouts were prepared with the old font and would be drawn with its widths.
        laidOut_.clear();
        fontDirty_ = false;
        painterFontSet_ = false;
    }
    if (!painterFontSet_) {
        painter_->setFont(font_);
        painterFontSet_ = true;
    }
}

// The returned reference holds until the next call that clears the cache, so it is used at once
// and not stored.
const QStaticText& TCanvas::LaidOut(std::string_view text)
{
    // The handlers write the same captions and many equal figures click after
    // click: their layout is kept, up to a bound.
    const auto found = laidOut_.find(text);
    if (found != laidOut_.end())
        return found->second;
    // With 512 texts kept, the next new one empties the cache and is then stored alone.
    if (laidOut_.size() >= kLaidOutTexts)
        laidOut_.clear();
    QStaticText laidOut(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // Without this Qt would guess the format, and a text that looks like markup could be drawn as
    // rich text.
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font_);
    return laidOut_.emplace(std::string(text), std::move(laidOut)).first->second;
}

void TCanvas::Clear()
{
    if (surface_.isNull())
        return;
    const numeric::ForeignArithmetic qt;
    const bool painting = painter_.has_value();
    painter_.reset();
    surface_.fill(Qt::transparent);
    if (painting)
        Painter();
}

void TCanvas::EndPaint()
{
    const numeric::ForeignArithmetic qt;
    painter_.reset();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Begin();
    if (trace_)
        drawing::trace::Rectangle(trace_, x1, y1, x2, y2);
    // The right and bottom edges are exclusive: (0, 0, 10, 5) covers columns 0 to 9 and rows 0 to
    // 4.
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w <= 0 || h <= 0)
        return;
    const numeric::ForeignArithmetic qt;
    QPainter& p = Painter();
    const QColor pen = ToQColor(penColor_);
    // A one-pixel outline drawn as fills is the same pixels as a stroked pen.
    if (brushSolid_ && w > 2 && h > 2) {
        p.fillRect(QRect(x1, y1, w, h), pen);
        p.fillRect(QRect(x1 + 1, y1 + 1, w - 2, h - 2), ToQColor(brushColor_));
        return;
    }
    // With a clear brush only the outline is painted, and what lies inside stays. A solid brush
    // gets here just when a side is at most 2 pixels, where the outline is the whole rectangle.
    p.fillRect(QRect(x1, y1, w, 1), pen);
    if (h > 1)
        p.fillRect(QRect(x1, y2 - 1, w, 1), pen);
    if (h > 2) {
        // The sides leave out the first and last rows, which are already drawn.
        p.fillRect(QRect(x1, y1 + 1, 1, h - 2), pen);
        if (w > 1)
            p.fillRect(QRect(x2 - 1, y1 + 1, 1, h - 2), pen);
    }
}

drawing::Rect TCanvas::TextOut(int x, int y, std::string_view text)
{
    Begin();
    if (trace_)
        drawing::trace::TextOut(trace_, x, y, text);
    const numeric::ForeignArithmetic qt;
    QPainter& p = Painter();
    UpdateFont();
    const QStaticText& laidOut = LaidOut(text);
    // The width is rounded up, so a text 20.3 wide gets a cell of 21 and its last column is
    // covered by the background.
    const QRect cell(x, y, qCeil(laidOut.size().width()), lineHeight_);
    if (brushSolid_)
        p.fillRect(cell, ToQColor(brushColor_));
    p.setPen(ToQColor(fontColor_));
    p.drawStaticText(x, y, laidOut);
    return {cell.x(), cell.y(), cell.width(), cell.height()};
}

}  // namespace platform
