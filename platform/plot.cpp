/*
 * Turns series of values into a picture of curves, painted on a device the caller gives, into an
 * image or into an SVG document. FrameOf settles the geometry first: it chooses the ordinate's
 * scale, finds the range of the drawn values and rounds it to an axis with ticks, and the
 * resulting Frame maps values to pixels. DrawPlot paints through that Frame, and PlotImage and
 * PlotSvg merely give it a device. NearestPoint rebuilds the same Frame from the same data and
 * area, so a pointer is matched with what was painted without any state being kept between calls.
 */
#include "platform/plot.h"

#include "numeric/numtext.h"
#include "platform/qt_text.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// These margins, in the painter's units, are taken off the area to leave the plot: 600 by 400
// gives 600 - 92 - 18 = 490 by 400 - 28 - 46 = 326.
constexpr double kTitleHeight = 28;
constexpr double kBottom = 46;  // ticks' texts and the abscissa's name
constexpr double kLeft = 92;    // ticks' texts and the ordinate's name
constexpr double kRight = 18;
constexpr double kTickLength = 5;

// The test shared by the range, the curves, the mark's dots and the pointer search, so that a
// value left out of one is left out of the others.
bool Drawn(double v, bool log) { return std::isfinite(v) && (!log || v > 0); }

// Where the curves are drawn and how values map to pixels.
struct Frame {
    QRectF plot;
    PlotAxis x;
    PlotAxis y;
    bool log = false;

    double Y(double v) const { return log ? std::log10(v) : v; }
    QPointF Map(double vx, double vy) const
    {
        // Ordinates are compared after Y, so on a logarithmic axis from 1 to 100 the value 10
        // falls at (1 - 0) / (2 - 0), half the height. Pixels grow downwards, hence the
        // subtraction from the bottom. Both ranges must be non-empty, which LinearAxis and LogAxis
        // see to by widening equal ends.
        const double ylo = Y(y.lo), yhi = Y(y.hi);
        return {plot.left() + (vx - x.lo) / (x.hi - x.lo) * plot.width(),
                plot.bottom() - (Y(vy) - ylo) / (yhi - ylo) * plot.height()};
    }
};

Frame FrameOf(const PlotData& data, const QRectF& area)
{
    Frame frame;
    // A logarithmic ordinate is a wish: one finite value at or below zero, or no finite value,
    // brings the linear axis back. Callers must read frame.log rather than data.logY.
    frame.log = data.logY && AllPositive(data);
    frame.plot = QRectF(area.left() + kLeft, area.top() + kTitleHeight, area.width() - kLeft - kRight,
                        area.height() - kTitleHeight - kBottom);
    // The ends of x stand for its range, which holds because the abscissas increase. Without any,
    // 0 to 1 keeps the mapping defined.
    const double xlo = data.x.empty() ? 0 : data.x.front();
    const double xhi = data.x.empty() ? 1 : data.x.back();
    frame.x = LinearAxis(xlo, xhi);
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const PlotCurve& curve : data.curves)
        for (const double v : curve.y)
            if (Drawn(v, frame.log)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    // With no drawn value lo is still +infinity and hi -infinity; the fallback keeps infinities
    // out of the axis computation.
    if (!(lo <= hi))
        lo = hi = frame.log ? 1 : 0;
    frame.y = frame.log ? LogAxis(lo, hi) : LinearAxis(lo, hi);
    return frame;
}

// The ordinate of `curve` at abscissa `at`, between its two neighbours.
std::optional<double> Interpolated(const PlotData& data, const PlotCurve& curve, double at, bool log)
{
    // The binary search needs increasing abscissas. With x = 1, 2, 4 and at = 3 it stops at 4, so
    // j = 2 and t = (3 - 2) / (4 - 2) = 0.5, halfway between the ordinates at 2 and 4.
    const auto after = std::lower_bound(data.x.begin(), data.x.end(), at);
    if (after == data.x.end())
        return std::nullopt;
    const std::size_t j = static_cast<std::size_t>(after - data.x.begin());
    if (j >= curve.y.size())
        return std::nullopt;
    // On an exact abscissa the neighbours do not matter, so a value next to a gap is still found.
    // Before the first abscissa there is no left neighbour, and j - 1 would wrap round.
    if (*after == at || j == 0)
        return *after == at && Drawn(curve.y[j], log) ? std::optional<double>(curve.y[j]) : std::nullopt;
    const double y0 = curve.y[j - 1], y1 = curve.y[j];
    if (!Drawn(y0, log) || !Drawn(y1, log))
        return std::nullopt;
    const double t = (at - data.x[j - 1]) / (data.x[j] - data.x[j - 1]);
    return y0 + t * (y1 - y0);
}

}  // namespace

PlotAxis LinearAxis(double lo, double hi, int maxTicks)
{
    if (!(lo < hi)) {
        // The pad is a tenth of the value on either side: 50 becomes 45 to 55, which the steps of
        // 2 then widen to 44 to 56. Zero has no tenth to use and gets 1.
        const double pad = lo == 0 ? 1 : std::abs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    const double raw = (hi - lo) / std::max(1, maxTicks);
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    // Ten times the decade is the answer when 1, 2 and 5 are all too small. From 0 to 7 with 8
    // steps, raw is 0.875 and the decade 0.1, so the step is 1; from 0.3 to 9.7, raw is 1.175 and
    // the step 2, giving an axis from 0 to 10.
    double step = decade * 10;
    for (const double m : {1.0, 2.0, 5.0})
        if (decade * m >= raw * (1 - 1e-9)) {
            step = decade * m;
            break;
        }
    // Whole steps, each tick k * step, so that no error piles up.
    const double first = std::floor(lo / step + 1e-9);
    // The 1e-9 in both roundings keeps an end already on a tick from gaining a step: 0.3 / 0.1
    // comes to 2.9999999999999996 and must still count as 3.
    const double last = std::ceil(hi / step - 1e-9);
    PlotAxis axis{first * step, last * step, {}};
    for (double k = first; k <= last; ++k)
        axis.ticks.push_back(k * step);
    return axis;
}

PlotAxis LogAxis(double lo, double hi, int maxTicks)
{
    double first = std::floor(std::log10(lo) + 1e-9);
    double last = std::ceil(std::log10(hi) - 1e-9);
    // Equal powers, as for lo = hi = 10, would leave a range of no height to divide by; one decade
    // is added above.
    if (last <= first)
        last = first + 1;
    // Both ends are then moved out to multiples of this spacing, so that ticks fall on them. From
    // 1e-3 to 1e17 there are 20 decades; 20 / 8 rounds up to 3, the exponents become -3 and 18,
    // and the ticks are 1e-3, 1, 1e3 and so on.
    const double every = std::max(1.0, std::ceil((last - first) / std::max(1, maxTicks)));
    first = std::floor(first / every) * every;
    last = std::ceil(last / every) * every;
    PlotAxis axis{std::pow(10.0, first), std::pow(10.0, last), {}};
    for (double k = first; k <= last; k += every)
        axis.ticks.push_back(std::pow(10.0, k));
    return axis;
}

std::string TickText(double value, char separator)
{
    // Twelve digits drop the noise of binary fractions: 3 * 0.1 is written 0.3, not
    // 0.30000000000000004.
    return numeric::FormatGeneral(static_cast<numeric::Extended>(value), 12, separator);
}

bool AllPositive(const PlotData& data)
{
    bool any = false;
    for (const PlotCurve& curve : data.curves)
        for (const double v : curve.y) {
            if (!std::isfinite(v))
                continue;
            if (v <= 0)
                return false;
            any = true;
        }
    // Stays false when no finite value was met, so empty curves do not ask for a logarithmic axis.
    return any;
}

// Paints from back to front: background, grid, curves, mark, then the legend over them. The outer
// save and restore give the painter back with the caller's pen, brush and clip.
void DrawPlot(QPainter& painter, const QRectF& area, const PlotData& data)
{
    const Frame frame = FrameOf(data, area);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    const QFontMetricsF metrics(painter.font());
    const QColor ink(Qt::black);
    const QColor grid(225, 225, 225);

    painter.setPen(ink);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), kTitleHeight), Qt::AlignCenter,
                     ToQString(data.title));

    // Grid lines and ticks.
    for (const double t : frame.x.ticks) {
        // The x of the mapped point is what counts here; y.lo is passed because its logarithm
        // exists on a logarithmic axis too.
        const double px = frame.Map(t, frame.y.lo).x();
        painter.setPen(grid);
        painter.drawLine(QPointF(px, frame.plot.top()), QPointF(px, frame.plot.bottom()));
        painter.setPen(ink);
        painter.drawLine(QPointF(px, frame.plot.bottom()), QPointF(px, frame.plot.bottom() + kTickLength));
        painter.drawText(QRectF(px - 40, frame.plot.bottom() + kTickLength, 80, metrics.height()), Qt::AlignHCenter,
                         ToQString(TickText(t, data.decimalSeparator)));
    }
    for (const double t : frame.y.ticks) {
        const double py = frame.Map(frame.x.lo, t).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(frame.plot.left(), py), QPointF(frame.plot.right(), py));
        painter.setPen(ink);
        painter.drawLine(QPointF(frame.plot.left() - kTickLength, py), QPointF(frame.plot.left(), py));
        painter.drawText(QRectF(area.left(), py - metrics.height() / 2, kLeft - kTickLength - 3, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, ToQString(TickText(t, data.decimalSeparator)));
    }
    painter.setPen(ink);
    painter.drawRect(frame.plot);
    painter.drawText(
        QRectF(frame.plot.left(), area.bottom() - metrics.height() - 4, frame.plot.width(), metrics.height()),
        Qt::AlignHCenter, ToQString(data.xLabel));
    // The origin moves to the middle of the left edge before the turn, so the text runs upwards,
    // centred on the plot's height. The inner restore undoes the turn before the curves are drawn.
    painter.save();
    painter.translate(area.left() + metrics.height() * 0.2, frame.plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-frame.plot.height() / 2, 0, frame.plot.height(), metrics.height()), Qt::AlignHCenter,
                     ToQString(data.yLabel));
    painter.restore();

    // The curves, cut where a value is not drawn.
    painter.setClipRect(frame.plot.adjusted(-1, -1, 1, 1));
    for (const PlotCurve& curve : data.curves) {
        QPainterPath path;
        bool open = false;
        for (std::size_t k = 0; k < data.x.size() && k < curve.y.size(); ++k) {
            if (!Drawn(curve.y[k], frame.log)) {
                // Makes the next drawn value start a new stretch: for 1, NaN, 3, 4 the path moves
                // to 1, moves again to 3 and draws a line to 4, with no line across the gap.
                open = false;
                continue;
            }
            const QPointF p = frame.Map(data.x[k], curve.y[k]);
            if (open)
                path.lineTo(p);
            else
                path.moveTo(p);
            open = true;
        }
        painter.setPen(QPen(curve.colour, 1.6));
        // drawPath fills as well as strokes, so a brush left on the painter would colour the area
        // a curve encloses.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    // The axis may reach beyond the data after rounding. A mark out there gets its line but no
    // dots, as Interpolated finds no ordinate.
    if (data.markX && *data.markX >= frame.x.lo && *data.markX <= frame.x.hi) {
        const double px = frame.Map(*data.markX, frame.y.lo).x();
        painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
        painter.drawLine(QPointF(px, frame.plot.top()), QPointF(px, frame.plot.bottom()));
        for (const PlotCurve& curve : data.curves)
            if (const std::optional<double> y = Interpolated(data, curve, *data.markX, frame.log)) {
                painter.setPen(QPen(curve.colour, 1.5));
                painter.setBrush(Qt::white);
                painter.drawEllipse(frame.Map(*data.markX, *y), 4, 4);
            }
    }
    painter.setClipping(false);

    // The legend, in the plot's upper right corner.
    double width = 0;
    for (const PlotCurve& curve : data.curves)
        width = std::max(width, metrics.horizontalAdvance(ToQString(curve.name)));
    const double line = metrics.height() + 2;
    // The colour sample takes 6 to 26 from the box's left and the name starts at 32. A widest name
    // of 60 gives a box 98 wide, ending 6 short of the plot's right edge.
    const QRectF box(frame.plot.right() - width - 44, frame.plot.top() + 6, width + 38,
                     line * static_cast<double>(data.curves.size()) + 6);
    if (!data.curves.empty()) {
        painter.setPen(QColor(160, 160, 160));
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawRect(box);
        double y = box.top() + 3;
        for (const PlotCurve& curve : data.curves) {
            painter.setPen(QPen(curve.colour, 2));
            painter.drawLine(QPointF(box.left() + 6, y + line / 2), QPointF(box.left() + 26, y + line / 2));
            painter.setPen(ink);
            painter.drawText(QRectF(box.left() + 32, y, width + 4, line), Qt::AlignLeft | Qt::AlignVCenter,
                             ToQString(curve.name));
            y += line;
        }
    }
    painter.restore();
}

QImage PlotImage(const PlotData& data, QSize size, qreal pixelRatio)
{
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter is opened: DrawPlot then works in device-independent pixels,
    // so 400 by 300 at ratio 2 fills 800 by 600 real ones with the same layout.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPlot(painter, QRectF(QPointF(0, 0), QSizeF(size)), data);
    return image;
}

QByteArray PlotSvg(const PlotData& data, QSize size, const std::string& description)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // The view box equals the size, so one unit of DrawPlot is one pixel of the document.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(ToQString(data.title));
    svg.setDescription(ToQString(description));
    {
        // The painter has to end before bytes is returned, because the generator finishes the
        // document at that moment; the inner block sees to it.
        QPainter painter(&svg);
        DrawPlot(painter, QRectF(QPointF(0, 0), QSizeF(size)), data);
    }
    return bytes;
}

// The area must be the one the plot was drawn into, or the points are sought in the wrong places.
std::optional<PlotPoint> NearestPoint(const PlotData& data, const QRectF& area, QPointF pointer, double maxDistance)
{
    const Frame frame = FrameOf(data, area);
    std::optional<PlotPoint> nearest;
    // Distances are compared squared: a limit of 24 starts as 576, and a point off by 12 and 5
    // scores 169. Equality is accepted, so a point right at the limit counts, and of two equally
    // near the later curve wins, which is the one painted on top.
    double best = maxDistance * maxDistance;
    for (std::size_t c = 0; c < data.curves.size(); ++c) {
        const PlotCurve& curve = data.curves[c];
        for (std::size_t k = 0; k < data.x.size() && k < curve.y.size(); ++k) {
            if (!Drawn(curve.y[k], frame.log))
                continue;
            const QPointF p = frame.Map(data.x[k], curve.y[k]);
            const double dx = p.x() - pointer.x(), dy = p.y() - pointer.y();
            if (dx * dx + dy * dy <= best) {
                best = dx * dx + dy * dy;
                nearest = PlotPoint{c, k, p};
            }
        }
    }
    return nearest;
}

}  // namespace platform
